// The HTML report: one cell per field and year, the legend, the counts, the
// build it shows, the changes and the metadata tables; on the built-in data
// and on a fixture for marks and escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

namespace fields = feldstamm::test::fields;
namespace kennzahlen = feldstamm::test::kennzahlen;

// Counts matches that do not overlap, since the search goes on behind each one. The part must not
// be empty, or the position would never advance.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) {
    ++n;
  }
  return n;
}

// The part of the page from the start of `startText` to the next `endText`.
std::string section(const std::string& page, const std::string& startText, const std::string& endText) {
  const auto pos = page.find(startText);
  // A failed EXPECT does not end the function, so the empty string below keeps substr from being
  // called with npos and lets the caller go on.
  EXPECT_NE(pos, std::string::npos) << startText;
  if (pos == std::string::npos) {
    return "";
  }
  // The end text itself is left out. If it does not follow, the length becomes larger than the
  // rest of the page and substr takes everything up to the end.
  return page.substr(pos, page.find(endText, pos) - pos);
}

// The grid of the form, to the end of its table.
std::string grid(const std::string& page, const std::string& form) {
  // The form must be given as the page writes it, that is escaped: F<1> has to be asked for as
  // F&lt;1&gt;.
  return section(page, "<table class=\"raster\" data-formular=\"" + form + "\"", "</table>");
}

// The metadata table of the form.
std::string metadaten(const std::string& page, const std::string& form) {
  return section(page, "<table class=\"liste\" data-formular=\"" + form + "\"", "</table>");
}

struct Cell {
  std::string cssClass;     // its class attribute
  std::string destination;  // the id its link leads to; empty without one
};

// One row of a grid as read back from the page. The texts stay as they stand in the HTML, with
// their entities.
struct Line {
  std::string field;
  std::string cssClass;  // the row's class: whether the field changes at all
  std::vector<Cell> cells;
  std::string history;  // the text beside the row
};

