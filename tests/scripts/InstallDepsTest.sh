#!/bin/sh
# install-deps: help is no error, an unknown word is.
set -u
script=$1
errors=0
output=$("$script" --help 2>/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ "${output#usage: }" = "$output" ]; then
  echo "FAIL: --help gave status $status and '$output'"
  errors=1
fi
"$script" --gibt-es-nicht >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
  echo "FAIL: an unknown word gave status $status, not 2"
  errors=1
fi
exit $errors
