#!/bin/sh
# render-report on what goes wrong: bad arguments, and a stand-in chromium
# that fails, writes nothing, hangs or is interrupted. Each run must fail
# with its reason on standard error, leave an older picture as it was, and
# leave no profile or temporary picture behind.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/tmp" "$work/aus"
# The stand-in: FAKE_MODE says what it does.
cat >"$work/bin/chromium" <<'FAKE'
#!/bin/sh
for argument in "$@"; do
  case "$argument" in --screenshot=*) image=${argument#--screenshot=} ;; esac
done
case "$FAKE_MODE" in
  scheitert) echo "kaputt: kein Bildschirm" >&2; exit 3 ;;
  nichts) exit 0 ;;
  text) echo "kein PNG" >"$image"; exit 0 ;;
  hangs) exec sleep 30 ;;
esac
FAKE
chmod 755 "$work/bin/chromium"
echo '<html><body>x</body></html>' >"$work/report_path.html"
alt="$work/aus/alt.png"
errors=0

# check NAME STATUS MELDUNG [ARGUMENTE...]: the status, a line of standard
# error containing MELDUNG, the old picture untouched, nothing left behind.
check() {
  name=$1 expected=$2 message=$3
  shift 3
  echo ALT >"$alt"
  PATH="$work/bin:$PATH" TMPDIR="$work/tmp" "$script" "$@" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: status $status, not $expected"; cat "$work/err"; errors=1
  fi
  if ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL $name: no '$message' in:"; cat "$work/err"; errors=1
  fi
  if [ "$(cat "$alt")" != ALT ]; then
    echo "FAIL $name: the old picture was changed"; errors=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ] || [ "$(ls -A "$work/aus")" != alt.png ]; then
    echo "FAIL $name: left behind:"; ls -A "$work/tmp" "$work/aus"; errors=1
  fi
  rm -rf "$work/tmp"/* "$work/tmp"/.[!.]* 2>/dev/null
}

for size_bytes in 0x0 0x100 100x0 abc 100x x100 1x1x1 07x10 -5x10 5000x100000 4097x100 100x16385 123456x1 ''; do
  FAKE_MODE=nichts check "size '$size_bytes'" 2 "size '$size_bytes' is not WIDTHxHEIGHT" "$work/report_path.html" "$alt" "$size_bytes"
done
FAKE_MODE=nichts check "no report" 2 "cannot find the report" "$work/missing.html" "$alt"
FAKE_MODE=nichts check "a folder as report" 2 "is no readable file" "$work" "$alt"
FAKE_MODE=nichts check "no output folder" 2 "cannot write into the folder" "$work/report_path.html" "$work/missing/x.png"
FAKE_MODE=nichts check "too few arguments" 2 "usage:" "$work/report_path.html"
FAKE_MODE=scheitert check "chromium fails" 1 "kaputt: kein Bildschirm" "$work/report_path.html" "$alt"
FAKE_MODE=scheitert check "chromium fails, its status" 1 "chromium failed with status 3" "$work/report_path.html" "$alt"
FAKE_MODE=nichts check "chromium writes nothing" 1 "chromium wrote no PNG picture" "$work/report_path.html" "$alt"
FAKE_MODE=text check "chromium writes no PNG" 1 "chromium wrote no PNG picture" "$work/report_path.html" "$alt"
FAKE_MODE=hangs RENDER_REPORT_SECONDS=1 check "chromium hangs" 1 "did not finish within 1 s" "$work/report_path.html" "$alt"
FAKE_MODE=nichts RENDER_REPORT_SECONDS=x check "a bad time" 2 "RENDER_REPORT_SECONDS must be" "$work/report_path.html" "$alt"

# Interrupted while chromium runs: the profile and the temporary picture go.
for signal in TERM HUP INT; do
  echo ALT >"$alt"
  # A job in the background of a shell ignores SIGINT unless it is set back.
  FAKE_MODE=hangs PATH="$work/bin:$PATH" TMPDIR="$work/tmp" env --default-signal=INT "$script" "$work/report_path.html" "$alt" 2>/dev/null &
  kind=$!
  waited=0
  while [ -z "$(ls -A "$work/tmp")" ] && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep 0.2
  kill -s "$signal" "$kind"
  wait "$kind"
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL interrupted by $signal: status 0"; errors=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ] || [ "$(ls -A "$work/aus")" != alt.png ] || [ "$(cat "$alt")" != ALT ]; then
    echo "FAIL interrupted by $signal: left behind:"; ls -A "$work/tmp" "$work/aus"; errors=1
  fi
done

command_output=$("$script" --help)
if [ $? -ne 0 ] || [ "${command_output#usage: }" = "$command_output" ]; then
  echo "FAIL --help: '$command_output'"; errors=1
fi
exit $errors