// Reads the rows in page order. A row that does not have exactly the expected shape is skipped
// without a failure, so callers that need every row compare the number of rows.
std::vector<Line> lines(const std::string& table) {
  std::vector<Line> result;
  // The raw string has the delimiter re because the pattern itself contains a parenthesis followed
  // by a quote. [\s\S] takes line breaks too, which the dot does not match and which the tooltips
  // of the cells contain.
  const std::regex line(
      R"re(<tr data-feld="([^"]*)" class="([^"]*)"><th class="feld">([^<]*)</th>([\s\S]*?)<td class="verlauf">([^<]*)</td></tr>)re");
  // Only classes that begin with z are cells of a year. The link is optional; without one its
  // group does not take part in the match and gives an empty destination.
  const std::regex cell(R"re(<td class="(z[^"]*)"[^>]*>(?:<a href="#([^"]*)">)?)re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1], (*it)[3]);
    Line z{(*it)[1], (*it)[2], {}, (*it)[5]};
    // Kept in a variable because the regex iterator holds iterators into the string, which must
    // live as long as the inner loop.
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

// Keyed by the row's id, the target of the links in the grid, so a cell's destination can be
// looked up directly. The map runs in the order of the ids, not in that of the page.
std::map<std::string, MetaRow> metaRows(const std::string& table) {
  std::map<std::string, MetaRow> result;
  const std::regex line(
      R"re(<tr id="([^"]*)" data-feld="[^"]*" class="[^"]*"><th class="mono">([^<]*)</th><td>([^<]*)</td>([\s\S]*?)</tr>)re");
  const std::regex cell(R"re(<td[^>]*>([^<]*)</td>)re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), line); it != std::sregex_iterator(); ++it) {
    MetaRow z{(*it)[2], (*it)[3], {}};
    const std::string content = (*it)[4];
    for (auto c = std::sregex_iterator(content.begin(), content.end(), cell); c != std::sregex_iterator(); ++c) {
      z.values.push_back((*c)[1]);
    }
    // emplace refuses an id that is already there, so a second row with the same id fails here
    // instead of vanishing in the map.
    EXPECT_TRUE(result.emplace((*it)[1], std::move(z)).second) << (*it)[1];
  }
  return result;
}

const struct {
  const char* name;
  std::vector<std::string> fields::ExpectedLists::*fieldList;
} forms[] = {{"USt1H", &fields::ExpectedLists::ust1h}, {"USt1A", &fields::ExpectedLists::ust1a}};

// The data set and the page are built once for the whole suite and shared by its tests, which must
// therefore only read them. A test that needs another view or other data builds a page of its own.
class FeldpflegeReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The data set comes first because collectReport reads it for the page.
    data = new DataSet();
    page = new std::string(reportHtml(collectReport(*data)));
  }
  static void TearDownTestSuite() {
    delete page;
    page = nullptr;
    delete data;
    data = nullptr;
  }
  static DataSet* data;
  static std::string* page;
};
DataSet* FeldpflegeReport::data = nullptr;
std::string* FeldpflegeReport::page = nullptr;

TEST_F(FeldpflegeReport, OneCellPerFieldAndYearOnEachForm) {
  const auto lists = fields::expectedLists();
  const auto records = kennzahlen::expectedRecords();
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    // The union of the form's fields over all years. A field that exists in a single year still
    // gets a row, and the set's sorting is the order the rows must have.
    std::set<std::string> allFields;
    for (const auto& [year, l] : lists) {
      allFields.insert((l.*form.fieldList).begin(), (l.*form.fieldList).end());
    }
    const auto readText = lines(grid(*page, form.name));
    // Must hold before the loop, which advances the iterator over allFields once per row and would
    // otherwise run past its end.
    ASSERT_EQ(readText.size(), allFields.size());
    auto field = allFields.begin();
    for (const Line& z : readText) {
      SCOPED_TRACE(z.field);
      EXPECT_EQ(z.field, *field++);
      ASSERT_EQ(z.cells.size(), lists.size());
      // Counts along with the years, so that the cell at this index belongs to the year of the
      // inner loop. It starts again for each row, as do the two flags.
      std::size_t column = 0;
      bool previous = false;
      bool changes = false;
      for (const auto& [year, l] : lists) {
        const auto& fieldList = l.*form.fieldList;
        const bool da = std::find(fieldList.begin(), fieldList.end(), z.field) != fieldList.end();
        const std::string& cssClass = z.cells[column].cssClass;
        // Added, removed or changed against the year before, except in the
        // first year.
        const bool newer = da && !previous && column > 0;
        // Marks only the first empty year after a filled one. For a field that is there in 2001
        // and 2002 and absent from then on, 2003 is marked and 2004 is plainly empty.
        const bool removed = !da && previous;
        // Needs the field in both years. The earlier one is given as year - 1, which has to be the
        // column to the left.
        const bool changed = da && previous && kennzahlen::changesFrom(records, z.field, year - 1, year);
        // The prefix covers both kinds of empty cell, the plain one and the one marked as removed.
        EXPECT_EQ(cssClass.rfind("z leer", 0) == 0, !da) << year << ": " << cssClass;
        EXPECT_EQ(cssClass.find(" neu") != std::string::npos, newer) << year << ": " << cssClass;
        EXPECT_EQ(cssClass == "z leer entfallen", removed) << year << ": " << cssClass;
        EXPECT_EQ(cssClass.find("geaendert") != std::string::npos, changed) << year << ": " << cssClass;
        const std::string word = newer ? "added in " : removed ? "removed in " : "changed in ";
        // At most one of the three flags can be true, so one word is enough. With none set, the
        // word falls to "changed in ", which the history must then not contain for this year.
        EXPECT_EQ(z.history.find(word + std::to_string(year)) != std::string::npos, newer || removed || changed)
            << year << ": " << z.history;
        EXPECT_EQ(z.cells[column].destination.empty(), !da) << year;
        changes = changes || newer || removed || changed;
        previous = da;
        ++column;
      }
      EXPECT_EQ(z.cssClass, changes ? "wechsel" : "gleich");
    }
  }
}

// The footer of each grid counts the form's fields of each year, and the
// fields of the changing rows for the changes-only view, which shows only
// those; the table at the top counts every field.
TEST_F(FeldpflegeReport, CountsPerYearAndForm) {
  const auto lists = fields::expectedLists();
  for (const auto& [year, l] : lists) {
    SCOPED_TRACE(year);
    const std::string j = std::to_string(year);
    EXPECT_NE(page->find("<tr data-jahr=\"" + j + "\"><td>" + j + "</td><td>" + std::to_string(l.ust1h.size()) +
                         "</td><td>" + std::to_string(l.ust1a.size()) + "</td><td class=\"gesamt\">" +
                         std::to_string(l.ust1h.size() + l.ust1a.size()) + "</td></tr>"),
              std::string::npos);
  }
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string table = grid(*page, form.name);
    const auto readText = lines(table);
    std::size_t column = 0;
    for (const auto& [year, l] : lists) {
      // Counts the rows that change in some year and are filled in this one. A field that stays
      // the same through all years counts in the first number of the footer cell but not in this
      // one.
      const std::size_t wechselnde =
          static_cast<std::size_t>(std::count_if(readText.begin(), readText.end(), [&](const Line& z) {
            return z.cssClass == "wechsel" && z.cells.at(column).cssClass.rfind("z leer", 0) != 0;
          }));
      EXPECT_NE(table.find("<td data-jahr=\"" + std::to_string(year) + "\"><span class=\"zahl-alle\">" +
                           std::to_string((l.*form.fieldList).size()) + "</span><span class=\"zahl-aenderungen\">" +
                           std::to_string(wechselnde) + "</span></td>"),
                std::string::npos)
          << year;
      ++column;
    }
  }
}

TEST_F(FeldpflegeReport, LegendNamesEveryFormatCodeAndTheMarks) {
  const std::string legend = section(*page, "id=\"legende\"", "</section>");
  // The codes are taken from the records themselves, so a new format in the data needs a legend
  // entry before this passes again.
  std::set<char> codes;
  for (const auto& [name, record] : kennzahlen::expectedRecords()) {
    codes.insert(record.format);
  }
  EXPECT_EQ(occurrences(legend, "<span>format "), codes.size());
  for (const char code : codes) {
    EXPECT_NE(legend.find("<span>format " + std::string(1, code) + " "), std::string::npos) << code;
  }
  // The quotes and blanks tell the marks apart: "z leer" with its closing quote does not match "z
  // leer entfallen".
  for (const char* mark : {"\"z leer\"", " neu\"", "\"z leer entfallen\"", " geaendert\""}) {
    EXPECT_EQ(occurrences(legend, mark), 1u) << mark;
  }
}

// The style sheet and the script are their files as they stand after each
// file's leading comment (the colours of the format codes follow the style
// sheet), and nothing of the build's place goes into the page.
TEST_F(FeldpflegeReport, StyleAndScriptAreTheirFilesAfterTheirComment) {
  const struct {
    const char* file;
    const char* open;
    const char* close;
  } parts[] = {{"ReportStyle.css", "<style>\n", "</style>"}, {"ReportScript.js", "<script>\n", "</script>"}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.file);
    // Opened as binary so that line ends are compared as the file has them, without translation on
    // Windows.
    std::ifstream in(std::string(FELDPFLEGE_SOURCE_DIR) + "/" + part.file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.rfind("/*", 0), 0u);
    text.erase(0, text.find("*/\n") + 3);
    ASSERT_FALSE(text.empty());
    const std::string shown = section(*page, part.open, part.close);
    // Compares only the start of the element, up to the length of the file's text, so that the
    // page may add rules behind it.
    EXPECT_EQ(shown.substr(0, std::string(part.open).size() + text.size()), part.open + text);
  }
  EXPECT_EQ(page->find(FELDPFLEGE_SOURCE_DIR), std::string::npos);
}

