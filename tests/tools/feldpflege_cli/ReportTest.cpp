// The HTML report: one cell per field and year, the legend, the counts, the
// build it shows, the changes and the metadata tables; on the built-in data
// and on a fixture for marks and escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ExpectedFields.h"
#include "tests/support/ExpectedKennzahlen.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/Report.h"

namespace feldstamm::feldpflege_cli::test {
namespace {

namespace felder = feldstamm::test::felder;
namespace kennzahlen = feldstamm::test::kennzahlen;

std::size_t count_(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) {
    ++n;
  }
  return n;
}

// The part of the page from the start of `anfang` to the next `ende`.
std::string section(const std::string& side, const std::string& start_, const std::string& end_) {
  const auto pos = side.find(start_);
  EXPECT_NE(pos, std::string::npos) << start_;
  if (pos == std::string::npos) {
    return "";
  }
  return side.substr(pos, side.find(end_, pos) - pos);
}

// The grid of the form, to the end of its table.
std::string raster(const std::string& side, const std::string& form) {
  return section(side, "<table class=\"raster\" data-formular=\"" + form + "\"", "</table>");
}

// The metadata table of the form.
std::string metadaten(const std::string& side, const std::string& form) {
  return section(side, "<table class=\"liste\" data-formular=\"" + form + "\"", "</table>");
}

struct Cell {
  std::string klasse;   // its class attribute
  std::string target_;  // the id its link leads to; empty without one
};

struct Line {
  std::string field;
  std::string klasse;  // the row's class: whether the field changes at all
  std::vector<Cell> cells;
  std::string verlauf;  // the text beside the row
};

std::vector<Line> lines(const std::string& tabelle) {
  std::vector<Line> result;
  const std::regex line(
      R"re(<tr data-feld="([^"]*)" class="([^"]*)"><th class="feld">([^<]*)</th>([\s\S]*?)<td class="verlauf">([^<]*)</td></tr>)re");
  const std::regex cell(R"re(<td class="(z[^"]*)"[^>]*>(?:<a href="#([^"]*)">)?)re");
  for (auto it = std::sregex_iterator(tabelle.begin(), tabelle.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1], (*it)[3]);
    Line z{(*it)[1], (*it)[2], {}, (*it)[5]};
    const std::string content = (*it)[4];
    for (auto c = std::sregex_iterator(content.begin(), content.end(), cell); c != std::sregex_iterator(); ++c) {
      z.cells.push_back({(*c)[1], (*c)[2]});
    }
    result.push_back(std::move(z));
  }
  return result;
}

// The rows of a metadata table by their id: the field, the years, the cells.
struct MetaRow {
  std::string field;
  std::string years;
  std::vector<std::string> values;
};

std::map<std::string, MetaRow> metaRows(const std::string& tabelle) {
  std::map<std::string, MetaRow> result;
  const std::regex line(
      R"re(<tr id="([^"]*)" data-feld="[^"]*" class="[^"]*"><th class="mono">([^<]*)</th><td>([^<]*)</td>([\s\S]*?)</tr>)re");
  const std::regex cell(R"re(<td[^>]*>([^<]*)</td>)re");
  for (auto it = std::sregex_iterator(tabelle.begin(), tabelle.end(), line); it != std::sregex_iterator(); ++it) {
    MetaRow z{(*it)[2], (*it)[3], {}};
    const std::string content = (*it)[4];
    for (auto c = std::sregex_iterator(content.begin(), content.end(), cell); c != std::sregex_iterator(); ++c) {
      z.values.push_back((*c)[1]);
    }
    EXPECT_TRUE(result.emplace((*it)[1], std::move(z)).second) << (*it)[1];
  }
  return result;
}

const struct {
  const char* name;
  std::vector<std::string> felder::ExpectedLists::*list_;
} forms[] = {{"USt1H", &felder::ExpectedLists::ust1h}, {"USt1A", &felder::ExpectedLists::ust1a}};

class FeldpflegeReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bestand = new DataSet();
    side = new std::string(reportHtml(collectReport(*bestand)));
  }
  static void TearDownTestSuite() {
    delete side;
    side = nullptr;
    delete bestand;
    bestand = nullptr;
  }
  static DataSet* bestand;
  static std::string* side;
};
DataSet* FeldpflegeReport::bestand = nullptr;
std::string* FeldpflegeReport::side = nullptr;

TEST_F(FeldpflegeReport, OneCellPerFieldAndYearOnEachForm) {
  const auto listen = felder::expectedLists();
  const auto saetze = kennzahlen::expectedRecords();
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    std::set<std::string> allFields;
    for (const auto& [year, l] : listen) {
      allFields.insert((l.*form.list_).begin(), (l.*form.list_).end());
    }
    const auto read_ = lines(raster(*side, form.name));
    ASSERT_EQ(read_.size(), allFields.size());
    auto field = allFields.begin();
    for (const Line& z : read_) {
      SCOPED_TRACE(z.field);
      EXPECT_EQ(z.field, *field++);
      ASSERT_EQ(z.cells.size(), listen.size());
      std::size_t column = 0;
      bool previous = false;
      bool wechsel = false;
      for (const auto& [year, l] : listen) {
        const auto& list_ = l.*form.list_;
        const bool da = std::find(list_.begin(), list_.end(), z.field) != list_.end();
        const std::string& klasse = z.cells[column].klasse;
        // Added, removed or changed against the year before, except in the
        // first year.
        const bool newer = da && !previous && column > 0;
        const bool entfallen = !da && previous;
        const bool geaendert = da && previous && kennzahlen::changesFrom(saetze, z.field, year - 1, year);
        EXPECT_EQ(klasse.rfind("z leer", 0) == 0, !da) << year << ": " << klasse;
        EXPECT_EQ(klasse.find(" neu") != std::string::npos, newer) << year << ": " << klasse;
        EXPECT_EQ(klasse == "z leer entfallen", entfallen) << year << ": " << klasse;
        EXPECT_EQ(klasse.find("geaendert") != std::string::npos, geaendert) << year << ": " << klasse;
        const std::string word = newer ? "added in " : entfallen ? "removed in " : "changed in ";
        EXPECT_EQ(z.verlauf.find(word + std::to_string(year)) != std::string::npos, newer || entfallen || geaendert)
            << year << ": " << z.verlauf;
        EXPECT_EQ(z.cells[column].target_.empty(), !da) << year;
        wechsel = wechsel || newer || entfallen || geaendert;
        previous = da;
        ++column;
      }
      EXPECT_EQ(z.klasse, wechsel ? "wechsel" : "gleich");
    }
  }
}

