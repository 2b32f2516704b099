#!/bin/sh
# render-report with the real Chromium: an older picture is replaced, and a
# report whose path holds #, ?, % or starts with - is the page rendered
# (the same picture as from a plain path), at the size asked.
set -u
script=$1
if ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
  echo "skipped: chromium not found (scripts/install-deps report installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
errors=0
seite='<html><body style="margin:0;background:#c00"><h1>Bericht</h1></body></html>'
mkdir "$work/schlicht" "$work/a#b?c%41"
printf '%s\n' "$seite" >"$work/schlicht/p.html"
printf '%s\n' "$seite" >"$work/a#b?c%41/p.html"
printf '%s\n' "$seite" >"$work/-p.html"

if ! "$script" "$work/schlicht/p.html" "$work/schlicht.png" 320x200 >/dev/null; then
  echo "FAIL: the plain path"; exit 1
fi
# width 320 and height 200 in the PNG's header
if [ "$(head -c 24 "$work/schlicht.png" | od -An -tx1 | tr -d ' \n')" != \
  89504e470d0a1a0a0000000d494844520000014000000000c8 ] &&
  [ "$(head -c 24 "$work/schlicht.png" | od -An -tx1 | tr -d ' \n' | cut -c33-48)" != 00000140000000c8 ]; then
  echo "FAIL: not a 320x200 PNG"; errors=1
fi

echo ALT >"$work/old.png"
if ! "$script" "$work/a#b?c%41/p.html" "$work/old.png" 320x200 >/dev/null ||
  ! cmp -s "$work/old.png" "$work/schlicht.png"; then
  echo "FAIL: a path with #, ? and % over an older picture"; errors=1
fi
if ! (cd "$work" && "$script" -p.html -image.png 320x200 >/dev/null) ||
  ! cmp -s "$work/-image.png" "$work/schlicht.png"; then
  echo "FAIL: paths that start with -"; errors=1
fi
if [ -n "$(find "$work" -name '.render-report.*')" ]; then
  echo "FAIL: a temporary picture was left behind"; errors=1
fi
exit $errors