TEST_F(FeldpflegeReport, SelfContained) {
  EXPECT_EQ(page->rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page->find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* foreign : {"<link", "src=", "http:", "https:", "url(", "@import", "fetch(", "XMLHttpRequest"}) {
    EXPECT_EQ(page->find(foreign), std::string::npos) << foreign;
  }
  // One inline script, the search; the page reads without it.
  EXPECT_EQ(occurrences(*page, "<script"), 1u);
  // Together with the count before, this says that the one script element has no attributes.
  EXPECT_EQ(occurrences(*page, "<script>"), 1u);
  EXPECT_NE(page->find("id=\"suche\""), std::string::npos);
  // The section ends with the tag's own closing bracket, so a hidden elsewhere on the page does
  // not count.
  EXPECT_NE(section(*page, "<input type=\"search\"", ">").find(" hidden"), std::string::npos);
}

TEST_F(FeldpflegeReport, IdsAreUniqueAndEveryLinkLeadsToOne) {
  // The leading blank keeps out attributes whose names merely end in id.
  const std::regex id(R"re( id="([^"]*)")re");
  std::set<std::string> ids;
  for (auto it = std::sregex_iterator(page->begin(), page->end(), id); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(ids.insert((*it)[1]).second) << (*it)[1];
  }
  const std::regex link(R"re(href="#([^"]*)")re");
  std::size_t links = 0;
  for (auto it = std::sregex_iterator(page->begin(), page->end(), link); it != std::sregex_iterator(); ++it) {
    // The ids are all collected before this loop, because a link may lead to a place further down
    // the page.
    EXPECT_EQ(ids.count((*it)[1]), 1u) << (*it)[1];
    ++links;
  }
  // Keeps the test from passing on a page in which the pattern finds no link at all.
  EXPECT_GT(links, 0u);
}

TEST_F(FeldpflegeReport, TooltipHoldsTheMetadata) {
  // The tooltip has one line for each metadata column. The text searched for runs on into the
  // link, which shows that the title belongs to the filled cell itself.
  EXPECT_NE(page->find("title=\"USt1A 2010, field 21\nkennzahl: 21\nformat: N\nmaxLaenge: 13\nfuehrende0: no\n"
                       "sachbereich: 1\nzeilenindex: 1\nlfdNrBis: 1\"><a href=\"#"),
            std::string::npos);
}

// Each cell leads to the row of its metadata table whose years hold the
// cell's year, and that row holds what the list says of the field.
TEST_F(FeldpflegeReport, EveryCellLeadsToItsMetadata) {
  // Cell i of a row stands for years[i], since the grid has one column per year in this order.
  const auto years = data->getYears();
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const auto table = metaRows(metadaten(*page, form.name));
    ASSERT_FALSE(table.empty());
    for (const Line& z : lines(grid(*page, form.name))) {
      for (std::size_t i = 0; i < z.cells.size(); ++i) {
        if (z.cells[i].destination.empty()) {
          continue;
        }
        SCOPED_TRACE(z.field + " " + std::to_string(years[i]));
        const auto fund = table.find(z.cells[i].destination);
        ASSERT_NE(fund, table.end());
        EXPECT_EQ(fund->second.field, z.field);
        const std::string& spanne = fund->second.years;
        // The first and the last four characters hold the two ends: "2002&ndash;2003" gives 2002
        // and 2003, while "2005" gives 2005 for both.
        const int fromYear = std::stoi(spanne.substr(0, 4));
        const int to = std::stoi(spanne.substr(spanne.size() - 4));
        EXPECT_LE(fromYear, years[i]);
        EXPECT_GE(to, years[i]);
      }
    }
  }
  // Field 21 entered in 2010 and has kept its columns since.
  const auto table = metaRows(metadaten(*page, "USt1A"));
  const auto feld21 = std::find_if(table.begin(), table.end(), [](const auto& z) { return z.second.field == "21"; });
  ASSERT_NE(feld21, table.end());
  const auto records = kennzahlen::expectedRecords();
  const kennzahlen::Expected* satz21 = kennzahlen::recordIn(records, "21", 2010);
  ASSERT_NE(satz21, nullptr);
  // A run of one year shows that year alone; a longer one joins both ends with a dash.
  EXPECT_EQ(feld21->second.years, satz21->bisJahr == 2010 ? "2010" : "2010&ndash;" + std::to_string(satz21->bisJahr));
  EXPECT_EQ(feld21->second.values, (std::vector<std::string>{"21", "N", "13", "no", "1", "1", "1"}));
}

// The changes-only view keeps exactly the rows of the fields that the
// changes from year to year name, and lists those changes in their order.
TEST_F(FeldpflegeReport, ChangesOnlyKeepsExactlyTheChangedFields) {
  // The set is for the grid, where a field has one row however often it changes. The list keeps
  // every change in order, so a field that changes in two years stands in it twice.
  std::set<std::pair<std::string, std::string>> want;
  std::vector<std::string> fieldList;
  for (const YearChange& w : yearChanges(*data, data->getYears())) {
    for (const FieldChange& a : w.changes) {
      want.emplace(a.entry.form, a.entry.fieldId);
      fieldList.push_back(std::to_string(w.toYear) + " " + a.entry.form + " " + a.entry.fieldId);
    }
  }
  // Without any change in the data, the comparisons below would hold for empty sets and show
  // nothing.
  ASSERT_FALSE(want.empty());
  std::set<std::pair<std::string, std::string>> gezeigt;
  for (const auto& form : forms) {
    for (const Line& z : lines(grid(*page, form.name))) {
      if (z.cssClass != "gleich") {
        gezeigt.emplace(form.name, z.field);
      }
    }
  }
  // The rows give HTML text and the changes give plain text. The two agree only as long as the
  // built-in names and ids need no escaping.
  EXPECT_EQ(gezeigt, want);

  const std::string fieldChanges = section(*page, "id=\"aenderungen\"", "</table>");
  // The groups come as field, form and year, and are put together below as year, form and field to
  // match the entries of fieldList.
  const std::regex line(R"re(<tr data-feld="([^"]*)" data-formular="([^"]*)"><td>([0-9]+)</td>)re");
  std::vector<std::string> readText;
  for (auto it = std::sregex_iterator(fieldChanges.begin(), fieldChanges.end(), line); it != std::sregex_iterator();
       ++it) {
    readText.push_back((*it)[3].str() + " " + (*it)[2].str() + " " + (*it)[1].str());
  }
  EXPECT_EQ(readText, fieldList);

  // The page opens in the view asked for.
  const auto checked = [](const std::string& s, const char* id) {
    // Looks from the id to the end of its tag, so it finds checked only where it stands behind the
    // id.
    return section(s, std::string("id=\"") + id + "\"", ">").find(" checked") != std::string::npos;
  };
  // The shared page was built without a view, so this also fixes all fields as the default.
  EXPECT_TRUE(checked(*page, "ansicht-alle"));
  EXPECT_FALSE(checked(*page, "ansicht-aenderungen"));
  const std::string changesOnly = reportHtml(collectReport(*data), ReportView::changes);
  EXPECT_FALSE(checked(changesOnly, "ansicht-alle"));
  EXPECT_TRUE(checked(changesOnly, "ansicht-aenderungen"));
}

TEST(FeldpflegeBuildInfo, TheBuildItShows) {
  const BuildInfo stand = getBuildInfo();
  // The Windows test of the version resource expects the same two texts, so a new version has to
  // be entered in both places.
  EXPECT_EQ(stand.fileVersion, "2010, 1, 28, 0");
  EXPECT_EQ(stand.productVersion, "11, 5, 10, 29969");
  EXPECT_TRUE(stand.sourceDate.empty() ||
              std::regex_match(stand.sourceDate, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
      << stand.sourceDate;

  struct Case {
    BuildInfo stand;
    const char* text;
  };
  // The first case also puts a < into a version to see it escaped. The second has no date, for
  // which the page has a sentence of its own.
  const Case testCases[] = {
      {{"1, 2, 3, 4", "5<6", "2026-01-31"},
       "file version <b>1, 2, 3, 4</b>, product version <b>5&lt;6</b>; built from the sources of <b>2026-01-31</b>."},
      {{"1, 2, 3, 4", "5", ""}, "the date of its sources is not known to this build."},
  };
  for (const Case& testCase : testCases) {
    // One year and no grids: the page must come out even when there is no form to show.
    ReportData report{{2001}, {}, testCase.stand};
    EXPECT_NE(reportHtml(report).find(testCase.text), std::string::npos) << testCase.text;
  }
}

TEST(FeldpflegeReportFixture, MarksChangedRemovedAndNewAndEscapesText) {
  FormGrid grid{"F<1>", 1, "7", {}};
  const FieldEntry older{"F<1>", 1, "A&\"B'", Metadata{"", "N", 13, false, "", 1, 1}};
  // Three states of one field: older with the length 13, newer with 14, and minus without any
  // metadata.
  FieldEntry newer = older;
  newer.meta->maxLaenge = 14;
  FieldEntry minus = older;
  minus.meta.reset();
  // 2004 is left out on purpose, so that the field disappears for a year and comes back in 2005
  // without metadata.
  grid.fields["A&\"B'"] = {{2001, older}, {2002, newer}, {2003, newer}, {2005, minus}};
  FieldEntry z5 = older;
  z5.fieldId = "Z";
  // The counterpart that is there in all five years with the same metadata and must stay unmarked.
  grid.fields["Z"] = {{2001, z5}, {2002, z5}, {2003, z5}, {2004, z5}, {2005, z5}};
  const std::string page = reportHtml({{2001, 2002, 2003, 2004, 2005}, {grid}, {}});
  // Reading the whole page is enough with a single form, because the rows of the metadata and of
  // the changes begin with other attributes and do not match the pattern.
  const auto readText = lines(page);
  ASSERT_EQ(readText.size(), 2u);
  const Line& z = readText[0];
  EXPECT_EQ(z.field, "A&amp;&quot;B&#39;");
  ASSERT_EQ(z.cells.size(), 5u);
  // Colours go to the codes in their order: none before N.
  EXPECT_EQ(z.cells[0].cssClass, "z f1");
  EXPECT_EQ(z.cells[1].cssClass, "z f1 geaendert");
  // Compared with 2002, not with 2001: the length is 14 in both years, so the mark does not carry
  // on.
  EXPECT_EQ(z.cells[2].cssClass, "z f1");
  EXPECT_EQ(z.cells[3].cssClass, "z leer entfallen");
  // Coming back after a gap counts as new, even though the field existed before. Its lost metadata
  // is not reported as a change, since 2004 has nothing to compare with.
  EXPECT_EQ(z.cells[4].cssClass, "z f0 neu");
  // 2001 brings no "added", being the first year, and 2003 is missing because it equals 2002.
  EXPECT_EQ(z.history, "changed in 2002 (maxLaenge); removed in 2004; added in 2005");
  EXPECT_EQ(z.cssClass, "wechsel");
  EXPECT_EQ(readText[1].cssClass, "gleich");
  EXPECT_EQ(readText[1].history, "");
  EXPECT_NE(page.find("title=\"removed in 2004\""), std::string::npos);
  EXPECT_NE(page.find("data-formular=\"F&lt;1&gt;\""), std::string::npos);
  // The entry of 2005 has no format, and the legend must name that case too.
  EXPECT_NE(page.find("format none"), std::string::npos);

  // Three runs of the first field's metadata, one of the second's; the cells lead to them.
  const auto table = metaRows(metadaten(page, "F&lt;1&gt;"));
  // The first field has the runs 2001, 2002 to 2003, and 2005; the second has one run over all
  // five years. Equal neighbouring years share a row.
  ASSERT_EQ(table.size(), 4u);
  std::vector<std::string> spannen;
  for (const Cell& cell : z.cells) {
    if (!cell.destination.empty()) {
      ASSERT_EQ(table.count(cell.destination), 1u) << cell.destination;
      spannen.push_back(table.at(cell.destination).years);
    }
  }
  // Four filled cells lead to three rows, as 2002 and 2003 point to the same one. The empty cell
  // of 2004 has no link and adds nothing.
  EXPECT_EQ(spannen, (std::vector<std::string>{"2001", "2002&ndash;2003", "2002&ndash;2003", "2005"}));
  EXPECT_EQ(table.at(z.cells[1].destination).values, (std::vector<std::string>{"", "N", "14", "no", "", "1", "1"}));
  // A run without metadata has a single cell with this text in place of the seven values.
  EXPECT_EQ(table.at(z.cells[4].destination).values, (std::vector<std::string>{"no Kennzahl record"}));

  // The list of changes says what became of the column.
  const std::string fieldChanges = section(page, "id=\"aenderungen\"", "</table>");
  EXPECT_NE(fieldChanges.find("<td>maxLaenge 13 &rarr; 14</td>"), std::string::npos) << fieldChanges;
  // One row for each of the three changes, in 2002, 2004 and 2005.
  EXPECT_EQ(occurrences(fieldChanges, "<tr data-feld=\"A&amp;&quot;B&#39;\""), 3u) << fieldChanges;
  EXPECT_EQ(occurrences(fieldChanges, "<tr data-feld=\"Z\""), 0u);
}

// A form that no change names is named in the list of changes, which the
// printed changes-only view keeps while it leaves out the form's grid.
TEST(FeldpflegeReportFixture, AFormWithoutChangesIsNamedInTheChanges) {
  const FieldEntry f{"F", 1, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  const FieldEntry g{"G", 2, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  FormGrid mitWechsel{"F", 1, "7", {}};
  // Only in the second year, so the field counts as added in 2002 and F is a form with a change.
  mitWechsel.fields["A"] = {{2002, f}};
  FormGrid ohneWechsel{"G", 2, "8", {}};
  ohneWechsel.fields["A"] = {{2001, g}, {2002, g}};
  const std::string page = reportHtml({{2001, 2002}, {mitWechsel, ohneWechsel}, {}});
  // Taken to the end of the section and not of a table, so that the sentence is found wherever it
  // stands in the section.
  const std::string fieldChanges = section(page, "id=\"aenderungen\"", "</section>");
  EXPECT_NE(fieldChanges.find("<p class=\"hinweis\">No field of G came, went or changed.</p>"), std::string::npos)
      << fieldChanges;
  EXPECT_EQ(fieldChanges.find("No field of F"), std::string::npos) << fieldChanges;
  // Exactly one card has the class, so G is marked and F is not.
  EXPECT_EQ(occurrences(page, "class=\"karte formular ohne-wechsel\""), 1u);
}

TEST(FeldpflegeReportFixture, NothingChanges) {
  FormGrid grid{"F", 1, "7", {}};
  const FieldEntry e{"F", 1, "A", Metadata{"", "N", 13, false, "", 1, 1}};
  grid.fields["A"] = {{2001, e}, {2002, e}};
  const std::string page = reportHtml({{2001, 2002}, {grid}, {}});
  // With no change in any form, one sentence speaks for the whole report and names the first and
  // the last year.
  EXPECT_NE(page.find("No field came, went or changed from 2001 to 2002."), std::string::npos);
  EXPECT_NE(page.find("class=\"karte formular ohne-wechsel\""), std::string::npos);
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
