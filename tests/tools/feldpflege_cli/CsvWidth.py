#!/usr/bin/env python3
"""feldpflege --csv of every command over every year, each output read with
Python's csv module: every row must be as wide as its header.

The sub-case types and years are those the plug-in registers (feldinfo
--json register), the field ids those the lists print.

    CsvWidth.py FELDPFLEGE FELDINFO
"""
import csv
import io
import itertools
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def main():
    if len(sys.argv) != 3:
        print("usage: CsvWidth.py FELDPFLEGE FELDINFO", file=sys.stderr)
        return 2
    feldpflege, feldinfo = sys.argv[1:]
    fehler = []

    def lauf(programm, argumente):
        ergebnis = subprocess.run([programm, *argumente], capture_output=True, check=False)
        # A hint (a range of one year for changes) is no fault.
        hinweise = all(z.startswith(b"feldpflege: hint: ") for z in ergebnis.stderr.splitlines())
        if ergebnis.returncode != 0 or not hinweise:
            fehler.append(f"{' '.join(argumente)}: exit {ergebnis.returncode}: {ergebnis.stderr!r}")
            return None
        return ergebnis.stdout.decode("utf-8")

    def zeilen(argumente):
        text = lauf(feldpflege, ["--csv", *argumente])
        if text is None:
            return argumente, []
        return argumente, list(csv.reader(io.StringIO(text, newline="")))

    registration = json.loads(lauf(feldinfo, ["--json", "register"]))
    arten = {}
    for erweiterung in registration["extensions"]:
        for art in erweiterung["unterfallarten"]:
            arten[art["unterfallart"]] = sorted(int(vz) for vz in art["veranlagungszeitraeume"])
    jahre = sorted(set(itertools.chain.from_iterable(arten.values())))
    if not arten or not jahre:
        print("the plug-in registers no sub-case type or year", file=sys.stderr)
        return 1

    with tempfile.TemporaryDirectory() as ordner, ThreadPoolExecutor(max_workers=4) as pool:
        aufrufe = [["list", art, str(jahr)] for art, js in arten.items() for jahr in js]
        aufrufe += [["diff", art, str(j1), str(j2)] for art, js in arten.items() for j1 in js for j2 in js]
        aufrufe += [["changes"]] + [["changes", str(j)] for j in jahre]
        aufrufe += [["changes", str(j1), str(j2)] for j1 in jahre for j2 in jahre if j1 <= j2]
        aufrufe += [["report", "--html", os.path.join(ordner, "bericht.html")]]
        ausgaben = list(pool.map(zeilen, aufrufe))

        felder = set()
        for argumente, reihe in ausgaben:
            if argumente[0] == "list" and reihe:
                spalte = reihe[0].index("field")
                felder.update(zeile[spalte] for zeile in reihe[1:])
        if not felder:
            fehler.append("no list printed a field")
        ausgaben += list(pool.map(zeilen, [["history", feld] for feld in sorted(felder)]))

    geprueft = 0
    for argumente, reihe in ausgaben:
        aufruf = " ".join(argumente)
        if not reihe:
            fehler.append(f"{aufruf}: no header")
            continue
        kopf = reihe[0]
        if any(zelle == "" for zelle in kopf):
            fehler.append(f"{aufruf}: a header cell is empty: {kopf}")
        for nummer, zeile in enumerate(reihe[1:], start=2):
            geprueft += 1
            if len(zeile) != len(kopf):
                fehler.append(f"{aufruf}: row {nummer} has {len(zeile)} cells under {len(kopf)}: {zeile}")

    for meldung in fehler[:20]:
        print(meldung, file=sys.stderr)
    if fehler:
        print(f"{len(fehler)} faults", file=sys.stderr)
        return 1
    print(f"{len(ausgaben)} outputs, {geprueft} rows, each as wide as its header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