// The footer of each grid counts the form's fields of each year, and the
// fields of the changing rows for the changes-only view, which shows only
// those; the table at the top counts every field.
TEST_F(FeldpflegeReport, CountsPerYearAndForm) {
  const auto listen = felder::expectedLists();
  for (const auto& [year, l] : listen) {
    SCOPED_TRACE(year);
    const std::string j = std::to_string(year);
    EXPECT_NE(side->find("<tr data-jahr=\"" + j + "\"><td>" + j + "</td><td>" + std::to_string(l.ust1h.size()) +
                         "</td><td>" + std::to_string(l.ust1a.size()) + "</td><td class=\"gesamt\">" +
                         std::to_string(l.ust1h.size() + l.ust1a.size()) + "</td></tr>"),
              std::string::npos);
  }
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string tabelle = raster(*side, form.name);
    const auto read_ = lines(tabelle);
    std::size_t column = 0;
    for (const auto& [year, l] : listen) {
      const std::size_t wechselnde =
          static_cast<std::size_t>(std::count_if(read_.begin(), read_.end(), [&](const Line& z) {
            return z.klasse == "wechsel" && z.cells.at(column).klasse.rfind("z leer", 0) != 0;
          }));
      EXPECT_NE(tabelle.find("<td data-jahr=\"" + std::to_string(year) + "\"><span class=\"zahl-alle\">" +
                             std::to_string((l.*form.list_).size()) + "</span><span class=\"zahl-aenderungen\">" +
                             std::to_string(wechselnde) + "</span></td>"),
                std::string::npos)
          << year;
      ++column;
    }
  }
}

