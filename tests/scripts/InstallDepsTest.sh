#!/bin/sh
# install-deps: help is no error, an unknown word is.
set -u
skript=$1
fehler=0
ausgabe=$("$skript" --help 2>/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ "${ausgabe#usage: }" = "$ausgabe" ]; then
  echo "FAIL: --help gave status $status and '$ausgabe'"
  fehler=1
fi
"$skript" --gibt-es-nicht >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
  echo "FAIL: an unknown word gave status $status, not 2"
  fehler=1
fi
exit $fehler
