// The HTML report: one cell per field and year, the legend, the counts; on
// the built-in data and on a fixture for marks and escaping.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ErwarteteFelder.h"
#include "tests/support/ErwarteteKennzahlen.h"
#include "tools/feldpflege/Bericht.h"
#include "tools/feldpflege/Bestand.h"

namespace feldstamm::pflege::test {
namespace {

namespace felder = feldstamm::test::felder;
namespace kennzahlen = feldstamm::test::kennzahlen;

// Counts occurrences that don't overlap, since the search goes on behind each hit. `teil` must not
// be empty, or the position would not move on.
std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (auto pos = text.find(teil); pos != std::string::npos; pos = text.find(teil, pos + teil.size())) {
    ++n;
  }
  return n;
}

// The part of the page from the grid of the form to the end of its table.
std::string raster(const std::string& seite, const std::string& formular) {
  // The closing quote belongs to the search text, so a form whose name merely begins with
  // `formular` does not match.
  const auto anfang = seite.find("<table class=\"raster\" data-formular=\"" + formular + "\"");
  EXPECT_NE(anfang, std::string::npos) << formular;
  if (anfang == std::string::npos) {
    return "";
  }
  return seite.substr(anfang, seite.find("</table>", anfang) - anfang);
}

// One row of the grid as read back from the page, with its cells in the order of the columns.
struct Zeile {
  std::string feld;
  std::vector<std::string> zellen;  // each cell's class attribute
};

// Reads the rows back with regular expressions, which is enough for the fixed markup of the
// report. Texts stay escaped as they are in the page. Only cells whose class begins with "z" are
// taken, so the cells with the counts per year are left out.
std::vector<Zeile> zeilen(const std::string& tabelle) {
  std::vector<Zeile> ergebnis;
  // `[\s\S]` is used because a dot does not match the line feeds inside the tooltips. The lazy
  // `*?` ends the match at the row's own end tag and not at the last one of the table.
  const std::regex zeile(R"re(<tr><th class="feld">([^<]*)</th>([\s\S]*?)</tr>)re");
  const std::regex zelle(R"re(<td class="(z[^"]*)")re");
  for (auto it = std::sregex_iterator(tabelle.begin(), tabelle.end(), zeile); it != std::sregex_iterator(); ++it) {
    Zeile z{(*it)[1], {}};
    const std::string inhalt = (*it)[2];
    for (auto c = std::sregex_iterator(inhalt.begin(), inhalt.end(), zelle); c != std::sregex_iterator(); ++c) {
      z.zellen.push_back((*c)[1]);
    }
    ergebnis.push_back(std::move(z));
  }
  return ergebnis;
}

class FeldpflegeBericht : public ::testing::Test {
 protected:
  // The page is built once for the suite, as the tests only read it. It is freed in
  // `TearDownTestSuite`.
  static void SetUpTestSuite() { seite = new std::string(berichtHtml(sammleBericht(Bestand()))); }
  static void TearDownTestSuite() {
    delete seite;
    seite = nullptr;
  }
  static std::string* seite;
};
std::string* FeldpflegeBericht::seite = nullptr;

// Compares the grid with the expected field lists, cell by cell. The rows are the union of a
// form's fields over the years, so a field has a cell even for a year in which it is not on the
// form.
TEST_F(FeldpflegeBericht, OneCellPerFieldAndYearOnEachForm) {
  const auto listen = felder::erwarteteListen();
  const struct {
    const char* name;
    // A pointer to member lets one loop check both forms, each against its own list in the same
    // year's record.
    std::vector<std::string> felder::ErwarteteListen::*liste;
  } formen[] = {{"USt1H", &felder::ErwarteteListen::ust1h}, {"USt1A", &felder::ErwarteteListen::ust1a}};
  for (const auto& form : formen) {
    SCOPED_TRACE(form.name);
    std::set<std::string> alleFelder;
    for (const auto& [jahr, l] : listen) {
      alleFelder.insert((l.*form.liste).begin(), (l.*form.liste).end());
    }
    const auto gelesen = zeilen(raster(*seite, form.name));
    ASSERT_EQ(gelesen.size(), alleFelder.size());
    // The set is sorted, so walking along it checks the order of the rows too. The equal sizes
    // asserted above keep the iterator within the set.
    auto feld = alleFelder.begin();
    for (const Zeile& z : gelesen) {
      SCOPED_TRACE(z.feld);
      EXPECT_EQ(z.feld, *feld++);
      ASSERT_EQ(z.zellen.size(), listen.size());
      std::size_t spalte = 0;
      bool vorher = false;
      for (const auto& [jahr, l] : listen) {
        const auto& liste = l.*form.liste;
        const bool da = std::find(liste.begin(), liste.end(), z.feld) != liste.end();
        const std::string& klasse = z.zellen[spalte];
        EXPECT_EQ(klasse == "z leer", !da) << jahr << ": " << klasse;
        // New against the year before, except in the first year.
        EXPECT_EQ(klasse.find(" neu") != std::string::npos, da && !vorher && spalte > 0) << jahr << ": " << klasse;
        // The built-in data has no changed metadata to mark; the fixture test below covers that
        // mark.
        EXPECT_EQ(klasse.find("geaendert"), std::string::npos) << jahr;
        vorher = da;
        ++spalte;
      }
    }
  }
}

// Each count must appear in two places, the table by year and the form's own grid. The total is
// the sum of both forms, such as 60 + 102 = 162.
TEST_F(FeldpflegeBericht, CountsPerYearAndForm) {
  for (const auto& [jahr, l] : felder::erwarteteListen()) {
    SCOPED_TRACE(jahr);
    const std::string j = std::to_string(jahr);
    EXPECT_NE(seite->find("<tr data-jahr=\"" + j + "\"><td>" + j + "</td><td>" + std::to_string(l.ust1h.size()) +
                          "</td><td>" + std::to_string(l.ust1a.size()) + "</td><td class=\"gesamt\">" +
                          std::to_string(l.ust1h.size() + l.ust1a.size()) + "</td></tr>"),
              std::string::npos);
    EXPECT_NE(raster(*seite, "USt1H").find("<td data-jahr=\"" + j + "\">" + std::to_string(l.ust1h.size()) + "</td>"),
              std::string::npos);
    EXPECT_NE(raster(*seite, "USt1A").find("<td data-jahr=\"" + j + "\">" + std::to_string(l.ust1a.size()) + "</td>"),
              std::string::npos);
  }
}

TEST_F(FeldpflegeBericht, LegendNamesEveryFormatCodeAndTheMarks) {
  const auto anfang = seite->find("id=\"legende\"");
  ASSERT_NE(anfang, std::string::npos);
  // Only the legend's section is searched, because the grids contain the same classes and would
  // satisfy the checks by themselves.
  const std::string legende = seite->substr(anfang, seite->find("</section>", anfang) - anfang);
  std::set<char> codes;
  for (const auto& [name, satz] : kennzahlen::erwarteteSaetze()) {
    codes.insert(satz.format);
  }
  // With the loop below this means one entry per code: as many entries as codes, and each code
  // found.
  EXPECT_EQ(anzahl(legende, "<span>format "), codes.size());
  for (const char code : codes) {
    EXPECT_NE(legende.find("<span>format " + std::string(1, code) + " "), std::string::npos) << code;
  }
  EXPECT_NE(legende.find("z leer"), std::string::npos);
  EXPECT_NE(legende.find(" neu\""), std::string::npos);
  EXPECT_NE(legende.find(" geaendert\""), std::string::npos);
}

// The page must show in full without loading anything, so no markup or address that would fetch
// something may occur in it.
TEST_F(FeldpflegeBericht, SelfContained) {
  EXPECT_EQ(seite->rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(seite->find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* fremd : {"<script", "<link", "src=", "http:", "https:", "url(", "@import"}) {
    EXPECT_EQ(seite->find(fremd), std::string::npos) << fremd;
  }
}

// The search text runs from the title to the end of the cell, so it fixes the order of the lines
// and the format code shown as the cell's content.
TEST_F(FeldpflegeBericht, TooltipHoldsTheMetadata) {
  EXPECT_NE(seite->find("title=\"USt1A 2010, field 21\nkennzahl: 21\nformat: N\nmaxLaenge: 13\nfuehrende0: no\n"
                        "sachbereich: 1\nzeilenindex: 1\nlfdNrBis: 1\">N</td>"),
            std::string::npos);
}

// One field goes through each change between years: 2001 first, 2002 with length 14 instead of 13,
// 2003 the same as 2002, 2004 missing, 2005 back without metadata. The names hold the characters
// that HTML must escape.
TEST(FeldpflegeBerichtFixture, MarksChangedMetadataAndEscapesText) {
  Formularraster raster{"F<1>", 1, "7", {}};
  const FeldEintrag alt{"F<1>", 1, "A&\"B'", Metadaten{"", "N", 13, false, "", 1, 1}};
  FeldEintrag neu = alt;
  neu.meta->maxLaenge = 14;
  FeldEintrag ohne = alt;
  ohne.meta.reset();
  raster.felder["A&\"B'"] = {{2001, alt}, {2002, neu}, {2003, neu}, {2005, ohne}};
  const std::string seite = berichtHtml({{2001, 2002, 2003, 2004, 2005}, {raster}});
  const auto gelesen = zeilen(seite);
  ASSERT_EQ(gelesen.size(), 1u);
  EXPECT_EQ(gelesen[0].feld, "A&amp;&quot;B&#39;");
  ASSERT_EQ(gelesen[0].zellen.size(), 5u);
  // " geaendert" has ten characters, so this position means that the mark ends the class
  // attribute.
  EXPECT_EQ(gelesen[0].zellen[1].find(" geaendert"), gelesen[0].zellen[1].size() - 10) << gelesen[0].zellen[1];
  // 2003 is compared with 2002 and not with the first year; both have length 14, hence no mark.
  EXPECT_EQ(gelesen[0].zellen[2].find("geaendert"), std::string::npos);
  EXPECT_EQ(gelesen[0].zellen[3], "z leer");
  // The gap in 2004 makes the field new again in 2005, although it was on the form in 2003.
  EXPECT_NE(gelesen[0].zellen[4].find(" neu"), std::string::npos);
  EXPECT_NE(seite.find("data-formular=\"F&lt;1&gt;\""), std::string::npos);
  EXPECT_NE(seite.find("no Kennzahl record"), std::string::npos);
  EXPECT_NE(seite.find("format none"), std::string::npos);
}

}  // namespace
}  // namespace feldstamm::pflege::test