TEST_F(FeldpflegeReport, LegendNamesEveryFormatCodeAndTheMarks) {
  const std::string legende = section(*side, "id=\"legende\"", "</section>");
  std::set<char> codes;
  for (const auto& [name, satz] : kennzahlen::expectedRecords()) {
    codes.insert(satz.format);
  }
  EXPECT_EQ(count_(legende, "<span>format "), codes.size());
  for (const char code : codes) {
    EXPECT_NE(legende.find("<span>format " + std::string(1, code) + " "), std::string::npos) << code;
  }
  for (const char* marke : {"\"z leer\"", " neu\"", "\"z leer entfallen\"", " geaendert\""}) {
    EXPECT_EQ(count_(legende, marke), 1u) << marke;
  }
}

TEST_F(FeldpflegeReport, SelfContained) {
  EXPECT_EQ(side->rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(side->find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* foreign : {"<link", "src=", "http:", "https:", "url(", "@import", "fetch(", "XMLHttpRequest"}) {
    EXPECT_EQ(side->find(foreign), std::string::npos) << foreign;
  }
  // One inline script, the search; the page reads without it.
  EXPECT_EQ(count_(*side, "<script"), 1u);
  EXPECT_EQ(count_(*side, "<script>"), 1u);
  EXPECT_NE(side->find("id=\"suche\""), std::string::npos);
  EXPECT_NE(section(*side, "<input type=\"search\"", ">").find(" hidden"), std::string::npos);
}

TEST_F(FeldpflegeReport, IdsAreUniqueAndEveryLinkLeadsToOne) {
  const std::regex id(R"re( id="([^"]*)")re");
  std::set<std::string> ids;
  for (auto it = std::sregex_iterator(side->begin(), side->end(), id); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(ids.insert((*it)[1]).second) << (*it)[1];
  }
  const std::regex link(R"re(href="#([^"]*)")re");
  std::size_t links = 0;
  for (auto it = std::sregex_iterator(side->begin(), side->end(), link); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(ids.count((*it)[1]), 1u) << (*it)[1];
    ++links;
  }
  EXPECT_GT(links, 0u);
}

TEST_F(FeldpflegeReport, TooltipHoldsTheMetadata) {
  EXPECT_NE(side->find("title=\"USt1A 2010, field 21\nkennzahl: 21\nformat: N\nmaxLaenge: 13\nfuehrende0: no\n"
                       "sachbereich: 1\nzeilenindex: 1\nlfdNrBis: 1\"><a href=\"#"),
            std::string::npos);
}

// Each cell leads to the row of its metadata table whose years hold the
// cell's year, and that row holds what the list says of the field.
TEST_F(FeldpflegeReport, EveryCellLeadsToItsMetadata) {
  const auto years = bestand->getYears();
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const auto tabelle = metaRows(metadaten(*side, form.name));
    ASSERT_FALSE(tabelle.empty());
    for (const Line& z : lines(raster(*side, form.name))) {
      for (std::size_t i = 0; i < z.cells.size(); ++i) {
        if (z.cells[i].target_.empty()) {
          continue;
        }
        SCOPED_TRACE(z.field + " " + std::to_string(years[i]));
        const auto fund = tabelle.find(z.cells[i].target_);
        ASSERT_NE(fund, tabelle.end());
        EXPECT_EQ(fund->second.field, z.field);
        const std::string& spanne = fund->second.years;
        const int from_ = std::stoi(spanne.substr(0, 4));
        const int bis = std::stoi(spanne.substr(spanne.size() - 4));
        EXPECT_LE(from_, years[i]);
        EXPECT_GE(bis, years[i]);
      }
    }
  }
  // Field 21 entered in 2010 and has kept its columns since.
  const auto tabelle = metaRows(metadaten(*side, "USt1A"));
  const auto feld21 =
      std::find_if(tabelle.begin(), tabelle.end(), [](const auto& z) { return z.second.field == "21"; });
  ASSERT_NE(feld21, tabelle.end());
  const auto saetze = kennzahlen::expectedRecords();
  const kennzahlen::Expected* satz21 = kennzahlen::recordIn(saetze, "21", 2010);
  ASSERT_NE(satz21, nullptr);
  EXPECT_EQ(feld21->second.years, satz21->bisJahr == 2010 ? "2010" : "2010&ndash;" + std::to_string(satz21->bisJahr));
  EXPECT_EQ(feld21->second.values, (std::vector<std::string>{"21", "N", "13", "no", "1", "1", "1"}));
}

// The changes-only view keeps exactly the rows of the fields that the
// changes from year to year name, and lists those changes in their order.
TEST_F(FeldpflegeReport, ChangesOnlyKeepsExactlyTheChangedFields) {
  std::set<std::pair<std::string, std::string>> expected_;
  std::vector<std::string> list_;
  for (const YearChange& w : yearChanges(*bestand, bestand->getYears())) {
    for (const FieldChange& a : w.changes) {
      expected_.emplace(a.entry.form, a.entry.fieldId);
      list_.push_back(std::to_string(w.toYear) + " " + a.entry.form + " " + a.entry.fieldId);
    }
  }
  ASSERT_FALSE(expected_.empty());
  std::set<std::pair<std::string, std::string>> gezeigt;
  for (const auto& form : forms) {
    for (const Line& z : lines(raster(*side, form.name))) {
      if (z.klasse != "gleich") {
        gezeigt.emplace(form.name, z.field);
      }
    }
  }
  EXPECT_EQ(gezeigt, expected_);

  const std::string changes_ = section(*side, "id=\"aenderungen\"", "</table>");
  const std::regex line(R"re(<tr data-feld="([^"]*)" data-formular="([^"]*)"><td>([0-9]+)</td>)re");
  std::vector<std::string> read_;
  for (auto it = std::sregex_iterator(changes_.begin(), changes_.end(), line); it != std::sregex_iterator(); ++it) {
    read_.push_back((*it)[3].str() + " " + (*it)[2].str() + " " + (*it)[1].str());
  }
  EXPECT_EQ(read_, list_);

  // The page opens in the view asked for.
  const auto checked = [](const std::string& s, const char* id) {
    return section(s, std::string("id=\"") + id + "\"", ">").find(" checked") != std::string::npos;
  };
  EXPECT_TRUE(checked(*side, "ansicht-alle"));
  EXPECT_FALSE(checked(*side, "ansicht-aenderungen"));
  const std::string changesOnly = reportHtml(collectReport(*bestand), ReportView::changes);
  EXPECT_FALSE(checked(changesOnly, "ansicht-alle"));
  EXPECT_TRUE(checked(changesOnly, "ansicht-aenderungen"));
}

TEST(FeldpflegeBuildInfo, TheBuildItShows) {
  const BuildInfo stand = getBuildInfo();
  EXPECT_EQ(stand.fileVersion, "2010, 1, 28, 0");
  EXPECT_EQ(stand.productVersion, "11, 5, 10, 29969");
  EXPECT_TRUE(stand.sourceDate.empty() ||
              std::regex_match(stand.sourceDate, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
      << stand.sourceDate;

  struct Case {
    BuildInfo stand;
    const char* text;
  };
  const Case cases_[] = {
      {{"1, 2, 3, 4", "5<6", "2026-01-31"},
       "file version <b>1, 2, 3, 4</b>, product version <b>5&lt;6</b>; built from the sources of <b>2026-01-31</b>."},
      {{"1, 2, 3, 4", "5", ""}, "the date of its sources is not known to this build."},
  };
  for (const Case& case_ : cases_) {
    ReportData daten{{2001}, {}, case_.stand};
    EXPECT_NE(reportHtml(daten).find(case_.text), std::string::npos) << case_.text;
  }
}

TEST(FeldpflegeReportFixture, MarksChangedRemovedAndNewAndEscapesText) {
  FormGrid raster{"F<1>", 1, "7", {}};
  const FieldEntry older{"F<1>", 1, "A&\"B'", Metadata{"", "N", 13, false, "", 1, 1}};
  FieldEntry newer = older;
  newer.meta->maxLaenge = 14;
  FieldEntry without_ = older;
  without_.meta.reset();
  raster.fields["A&\"B'"] = {{2001, older}, {2002, newer}, {2003, newer}, {2005, without_}};
  FieldEntry z5 = older;
  z5.fieldId = "Z";
  raster.fields["Z"] = {{2001, z5}, {2002, z5}, {2003, z5}, {2004, z5}, {2005, z5}};
  const std::string side = reportHtml({{2001, 2002, 2003, 2004, 2005}, {raster}, {}});
  const auto read_ = lines(side);
  ASSERT_EQ(read_.size(), 2u);
  const Line& z = read_[0];
  EXPECT_EQ(z.field, "A&amp;&quot;B&#39;");
  ASSERT_EQ(z.cells.size(), 5u);
  // Colours go to the codes in their order: none before N.
  EXPECT_EQ(z.cells[0].klasse, "z f1");
  EXPECT_EQ(z.cells[1].klasse, "z f1 geaendert");
  EXPECT_EQ(z.cells[2].klasse, "z f1");
  EXPECT_EQ(z.cells[3].klasse, "z leer entfallen");
  EXPECT_EQ(z.cells[4].klasse, "z f0 neu");
  EXPECT_EQ(z.verlauf, "changed in 2002 (maxLaenge); removed in 2004; added in 2005");
  EXPECT_EQ(z.klasse, "wechsel");
  EXPECT_EQ(read_[1].klasse, "gleich");
  EXPECT_EQ(read_[1].verlauf, "");
  EXPECT_NE(side.find("title=\"removed in 2004\""), std::string::npos);
  EXPECT_NE(side.find("data-formular=\"F&lt;1&gt;\""), std::string::npos);
  EXPECT_NE(side.find("format none"), std::string::npos);

  // Three runs of the first field's metadata, one of the second's; the cells lead to them.
  const auto tabelle = metaRows(metadaten(side, "F&lt;1&gt;"));
  ASSERT_EQ(tabelle.size(), 4u);
  std::vector<std::string> spannen;
  for (const Cell& cell : z.cells) {
    if (!cell.target_.empty()) {
      ASSERT_EQ(tabelle.count(cell.target_), 1u) << cell.target_;
      spannen.push_back(tabelle.at(cell.target_).years);
    }
  }
  EXPECT_EQ(spannen, (std::vector<std::string>{"2001", "2002&ndash;2003", "2002&ndash;2003", "2005"}));
  EXPECT_EQ(tabelle.at(z.cells[1].target_).values, (std::vector<std::string>{"", "N", "14", "no", "", "1", "1"}));
  EXPECT_EQ(tabelle.at(z.cells[4].target_).values, (std::vector<std::string>{"no Kennzahl record"}));

  // The list of changes says what became of the column.
  const std::string changes_ = section(side, "id=\"aenderungen\"", "</table>");
  EXPECT_NE(changes_.find("<td>maxLaenge 13 &rarr; 14</td>"), std::string::npos) << changes_;
  EXPECT_EQ(count_(changes_, "<tr data-feld=\"A&amp;&quot;B&#39;\""), 3u) << changes_;
  EXPECT_EQ(count_(changes_, "<tr data-feld=\"Z\""), 0u);
}

// A form that no change names is named in the list of changes, which the
// printed changes-only view keeps while it leaves out the form's grid.
TEST(FeldpflegeReportFixture, AFormWithoutChangesIsNamedInTheChanges) {
  const FieldEntry f{"F", 1, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  const FieldEntry g{"G", 2, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  FormGrid mitWechsel{"F", 1, "7", {}};
  mitWechsel.fields["A"] = {{2002, f}};
  FormGrid ohneWechsel{"G", 2, "8", {}};
  ohneWechsel.fields["A"] = {{2001, g}, {2002, g}};
  const std::string side = reportHtml({{2001, 2002}, {mitWechsel, ohneWechsel}, {}});
  const std::string changes_ = section(side, "id=\"aenderungen\"", "</section>");
  EXPECT_NE(changes_.find("<p class=\"hinweis\">No field of G came, went or changed.</p>"), std::string::npos)
      << changes_;
  EXPECT_EQ(changes_.find("No field of F"), std::string::npos) << changes_;
  EXPECT_EQ(count_(side, "class=\"karte formular ohne-wechsel\""), 1u);
}

TEST(FeldpflegeReportFixture, NothingChanges) {
  FormGrid raster{"F", 1, "7", {}};
  const FieldEntry e{"F", 1, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  raster.fields["A"] = {{2001, e}, {2002, e}};
  const std::string side = reportHtml({{2001, 2002}, {raster}, {}});
  EXPECT_NE(side.find("No field came, went or changed from 2001 to 2002."), std::string::npos);
  EXPECT_NE(side.find("class=\"karte formular ohne-wechsel\""), std::string::npos);
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
