#!/usr/bin/env python3
"""The keepers' guide, docs/keeping-the-data.md, rehearsed whole on a copy of
the sources: a next year made step by step as the guide says - a new last
year, field 35's length from 13 to 15, field 50 entering, a field leaving,
the counts and the expectations of tests/support/ for them. The copy lies in
a folder whose name holds a space, quotes, $(...), & and (, so that its one
build shows too that the project builds in such a folder. The test checks
that

- before the counts are written (step 3) the build stops at the data check,
  with one line for each count that the change moved, naming the count, the
  number it says and the number counted;
- after step 6 the copy, configured once with the release preset and built,
  fails exactly the tests that the guide lists at step 7 (between the
  markers <!-- failing-at-step-7 --> and <!-- end -->, one a line), running
  every test of the copy but this one;
- after the guide's last step (the golden dump written anew) those tests pass;
- feldpflege changes names exactly the changes of the new year.

usage: NextYearRehearsal.py SOURCE SCRATCH CMAKE CTEST JOBS
       NextYearRehearsal.py --apply-only SOURCE COPY
The second form only makes the change (steps 1 to 6) in a copy, for a look
at what a data-only change does.
"""

import csv
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Not copied: builds and the repository.
LEFT_OUT = {"build", ".git"}

# The folder of the copy: the name that tests/building/OddFolderTest.cmake
# builds in (the characters that CMake and Ninja accept in a path) but ':'
# and ',', at which the lists of folders and options split that a whole
# build and its tests use (the run path of a program, PATH,
# LD_LIBRARY_PATH, the compiler's -Wl,). A shell that ran part of the name
# made a file PWNED.
ODD_NAME = "x $(touch PWNED) `touch PWNED` y'&!*{}~=%^@+ \u00fc"

# The guide's list of the tests that fail at its step 7.
GUIDE = "docs/keeping-the-data.md"
LIST_START, LIST_END = "<!-- failing-at-step-7 -->", "<!-- end -->"


def fail(text):
    print(f"rehearsal: {text}", file=sys.stderr)
    sys.exit(1)


def read(path):
    return path.read_text(encoding="utf-8")


def write(path, text):
    path.write_text(text, encoding="utf-8")


def replace_once(path, old, new):
    text = read(path)
    if text.count(old) != 1:
        fail(f"{path}: expected {old!r} exactly once")
    write(path, text.replace(old, new))


