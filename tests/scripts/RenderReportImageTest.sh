#!/bin/sh
# render-report with the real Chromium: an older picture is replaced, and a
# report whose path holds #, ?, % or starts with - is the page rendered
# (the same picture as from a plain path), at the size asked.
set -u
skript=$1
if ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
  echo "skipped: chromium not found (scripts/install-deps report installs it)"
  exit 77
fi
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler=0
seite='<html><body style="margin:0;background:#c00"><h1>Bericht</h1></body></html>'
mkdir "$arbeit/schlicht" "$arbeit/a#b?c%41"
printf '%s\n' "$seite" >"$arbeit/schlicht/p.html"
printf '%s\n' "$seite" >"$arbeit/a#b?c%41/p.html"
printf '%s\n' "$seite" >"$arbeit/-p.html"

if ! "$skript" "$arbeit/schlicht/p.html" "$arbeit/schlicht.png" 320x200 >/dev/null; then
  echo "FAIL: the plain path"; exit 1
fi
# width 320 and height 200 in the PNG's header
if [ "$(head -c 24 "$arbeit/schlicht.png" | od -An -tx1 | tr -d ' \n')" != \
  89504e470d0a1a0a0000000d494844520000014000000000c8 ] &&
  [ "$(head -c 24 "$arbeit/schlicht.png" | od -An -tx1 | tr -d ' \n' | cut -c33-48)" != 00000140000000c8 ]; then
  echo "FAIL: not a 320x200 PNG"; fehler=1
fi

echo ALT >"$arbeit/alt.png"
if ! "$skript" "$arbeit/a#b?c%41/p.html" "$arbeit/alt.png" 320x200 >/dev/null ||
  ! cmp -s "$arbeit/alt.png" "$arbeit/schlicht.png"; then
  echo "FAIL: a path with #, ? and % over an older picture"; fehler=1
fi
if ! (cd "$arbeit" && "$skript" -p.html -image.png 320x200 >/dev/null) ||
  ! cmp -s "$arbeit/-image.png" "$arbeit/schlicht.png"; then
  echo "FAIL: paths that start with -"; fehler=1
fi
if [ -n "$(find "$arbeit" -name '.render-report.*')" ]; then
  echo "FAIL: a temporary picture was left behind"; fehler=1
fi
exit $fehler
