#!/usr/bin/env python3
"""feldpflege's HTML report in a real browser: headless Chromium (Debian's
chromium), driven through its DevTools protocol over a pipe, opens the page
and checks that

  - typing into the search narrows the rows to the fields that hold the text,
  - clicking "Changes only" leaves exactly the fields that
    `feldpflege --json changes` names, on each form,
  - in that view the footers and the legend count what it shows,
  - the marks of a cell (the "+" of an added field) stay inside the cell,
  - the page printed (to PDF, background graphics off, as a print dialog
    starts) keeps the colours of the format codes, and that the print style
    hides the controls, starts each form on a page of its own and fits the
    width of an A4 page;
  - read back with Poppler's pdfinfo and pdftotext, the printed pages are
    none of them blank, each form's grid and metadata start a page, the
    years of a grid's header stand apart, and printed in the changes-only
    view a form without changes gets no page.

Skipped (exit 77) when there is no chromium: scripts/install-deps report
installs it, and Poppler's tools with it.

    ReportInBrowser.py FELDPFLEGE
"""
import base64
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

UEBERSPRUNGEN = 77
WARTEZEIT = 60  # seconds for any one answer of the browser


class Browser:
    """One headless Chromium with a fresh profile, spoken to over
    --remote-debugging-pipe: JSON messages, each ended by a NUL byte, to the
    browser on its fd 3 and from it on its fd 4."""

    def __init__(self, programm, profile):
        zum_browser_lesen, self._schreiben = os.pipe()
        self._lesen, vom_browser_schreiben = os.pipe()
        # Above the numbers the shell gives the browser, so that no
        # redirection overwrites another, and below 10, the highest that a
        # POSIX shell redirects.
        ein = fcntl.fcntl(zum_browser_lesen, fcntl.F_DUPFD, 5)
        aus = fcntl.fcntl(vom_browser_schreiben, fcntl.F_DUPFD, 5)
        os.close(zum_browser_lesen)
        os.close(vom_browser_schreiben)
        if max(ein, aus) > 9:
            raise RuntimeError("no file descriptor free below 10 for the browser's pipes")
        schalter = [
            "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            f"--user-data-dir={profile}", "--remote-debugging-pipe", "--window-size=1440,1000",
        ]
        # Chromium's sandbox refuses to run as root; only then is it turned off.
        if os.geteuid() == 0:
            schalter.append("--no-sandbox")
        self._prozess = subprocess.Popen(
            ["sh", "-c", f'exec "$@" 3<&{ein} 4>&{aus} {ein}<&- {aus}>&-', "sh", programm, *schalter,
             "about:blank"],
            pass_fds=(ein, aus), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(ein)
        os.close(aus)
        self._puffer = b""
        self._naechste = 0
        self._ereignisse = []
        self.sitzung = None

    def _message(self, frist):
        while b"\0" not in self._puffer:
            if time.monotonic() > frist:
                raise TimeoutError("the browser did not answer in time")
            teil = os.read(self._lesen, 1 << 16)
            if not teil:
                raise RuntimeError(f"the browser ended (exit {self._prozess.poll()})")
            self._puffer += teil
        text, self._puffer = self._puffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, methode, sitzung=True, **parameter):
        self._naechste += 1
        nachricht = {"id": self._naechste, "method": methode, "params": parameter}
        if sitzung and self.sitzung:
            nachricht["sessionId"] = self.sitzung
        os.write(self._schreiben, json.dumps(nachricht).encode() + b"\0")
        frist = time.monotonic() + WARTEZEIT
        while True:
            antwort = self._message(frist)
            if antwort.get("id") == self._naechste:
                if "error" in antwort:
                    raise RuntimeError(f"{methode}: {antwort['error']}")
                return antwort.get("result", {})
            self._ereignisse.append(antwort)

    def wait_for(self, methode):
        frist = time.monotonic() + WARTEZEIT
        while True:
            for i, ereignis in enumerate(self._ereignisse):
                if ereignis.get("method") == methode:
                    del self._ereignisse[: i + 1]
                    return ereignis
            self._ereignisse.append(self._message(frist))

    def evaluate(self, ausdruck):
        ergebnis = self.call("Runtime.evaluate", expression=ausdruck, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in ergebnis:
            raise RuntimeError(f"{ausdruck}: {ergebnis['exceptionDetails']}")
        return ergebnis["result"].get("value")

    def open_page(self, adresse):
        ziel = self.call("Target.createTarget", sitzung=False, url="about:blank")["targetId"]
        self.sitzung = self.call("Target.attachToTarget", sitzung=False, targetId=ziel, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Page.navigate", url=adresse)
        self.wait_for("Page.loadEventFired")

    def click(self, selektor):
        """A left click, as a mouse gives it, in the middle of the element."""
        x, y = self.evaluate(
            f"(() => {{ const e = document.querySelector({json.dumps(selektor)}); e.scrollIntoView(); "
            "const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        for art in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=art, x=x, y=y, button="left", clickCount=1)

    def close(self):
        try:
            self.call("Browser.close", sitzung=False)
            self._prozess.wait(timeout=WARTEZEIT)
        except Exception:  # the browser is ended below in any case
            pass
        if self._prozess.poll() is None:
            self._prozess.kill()
            self._prozess.wait()
        os.close(self._schreiben)
        os.close(self._lesen)


# The rows of the grids that show, as (form, field): the form from its
# table, the field from its row.
SICHTBARE_ZEILEN = """
Array.from(document.querySelectorAll('table.raster tbody tr'))
  .filter(z => z.getClientRects().length > 0)
  .map(z => [z.closest('table').dataset.formular, z.dataset.feld])
"""

# The background colours of the cells of each format code, as rgb(...).
FORMATFARBEN = """
Array.from(new Set(Array.from(document.querySelectorAll('table.raster td.z:not(.leer)'))
  .map(z => getComputedStyle(z).backgroundColor)))
"""


def fill_colours(pdf):
    """Every fill colour that the PDF's content streams set with `r g b rg`,
    as (r, g, b) in 0-255."""
    farben = set()
    for roh in re.findall(rb"stream\r?\n(.*?)\r?\nendstream", pdf, re.S):
        try:
            inhalt = zlib.decompress(roh)
        except zlib.error:
            continue
        for r, g, b in re.findall(rb"([0-9.]+) ([0-9.]+) ([0-9.]+) rg", inhalt):
            farben.add(tuple(round(float(w) * 255) for w in (r, g, b)))
    return farben


# What the changes-only view counts against what it shows: for each grid,
# the footer's number of each year and the rows showing with a field that
# year; for the legend, each code's number and the cells showing with it.
ZAEHLUNGEN = """
(() => {
  const sichtbar = e => e.getClientRects().length > 0;
  const zeilen = Array.from(document.querySelectorAll('table.raster tbody tr')).filter(sichtbar);
  const raster = Array.from(document.querySelectorAll('table.raster')).filter(sichtbar).map(t => {
    const meine = zeilen.filter(z => z.closest('table') === t);
    return Array.from(t.querySelectorAll('tfoot td[data-jahr]')).map((td, i) =>
      [t.dataset.formular, td.dataset.jahr, td.innerText.trim(),
       String(meine.filter(z => !z.querySelectorAll('td.z')[i].classList.contains('leer')).length)]);
  }).flat();
  const legende = Array.from(document.querySelectorAll('#legende .legende > span:not(.z)')).map(e => {
    const code = e.innerText.match(/^format (\\S+)/)[1];
    const gezeigt = zeilen.flatMap(z => Array.from(z.querySelectorAll('td.z:not(.leer)')))
      .filter(td => td.innerText.trim() === (code === 'none' ? '' : code)).length;
    return [code, e.innerText.match(/\\((\\d+) cells\\)/)[1], String(gezeigt)];
  });
  return [raster, legende];
})()
"""

# The marks that a cell draws over itself, against its box: each added
# field's "+" as [field, year, left, top, right, bottom, width, height].
MARKEN = """
Array.from(document.querySelectorAll('table.raster td.z.neu')).map(td => {
  const s = getComputedStyle(td, '::before');
  const links = parseFloat(s.left), oben = parseFloat(s.top);
  return [td.closest('tr').dataset.feld, td.cellIndex, links, oben, links + parseFloat(s.width),
          oben + parseFloat(s.height), td.clientWidth, td.clientHeight];
})
"""


def pdf_pages(pdf, pfad):
    """The text of each page of a PDF, read with Poppler's pdfinfo and
    pdftotext (-layout keeps the words of a line apart as printed)."""
    with open(pfad, "wb") as datei:
        datei.write(pdf)
    info = subprocess.run(["pdfinfo", pfad], capture_output=True, text=True, check=True).stdout
    seiten = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    return [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pfad, "-"], capture_output=True,
                           text=True, check=True).stdout for n in range(1, seiten + 1)]


def first_line(seite):
    return next((z.strip() for z in seite.splitlines() if z.strip()), "")


def rgb(text):
    return tuple(int(w) for w in re.findall(r"\d+", text)[:3])


def changed_fields(feldpflege):
    """The fields, as (form, field), that `feldpflege --json changes` names."""
    aenderungen = json.loads(subprocess.run([feldpflege, "--json", "changes"], capture_output=True, check=True).stdout)
    geaendert = set()
    for schritt in aenderungen["years"]:
        for art in ("added", "removed", "changed"):
            geaendert.update((e["form"], e["field"]) for e in schritt[art])
    return geaendert


def visible_rows(browser):
    return {tuple(z) for z in browser.evaluate(SICHTBARE_ZEILEN)}


def check_search(browser, alle, check):
    """The search, typed: case does not matter; emptied, every row is back."""
    check(browser.evaluate("!document.getElementById('suche').hidden"), "the search field is hidden")
    for text in ("berater_p", "5", "KEIN_FELD"):
        browser.evaluate("(() => { const s = document.getElementById('suche'); s.value = ''; "
                         "s.dispatchEvent(new Event('input')); s.focus(); })()")
        browser.call("Input.insertText", text=text)
        gezeigt = visible_rows(browser)
        erwartet = {z for z in alle if text.lower() in z[1].lower()}
        check(gezeigt == erwartet, f"search {text!r}: shows {sorted(gezeigt ^ erwartet)} wrongly")
        check(len(erwartet) < len(alle), f"search {text!r} does not narrow the rows")
    browser.evaluate("(() => { const s = document.getElementById('suche'); s.value = ''; "
                     "s.dispatchEvent(new Event('input')); })()")
    check(visible_rows(browser) == alle, "an empty search hides rows")


def check_changes_only(browser, alle, geaendert, ordner, check):
    """Changes only, clicked: exactly the fields that feldpflege changes
    names; with a search, what holds both; the footers and the legend count
    what shows; printed, no blank page and no page for a form without
    changes; all fields again, clicked back."""
    browser.click("label[for='ansicht-aenderungen']")
    gezeigt = visible_rows(browser)
    check(gezeigt == geaendert, f"changes only: the page and feldpflege changes differ in "
                                f"{sorted(gezeigt ^ geaendert)}")
    browser.evaluate("document.getElementById('suche').focus()")
    browser.call("Input.insertText", text="5")
    gezeigt = visible_rows(browser)
    check(gezeigt == {z for z in geaendert if "5" in z[1]}, "changes only and a search: wrong rows")
    browser.evaluate("(() => { const s = document.getElementById('suche'); s.value = ''; "
                     "s.dispatchEvent(new Event('input')); })()")
    # What it counts is what it shows.
    raster, legende = browser.evaluate(ZAEHLUNGEN)
    check(raster and all(z[2] == z[3] for z in raster),
          f"changes only: footers that count other than the rows shown: {[z for z in raster if z[2] != z[3]]}")
    check(legende and all(z[1] == z[2] for z in legende),
          f"changes only: legend counts other than the cells shown: {[z for z in legende if z[1] != z[2]]}")
    # Printed in this view: no blank page, and a form without changes gets
    # none (it is named among the changes).
    ohne = browser.evaluate("Array.from(document.querySelectorAll('section.formular.ohne-wechsel'))"
                            ".map(s => s.querySelector('table').dataset.formular)")
    seiten = pdf_pages(base64.b64decode(browser.call("Page.printToPDF", printBackground=False)["data"]),
                       os.path.join(ordner, "aenderungen.pdf"))
    check(all(first_line(p) for p in seiten), f"changes only, printed: a blank page among {len(seiten)}")
    for formular in ohne:
        check(not any(f"{formular} sub-case type" in p for p in seiten),
              f"changes only, printed: {formular}, which has no changes, has a page")
    browser.click("label[for='ansicht-alle']")
    browser.evaluate("(() => { const s = document.getElementById('suche'); s.value = ''; "
                     "s.dispatchEvent(new Event('input')); })()")
    check(visible_rows(browser) == alle, "all fields: rows missing")


def check_print(browser, ordner, check):
    """Printed: the format codes' colours are in the PDF although background
    graphics are off; the controls are not; each form starts a page, and
    nothing runs off the width of an A4 page; the marks stay inside their
    cells; read back, no page is blank, each form's grid and metadata start a
    page and the years of a grid's header stand apart."""
    farben = {rgb(f) for f in browser.evaluate(FORMATFARBEN)}
    check(len(farben) > 1, f"the cells have {len(farben)} colours")
    pdf = base64.b64decode(browser.call("Page.printToPDF", printBackground=False)["data"])
    gedruckt = fill_colours(pdf)
    fehlend = {f for f in farben if not any(max(abs(a - b) for a, b in zip(f, g)) <= 1 for g in gedruckt)}
    check(not fehlend, f"printed without the colours {sorted(fehlend)}")
    browser.call("Emulation.setEmulatedMedia", media="print")
    druck = browser.evaluate(
        "[getComputedStyle(document.querySelector('.steuerung')).display, "
        "Array.from(document.querySelectorAll('section.formular'))"
        ".map(s => getComputedStyle(s).breakBefore)]")
    check(druck[0] == "none", f"printed, the controls show ({druck[0]})")
    check(druck[1] and all(b == "page" for b in druck[1]), f"printed, the forms break as {druck[1]}")
    # As wide as an A4 page within its margins (186 mm at 96 px to the inch), nothing runs off it.
    breite = round(186 / 25.4 * 96)
    browser.call("Emulation.setDeviceMetricsOverride", width=breite, height=1000, deviceScaleFactor=1,
                 mobile=False)
    gedruckte_breite = browser.evaluate("document.documentElement.scrollWidth")
    check(gedruckte_breite <= breite, f"printed, the page is {gedruckte_breite} px wide on {breite} px")
    # The marks stay inside their cells, on the screen and printed.
    for medium in ("print", "screen"):
        browser.call("Emulation.setEmulatedMedia", media=medium)
        marken = browser.evaluate(MARKEN)
        aussen = [m for m in marken if m[2] < 0 or m[3] < 0 or m[4] > m[6] or m[5] > m[7]]
        check(marken and not aussen, f"{medium}: marks outside their cells: {aussen[:3]}")
    browser.call("Emulation.setEmulatedMedia", media="")

    # The printed pages read back: none blank, each form's grid and
    # metadata start a page, the years of a grid's header apart.
    seiten = pdf_pages(pdf, os.path.join(ordner, "alle.pdf"))
    anfaenge = [first_line(p) for p in seiten]
    check(all(anfaenge), f"printed: a blank page among {len(seiten)}: {anfaenge}")
    formulare = browser.evaluate("Array.from(document.querySelectorAll('table.raster'))"
                                 ".map(t => t.dataset.formular)")
    for formular in formulare:
        check(any(a.startswith(f"{formular} sub-case type") for a in anfaenge),
              f"printed: the grid of {formular} starts no page")
        check(f"Metadata of {formular}" in anfaenge, f"printed: the metadata of {formular} start no page")
    jahre = browser.evaluate("Array.from(document.querySelector('table.raster thead')"
                             ".querySelectorAll('th.jahr')).map(t => t.textContent)")
    kopf = re.compile(r"\s+".join(jahre))
    check(any(kopf.search(p) for p in seiten), f"printed: no grid header shows the years {jahre} apart")


def main():
    if len(sys.argv) != 2:
        print("usage: ReportInBrowser.py FELDPFLEGE", file=sys.stderr)
        return 2
    feldpflege = sys.argv[1]
    programm = shutil.which("chromium") or shutil.which("chromium-browser")
    if programm is None:
        print("SKIPPED: chromium not found (scripts/install-deps report installs it)")
        return UEBERSPRUNGEN
    fehlt = [p for p in ("pdfinfo", "pdftotext") if shutil.which(p) is None]
    if fehlt:
        print(f"{' and '.join(fehlt)} not found, which read the printed report (scripts/install-deps report "
              "installs them with chromium)", file=sys.stderr)
        return 1

    fehler = []

    def check(bedingung, meldung):
        if not bedingung:
            fehler.append(meldung)

    geaendert = changed_fields(feldpflege)
    check(geaendert, "feldpflege changes names no field: nothing to compare the view with")

    with tempfile.TemporaryDirectory() as ordner:
        seite = os.path.join(ordner, "bericht.html")
        subprocess.run([feldpflege, "report", "--html", seite], capture_output=True, check=True)
        browser = Browser(programm, os.path.join(ordner, "profile"))
        try:
            browser.open_page("file://" + seite)
            alle = visible_rows(browser)
            check(len(alle) > len(geaendert), f"the full grid shows {len(alle)} rows")
            check_search(browser, alle, check)
            check_changes_only(browser, alle, geaendert, ordner, check)
            check_print(browser, ordner, check)
        finally:
            browser.close()

    for meldung in fehler:
        print(meldung, file=sys.stderr)
    if fehler:
        return 1
    print(f"{len(alle)} rows; search, changes only ({len(geaendert)} fields) and print checked in {programm}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
