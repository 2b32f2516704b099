// The program's command line, output formats and exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/feldpflege/Lauf.h"
#include "tools/feldpflege/Darstellung.h"

namespace feldstamm::pflege::test {
namespace {

struct Fehlerfall {
  std::vector<std::string> argumente;
  const char* meldung;  // what the one line on standard error must hold
};

// The texts are beginnings of the expected message; where only "feldpflege: " stands, the rest of
// the line is left open. In the case with two special characters the euro sign exists in
// Windows-1252 and the arrow does not, so the message names U+2192.
const Fehlerfall fehlerfaelle[] = {
    {{"list", "58", "2011"}, "feldpflege: JAHR 2011 is not supported (years 2002-2010)"},
    {{"list", "57", "2001"}, "feldpflege: JAHR 2001 is not supported (years 2002-2010)"},
    {{"list", "58", "zwei"}, "feldpflege: JAHR must be a decimal integer"},
    {{"list", "59", "2010"}, "feldpflege: unknown UNTERFALLART '59' (known: 57, 58)"},
    {{"list", "USt1A", "2010"}, "feldpflege: unknown UNTERFALLART 'USt1A'"},
    {{"list", "\xE2\x82\xAC\xE2\x86\x92", "2010"}, "feldpflege: UNTERFALLART: character U+2192"},
    {{"diff", "58", "2009", "2011"}, "feldpflege: JAHR2 2011 is not supported"},
    {{"diff", "58", "1999", "2010"}, "feldpflege: JAHR1 1999 is not supported"},
    {{"changes", "2011"}, "feldpflege: JAHR1 2011 is not supported (years 2002-2010)"},
    {{"changes", "2002", "2001"}, "feldpflege: JAHR2 2001 is not supported"},
    {{"changes", "2010", "2005"}, "feldpflege: JAHR1 2010 is after JAHR2 2005 (give the earlier year first)"},
    {{"changes", "2002", "2003", "2004"}, "feldpflege: "},
    {{"history", "XX"}, "feldpflege: field 'XX' is on no form in 2002-2010"},
    {{"history", "berater_plz"}, "feldpflege: field 'berater_plz' is on no form"},
    {{}, "feldpflege: a command is required: list, diff, changes, history, report"},
    {{"liste", "58", "2010"}, "feldpflege: "},
    {{"list", "58"}, "feldpflege: "},
    {{"--json", "--csv", "list", "58", "2010"}, "feldpflege: "},
    {{"report"}, "feldpflege: "},
    {{"report", "--html", "/nonexistent-folder/report.html"},
     "feldpflege: cannot write '/nonexistent-folder/report.html'"},
};

TEST(FeldpflegeProgramm, UsageErrorsGiveOneLineAndStatus2) {
  for (const Fehlerfall& fall : fehlerfaelle) {
    // The joined arguments name the failing case in the test's output.
    std::string aufruf;
    for (const auto& a : fall.argumente) {
      aufruf += a + " ";
    }
    SCOPED_TRACE(aufruf);
    const Lauf lauf = laufe(fall.argumente);
    EXPECT_EQ(lauf.status, statusBedienfehler);
    // Nothing may have been printed before the error was found, even for a command whose output
    // was already chosen.
    EXPECT_EQ(lauf.ausgabe, "");
    EXPECT_EQ(zeilen(lauf.fehler).size(), 1u) << lauf.fehler;
    // Searching backwards from position 0 can match only at the start, so this compares the
    // prefix.
    EXPECT_EQ(lauf.fehler.rfind(fall.meldung, 0), 0u) << lauf.fehler;
    EXPECT_EQ(lauf.fehler.back(), '\n');
  }
}

// The leading zero does not matter: "058" selects the same sub-case type as "58". The 103 lines
// are the header and the 102 fields of 2010.
TEST(FeldpflegeProgramm, SubCaseTypeByItsNumberText) {
  const Lauf lauf = laufe({"--csv", "list", "058", "2010"});
  EXPECT_EQ(lauf.status, statusBeantwortet) << lauf.fehler;
  EXPECT_EQ(zeilen(lauf.ausgabe).size(), 103u);
}

TEST(FeldpflegeProgramm, HelpIsNoError) {
  const Lauf lauf = laufe({"--help"});
  EXPECT_EQ(lauf.status, statusBeantwortet);
  for (const char* befehl : {"list", "diff", "history", "report"}) {
    EXPECT_NE(lauf.ausgabe.find(befehl), std::string::npos) << befehl;
  }
}

// The outputs are compared as text, so the order of the keys must agree as well.
TEST(FeldpflegeProgramm, OptionsAfterTheCommand) {
  const Lauf vorn = laufe({"--json", "diff", "58", "2009", "2010"});
  const Lauf hinten = laufe({"diff", "58", "2009", "2010", "--json"});
  EXPECT_EQ(vorn.status, statusBeantwortet);
  EXPECT_EQ(vorn.ausgabe, hinten.ausgabe);
}

// `--csv` applies to the counts on standard output, while the page is written as HTML all the
// same.
TEST(FeldpflegeProgramm, ReportWritesThePageAndPrintsTheCounts) {
  const std::string pfad = ::testing::TempDir() + "feldpflege_bericht.html";
  const Lauf lauf = laufe({"--csv", "report", "--html", pfad});
  ASSERT_EQ(lauf.status, statusBeantwortet) << lauf.fehler;
  const auto z = zeilen(lauf.ausgabe);
  // One header and nine years, 2002 to 2010, so index 9 is the last year.
  ASSERT_EQ(z.size(), 10u) << lauf.ausgabe;
  EXPECT_EQ(z[0], "year,USt1H,USt1A,all");
  EXPECT_EQ(z[1], "2002,60,94,154");
  EXPECT_EQ(z[9], "2010,60,102,162");
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream inhalt;
  inhalt << datei.rdbuf();
  EXPECT_EQ(inhalt.str().rfind("<!DOCTYPE html>", 0), 0u);
  // The end tag shows that the page was written to its end and not cut off.
  EXPECT_NE(inhalt.str().find("</html>\n"), std::string::npos);
  std::remove(pfad.c_str());
}

// The cells of one row and the line they must give, line feed included.
struct CsvFall {
  std::vector<std::string> zellen;
  const char* zeile;
};

// A comma, a quote or a line feed in a cell calls for quotes, and a quote inside is doubled: `sagt
// "ja"` becomes `"sagt ""ja"""`. Empty cells and UTF-8 text stay bare, so three empty cells give
// just two commas.
TEST(FeldpflegeDarstellung, CsvQuotesOnlyWhatNeedsIt) {
  const CsvFall faelle[] = {
      {{"a", "b"}, "a,b\n"},
      {{"a,b", "c"}, "\"a,b\",c\n"},
      {{"sagt \"ja\""}, "\"sagt \"\"ja\"\"\"\n"},
      {{"zwei\nZeilen", ""}, "\"zwei\nZeilen\",\n"},
      {{"", "", ""}, ",,\n"},
      {{"\xC3\xBC"}, "\xC3\xBC\n"},
  };
  // A table of one row per case, so each expected text is a single record.
  for (const CsvFall& fall : faelle) {
    EXPECT_EQ(csv({fall.zellen}), fall.zeile);
  }
}

// The JSON and the rows hold different data here, which shows that JSON output comes from `json`
// and the other two from `zeilen`.
TEST(FeldpflegeDarstellung, EachFormatFromTheSameResult) {
  Ergebnis ergebnis;
  ergebnis.json = {{"a", 1}};
  ergebnis.zeilen = {{"kopf", "x"}, {"langer wert", "\xC3\xBC"}};
  EXPECT_EQ(darstellung(ergebnis, Ausgabeformat::json), "{\"a\":1}\n");
  EXPECT_EQ(darstellung(ergebnis, Ausgabeformat::csv), "kopf,x\nlanger wert,\xC3\xBC\n");
  // The first column is as wide as its longest cell, 11 characters, plus two spaces, so "kopf" is
  // followed by nine. The last column gets no padding, which leaves no spaces at the end of a
  // line.
  EXPECT_EQ(darstellung(ergebnis, Ausgabeformat::tabelle), "kopf         x\nlanger wert  \xC3\xBC\n");
}

}  // namespace
}  // namespace feldstamm::pflege::test