def run(command, cwd, expect_ok=True):
    result = subprocess.run([str(c) for c in command], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    if expect_ok and result.returncode != 0:
        print(result.stdout, file=sys.stderr)
        fail(f"{' '.join(map(str, command))} failed with status {result.returncode}")
    return result


def block(text, start):
    """The span of an array in a source: from its start to its closing '};'."""
    begin = text.index(start)
    return begin, text.index("\n};", begin)


# --- the rows of data/FeldListe.h, one a line ---

ROW = re.compile(r'^(?P<indent>\s*)\{"(?P<name>[^"]*)",\s*"(?P<sachbereich>[^"]*)",\s*"(?P<kennzahl>[^"]*)",\s*'
                 r"'(?P<format>.)',\s*(?P<fuehrende0>\d),\s*\"(?P<laenge>[^\"]*)\",\s*(?P<von>\w+),\s*"
                 r"(?P<bis>\w+),\s*Auf::(?P<auf>\w+)\},\s*$")


def row_text(row):
    """A row as the list writes it, aligned as its neighbours."""
    cells = [f'"{row["name"]}",'.ljust(33), f'"{row["sachbereich"]}",'.ljust(4), f'"{row["kennzahl"]}",'.ljust(5),
             f"'{row['format']}',", f'{row["fuehrende0"]},', f'"{row["laenge"]}",'.ljust(5),
             f'{row["von"]},'.ljust(11), f'{row["bis"]},'.ljust(12), f'Auf::{row["auf"]}']
    return row["indent"] + "{" + " ".join(cells) + "},"


class NextYear:
    """The change, steps 1 and 2, and what it moves."""

    def __init__(self, copy):
        self.copy = copy
        jahre = copy / "data/Jahre.h"
        self.first = int(re.search(r"erstesJahr = (\d{4});", read(jahre)).group(1))
        self.old = int(re.search(r"letztesJahr = (\d{4});", read(jahre)).group(1))
        self.new = self.old + 1

    def step1_years(self):
        replace_once(self.copy / "data/Jahre.h", f"letztesJahr = {self.old};", f"letztesJahr = {self.new};")

    def step2_rows(self):
        # The year of the forms' history as it came: field 35's length from
        # 13 to 15, field 50 entering on USt1A (format N, length 13), and a
        # field leaving: the last Kennzahl field of USt1A only with one row
        # up to the last year.
        liste = self.copy / "data/FeldListe.h"
        lines = read(liste).split("\n")
        rows = [(i, ROW.match(line).groupdict()) for i, line in enumerate(lines) if ROW.match(line)]
        names = [r["name"] for _, r in rows]
        kennzahl_rows = [(i, r) for i, r in rows if re.fullmatch(r"\d\d", r["name"])]
        self.entering, changed_name = "50", "35"
        if self.entering in names:
            fail(f"data/FeldListe.h already has field {self.entering}")
        leaving_index, leaving = [(i, r) for i, r in kennzahl_rows if r["auf"] == "ust1a" and r["name"] != changed_name
                                  and r["bis"] == "letztesJahr" and names.count(r["name"]) == 1][-1]
        self.leaving = leaving["name"]
        changed_index, changed = [(i, r) for i, r in rows if r["name"] == changed_name and r["bis"] == "letztesJahr"][0]
        self.changed = changed_name
        self.changed_format = changed["format"]
        self.old_length = changed["laenge"]
        self.new_length = str(int(changed["laenge"]) + 2)

        lines[leaving_index] = row_text({**leaving, "bis": str(self.old)})
        lines[changed_index] = row_text({**changed, "bis": str(self.old)})
        later = {**changed, "von": str(self.new), "laenge": self.new_length}
        entering = {**leaving, "name": self.entering, "kennzahl": self.entering, "format": "N", "fuehrende0": "0",
                    "laenge": "13", "von": str(self.new), "bis": "letztesJahr"}
        before_entering = max(i for i, r in kennzahl_rows if r["name"] < self.entering)
        # From the bottom up, so that the lines above keep their places.
        for index, row in sorted([(changed_index, later), (before_entering, entering)], key=lambda x: -x[0]):
            lines.insert(index + 1, row_text(row))
        write(liste, "\n".join(lines))

    def counts(self):
        """The counts the change moves: what data/Anzahlen.h says and what
        the new data comes to, worked out from the change."""
        text = read(self.copy / "data/Anzahlen.h")
        self.kennzahl_old = int(re.search(rf"\{{{self.old}, (\d+)\}}", text).group(1))
        self.ust1a_old, self.ust1h_old = map(int, re.search(rf"\{{{self.old}, (\d+), (\d+)\}}", text).groups())
        said = {name: int(value) for name, value in
                re.findall(r"inline constexpr std::int32_t (erwartete\w+) = (\d+);", text)}
        # The new year lists the old one's fields, one entering, one leaving.
        self.kennzahl_new, self.ust1a_new, self.ust1h_new = self.kennzahl_old, self.ust1a_old, self.ust1h_old
        # Two rows more (the field entering, the changed one from the new year on), one
        # field id more on USt1A, the new year's entries, two forms a year.
        counted = {
            "erwarteteKennzahlPool": said["erwarteteKennzahlPool"] + 2,
            "erwarteteFeldSaetzeUst1a": said["erwarteteFeldSaetzeUst1a"] + 1,
            "erwarteteFeldEintraegeAllerJahre": said["erwarteteFeldEintraegeAllerJahre"] + self.ust1a_new +
            self.ust1h_new,
            "erwarteteFormulare": said["erwarteteFormulare"] + 2,
        }
        return said, counted

    def expected_messages(self):
        said, counted = self.counts()
        new, years = self.new, self.new - self.first + 1
        return [
            f"data/Anzahlen.h: erwarteteKennzahlSaetze has no count for {new}, whose Kennzahl list has "
            f"{self.kennzahl_new} records; add {{{new}, {self.kennzahl_new}}}",
            f"data/Anzahlen.h: erwarteteFeldEintraege has no counts for {new}, whose field lists have "
            f"{self.ust1a_new} USt1A and {self.ust1h_new} USt1H entries; add "
            f"{{{new}, {self.ust1a_new}, {self.ust1h_new}}}",
            f"data/Anzahlen.h: {counted['erwarteteKennzahlPool']} Kennzahl records in all (one for each row of "
            f"data/FeldListe.h), erwarteteKennzahlPool says {said['erwarteteKennzahlPool']}; if the rows are right, "
            f"set it to {counted['erwarteteKennzahlPool']}",
            f"data/Anzahlen.h: {counted['erwarteteFeldSaetzeUst1a']} USt1A field records (one for each field id on "
            f"the form), erwarteteFeldSaetzeUst1a says {said['erwarteteFeldSaetzeUst1a']}; if the rows are right, "
            f"set it to {counted['erwarteteFeldSaetzeUst1a']}",
            f"data/Anzahlen.h: {counted['erwarteteFeldEintraegeAllerJahre']} field entries of all years, "
            f"erwarteteFeldEintraegeAllerJahre says {said['erwarteteFeldEintraegeAllerJahre']}; if the rows are "
            f"right, set it to {counted['erwarteteFeldEintraegeAllerJahre']}",
            f"data/Anzahlen.h: {counted['erwarteteFormulare']} forms (2 in each of the {years} years "
            f"{self.first}-{new}), erwarteteFormulare says {said['erwarteteFormulare']}; if the years are right, "
            f"set it to {counted['erwarteteFormulare']}",
        ]

    def step3_counts(self):
        said, counted = self.counts()
        path = self.copy / "data/Anzahlen.h"
        text = read(path)
        text = text.replace(f"{{{self.old}, {self.kennzahl_old}}},",
                            f"{{{self.old}, {self.kennzahl_old}}}, {{{self.new}, {self.kennzahl_new}}},")
        text = text.replace(f"{{{self.old}, {self.ust1a_old}, {self.ust1h_old}}},",
                            f"{{{self.old}, {self.ust1a_old}, {self.ust1h_old}}}, "
                            f"{{{self.new}, {self.ust1a_new}, {self.ust1h_new}}},")
        for name, value in counted.items():
            text = text.replace(f"{name} = {said[name]};", f"{name} = {value};")
        write(path, text)

    def step4_years(self):
        # The registration's order: by remainder modulo 8, the later first.
        path = self.copy / "tests/support/ExpectedYears.h"
        replace_once(path, f"lastYear = {self.old};", f"lastYear = {self.new};")
        order = sorted(range(self.first, self.new + 1), key=lambda year: (year % 8, -year))
        write(path, re.sub(r"registrationOrder = \{[^}]*\}",
                           "registrationOrder = {" + ", ".join(map(str, order)) + "}", read(path)))

    def step5_fields(self):
        # The change of USt1A, and the sizes of both lists in the new year.
        path = self.copy / "tests/support/ExpectedFields.h"
        text = read(path)
        _, end = block(text, "inline const Change ust1aChanges[] = {")
        text = text[:end] + f'\n    {{{self.new}, "{self.entering}", "{self.leaving}"}},' + text[end:]
        _, end = block(text, "listSizes = {")
        h, a = re.search(rf"\{{{self.old}, \{{(\d+), (\d+)\}}\}}", text[:end]).groups()
        write(path, text[:end] + f"\n    {{{self.new}, {{{h}, {a}}}}}," + text[end:])

    def step6_kennzahlen(self):
        path = self.copy / "tests/support/ExpectedKennzahlen.h"
        text = read(path)
        _, end = block(text, "inline const Change changes[] = {")
        text = text[:end] + f'\n    {{{self.new}, "{self.entering}", "{self.leaving}"}},' + text[end:]
        begin, end = block(text, "inline const FormatGroup formatGroups[] = {")
        groups = text[begin:end]
        # The field leaving gets its years; the one entering joins its group.
        groups, found = re.subn(rf"\b{self.leaving}\b(?! \()", f"{self.leaving} ({self.first}-{self.old})", groups,
                                count=1)
        n_group = re.search(r"\{'N', \"13\",(?:\s*\"[^\"]*\")+", groups)
        # The changed field, in its group up to the old year and in a group
        # of its new length from the new year on.
        groups, changed = re.subn(rf"\b{self.changed}\b(?! \()", f"{self.changed} ({self.first}-{self.old})", groups,
                                  count=1)
        if found != 1 or changed != 1 or not n_group or self.changed_format != "N":
            fail("tests/support/ExpectedKennzahlen.h: the format groups are not as the rehearsal knows them")
        n_group = re.search(r"\{'N', \"13\",(?:\s*\"[^\"]*\")+", groups)
        groups = (groups[:n_group.end() - 1] + f", {self.entering} ({self.new}-)" + groups[n_group.end() - 1:])
        groups = groups.rstrip() + f"\n    {{'N', \"{self.new_length}\", \"{self.changed} ({self.new}-)\"}},"
        write(path, text[:begin] + groups + text[end:])

    def expectations(self):
        self.step4_years()
        self.step5_fields()
        self.step6_kennzahlen()


def copy_sources(source, copy):
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(source, copy, ignore=lambda folder, names: LEFT_OUT if Path(folder) == source else set())


def guide_list(copy):
    text = read(copy / GUIDE)
    if text.count(LIST_START) != 1 or LIST_END not in text.split(LIST_START, 1)[1]:
        fail(f"{GUIDE}: no list of the tests that fail at step 7 between {LIST_START} and {LIST_END}")
    body = text.split(LIST_START, 1)[1].split(LIST_END, 1)[0]
    # One a line, as a list item in code: - `NAME`
    return sorted(line.strip().lstrip("-").strip().strip("`") for line in body.splitlines() if line.strip())


FAILED = re.compile(r"^\s*\d+ - (\S+) \((?:Failed|SEGFAULT|Subprocess aborted|Timeout|Exception|Not Run|.*)\)")


def failing_tests(output):
    """The tests that ctest names after 'The following tests FAILED:'."""
    if "The following tests FAILED:" not in output:
        return []
    tail = output.split("The following tests FAILED:", 1)[1]
    return sorted(m.group(1) for m in map(FAILED.match, tail.splitlines()) if m)


# The pages that show lines of the summary of the new year's diff.
SUMMARY_PAGES = ["docs/keeping-the-data.md", "docs/checking-a-release.md"]


def summary_examples(copy, page):
    """The lines of a page's examples of a new year's summary, their spaces
    made one."""
    lines = [" ".join(line.split()) for line in read(copy / page).splitlines()
             if line.startswith("    ") and ("(against " in line or "answered as in " in line)]
    if not lines:
        fail(f"{page} shows no line of a new year's summary")
    return lines


def check_summary(copy, page, output, what):
    printed = {" ".join(line.split()) for line in output.splitlines()}
    missing = [line for line in summary_examples(copy, page) if line not in printed]
    if missing:
        print(output, file=sys.stderr)
        fail(f"{what} does not print these lines that {page} shows:\n  " + "\n  ".join(missing))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--apply-only":
        source, copy = Path(sys.argv[2]).resolve(), Path(sys.argv[3])
        copy_sources(source, copy)
        year = NextYear(copy)
        year.step1_years()
        year.step2_rows()
        year.step3_counts()
        year.expectations()
        return
    if len(sys.argv) != 6:
        fail(__doc__.strip().split("\n\n")[1])
    source, scratch, cmake, ctest, jobs = Path(sys.argv[1]).resolve(), Path(sys.argv[2]), *sys.argv[3:]
    copy = scratch / ODD_NAME
    shutil.rmtree(scratch, ignore_errors=True)
    copy_sources(source, copy)
    year = NextYear(copy)
    year.step1_years()
    year.step2_rows()

    run([cmake, "--preset", "release"], copy)
    stopped = run([cmake, "--build", "--preset", "release", "--target", "feldstamm_data", "-j", jobs], copy,
                  expect_ok=False)
    said = [line for line in stopped.stdout.splitlines() if line.startswith("data/")]
    if stopped.returncode == 0 or said != year.expected_messages():
        print(stopped.stdout, file=sys.stderr)
        fail("before step 3 the build did not stop naming the counts of the new year:\n  " +
             "\n  ".join(year.expected_messages()))
    year.step3_counts()
    year.expectations()

    # Step 7: every test of the copy but this one.
    run([cmake, "--build", "--preset", "release", "-j", jobs], copy)
    tested = run([ctest, "--preset", "release", "-j", jobs, "--label-exclude", "rehearsal"], copy, expect_ok=False)
    failed = failing_tests(tested.stdout)
    listed = guide_list(copy)
    if failed != listed:
        print(tested.stdout[-20000:], file=sys.stderr)
        fail(f"at step 7 these tests fail:\n  " + "\n  ".join(failed) + f"\nand {GUIDE} lists:\n  " +
             "\n  ".join(listed))

    # Step 8, the golden dump written anew, its summary as the guide shows
    # it; then nothing fails.
    golden = copy / "tests/golden/feldinfo-dump.jsonl.gz"
    shipped = scratch / "shipped.jsonl.gz"
    shutil.copyfile(golden, shipped)
    updated = run([cmake, "--build", "--preset", "release", "--target", "update_golden_dump"], copy)
    check_summary(copy, GUIDE, updated.stdout, "update_golden_dump")
    # The release check of docs/checking-a-release.md: the new build asked
    # what the shipped dump asked and its own questions, and the summary.
    feldinfo = copy / "build/release/bin/feldinfo"
    asked = run([feldinfo, "dump", "--queries-of", shipped], scratch).stdout
    write(scratch / "new.jsonl", asked)
    summary = run([feldinfo, "diff", "--summary", shipped, scratch / "new.jsonl"], scratch, expect_ok=False)
    check_summary(copy, "docs/checking-a-release.md", summary.stdout, "feldinfo diff --summary of the shipped dump")
    if failed:
        again = run([ctest, "--preset", "release", "-j", jobs, "-R", "^(" + "|".join(map(re.escape, failed)) + ")$"],
                    copy, expect_ok=False)
        if again.returncode != 0:
            print(again.stdout[-20000:], file=sys.stderr)
            fail("after the guide's last step these tests fail: " + " ".join(failing_tests(again.stdout)))

    made = [str(path) for path in scratch.rglob("PWNED")]
    if made:
        fail("the build or a test ran part of the folder's name as shell code: " + " ".join(made))

    output = run([copy / "build/release/bin/feldpflege", "--csv", "changes", year.old, year.new], copy).stdout
    table = list(csv.DictReader(output.splitlines()))
    got = sorted((r["year"], r["change"], r["form"], r["field"], r["column"], r["old"], r["new"]) for r in table)
    old, new, y = year.old_length, year.new_length, str(year.new)
    want = sorted([(y, "added", "USt1A", year.entering, "", "", ""), (y, "removed", "USt1A", year.leaving, "", "", ""),
                   (y, "changed", "USt1A", year.changed, "maxLaenge", old, new)])
    if got != want:
        print(output, file=sys.stderr)
        fail(f"feldpflege changes {year.old} {year.new} names {got}, not {want}")
    print(f"rehearsal: {year.new} made as {GUIDE} says in '{copy}': the build named the 6 counts, the "
          f"{len(failed)} tests the guide lists failed at step 7 and pass after its last step, feldpflege changes "
          f"names field {year.entering} added, {year.leaving} removed and the length of {year.changed}")


if __name__ == "__main__":
    main()
