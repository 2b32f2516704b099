#include "tables/FormularTabelle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ExpectedYears.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::Formular;
using feldstamm::FormularTabelle;
using feldstamm::test::RecordingLogSink;

// Used to configure the sink and to filter its entries, so it has to equal the name the table logs
// under.
const std::string loggerName = "vozevadi.kova.master.data.impl.FormularTabelle";

Veranlagungszeitraum year(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// The years beside the data's, which the table has no form for.
constexpr int yearBefore = feldstamm::daten::erstesJahr - 1;
constexpr int yearAfter = feldstamm::daten::letztesJahr + 1;

// Keeps order and duplicates, which the period tests depend on. The validity check is non-fatal,
// so an invalid period is reported and the full list of years is still returned for comparison.
std::vector<int> yearsOf(const std::list<Veranlagungszeitraum>& liste) {
  std::vector<int> result;
  for (const auto& vz : liste) {
    EXPECT_EQ(vz.getUngueltig(), 0);
    result.push_back(vz.getJahr());
  }
  return result;
}

class FormularTabelleTest : public ::testing::Test {
 protected:
  FormularTabelle table;
};

// --- the record ---

TEST(FormularRecord, NewRecordsHaveEveryNumberZero) {
  const Formular blank;
  EXPECT_TRUE(blank.hatKeineDaten());
  const Formular withKey(2010, 57001);
  EXPECT_FALSE(withKey.hatKeineDaten());
  EXPECT_EQ(withKey.getJahr(), 2010);
  EXPECT_EQ(withKey.getSortId(), 57001u);
  for (const Formular* f : {&blank, &withKey}) {
    if (f == &blank) {
      EXPECT_EQ(f->getJahr(), 0);
      EXPECT_EQ(f->getSortId(), 0u);
    }
    EXPECT_EQ(f->getUnterfallArt(), 0);
    EXPECT_EQ(f->getWert1(), 0u);
    EXPECT_EQ(f->getWert2(), 0u);
  }
}

// Records compare by their sort id alone, below, equal to and above.
TEST(FormularRecord, ComparisonsBySortIdAlone) {
  const struct {
    Formular links, rechts;
    bool kleiner, equals;
  } cases[] = {
      {Formular(2010, 57001), Formular(2002, 58001), true, false},
      {Formular(2002, 58001), Formular(2010, 57001), false, false},
      {Formular(2002, 57001), Formular(2010, 57001), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.links.getSortId()) + " / " + std::to_string(c.rechts.getSortId()));
    EXPECT_EQ(c.links < c.rechts, c.kleiner);
    EXPECT_EQ(c.links == c.rechts, c.equals);
    EXPECT_EQ(c.links > c.rechts, !c.kleiner && !c.equals);
  }
}

TEST_F(FormularTabelleTest, FindByJahrAndSortId) {
  const Formular a = table.findByJahrAndSortId(year(2010), 58001);
  EXPECT_FALSE(a.hatKeineDaten());
  EXPECT_EQ(a.getJahr(), 2010);
  EXPECT_EQ(a.getSortId(), 58001u);
  EXPECT_EQ(a.getVordruckName().str(), "USt1A");
  EXPECT_EQ(a.getUnterfallArt(), 58);
  EXPECT_EQ(a.getWert1(), 1u);
  EXPECT_EQ(a.getWert2(), 0u);

  const struct {
    int year;
    std::uint32_t sortId;
  } misses[] = {{yearAfter, 58001}, {2010, 58002}, {yearBefore, 57001}, {0, 57001}};
  for (const auto& m : misses) {
    const Formular miss = table.findByJahrAndSortId(year(m.year), m.sortId);
    EXPECT_TRUE(miss.hatKeineDaten()) << m.year << "/" << m.sortId;
    EXPECT_EQ(miss.getSortId(), 0u);
    EXPECT_TRUE(miss.getVordruckName().empty());
  }
  // A default period has the year 0 and finds nothing.
  EXPECT_TRUE(table.findByJahrAndSortId(Veranlagungszeitraum(), 57001).hatKeineDaten());
  // An invalid period is looked up by its year like any other: 20100 under
  // "YYYYX" reads the year 2010 and then fails at the X.
  const Veranlagungszeitraum invalid(20100, "YYYYX");
  EXPECT_EQ(invalid.getUngueltig(), 1);
  EXPECT_EQ(invalid.getJahr(), 2010);
  EXPECT_FALSE(table.findByJahrAndSortId(invalid, 57001).hatKeineDaten());
}

TEST_F(FormularTabelleTest, NameAndSortIdLookups) {
  EXPECT_EQ(table.findVordruckNameByJahrAndSortId(year(2002), 57001).str(), "USt1H");
  EXPECT_EQ(table.findVordruckNameByJahrAndSortId(year(2010), 58001).str(), "USt1A");
  EXPECT_TRUE(table.findVordruckNameByJahrAndSortId(year(yearAfter), 57001).empty());
  EXPECT_TRUE(table.findVordruckNameByJahrAndSortId(year(yearBefore), 58001).empty());

  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(2005), "USt1H"), 57001);
  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(2005), "USt1A"), 58001);
  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(2005), "ust1h"), 0);
  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(yearAfter), "USt1H"), 0);
}

TEST_F(FormularTabelleTest, FormsBySubCaseType) {
  const auto found = table.findByJahrAndUnterfallArt(year(2007), Unterfallart(58));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getVordruckName().str(), "USt1A");
  EXPECT_EQ(found[0].getJahr(), 2007);
  ASSERT_EQ(table.findByJahrAndUnterfallArt(year(2007), Unterfallart("58")).size(), 1u);

  const struct {
    int year;
    Unterfallart type;
  } empty[] = {{2007, Unterfallart(59)},
               {yearBefore, Unterfallart(58)},
               {2007, Unterfallart("Bilanz")},
               {2007, Unterfallart("USt1A")}};
  for (const auto& e : empty) {
    EXPECT_TRUE(table.findByJahrAndUnterfallArt(year(e.year), e.type).empty()) << e.year << " " << e.type.getText();
  }

  EXPECT_TRUE(table.checkByJahrAndUnterfallArt(year(2003), Unterfallart(57)));
  EXPECT_FALSE(table.checkByJahrAndUnterfallArt(year(2003), Unterfallart(10)));
  EXPECT_FALSE(table.checkByJahrAndUnterfallArt(year(yearAfter), Unterfallart(57)));

  for (int type : {57, 58}) {
    EXPECT_TRUE(table.checkByUnterfallArt(Unterfallart(type))) << type;
  }
  for (const Unterfallart& type : {Unterfallart(0), Unterfallart(50), Unterfallart(59), Unterfallart("Bilanz")}) {
    EXPECT_FALSE(table.checkByUnterfallArt(type)) << type.getText();
  }
}

TEST_F(FormularTabelleTest, SupportedPeriodsComeInTheYearIndexOrder) {
  const std::vector<int>& expected = feldstamm::test::years::registrationOrder;
  EXPECT_EQ(yearsOf(table.getSupportedVeranlagungszeitraeume(Unterfallart(57))), expected);
  EXPECT_EQ(yearsOf(table.getSupportedVeranlagungszeitraeume(Unterfallart(58))), expected);
  EXPECT_TRUE(table.getSupportedVeranlagungszeitraeume(Unterfallart(50)).empty());
  for (const auto& vz : table.getSupportedVeranlagungszeitraeume(Unterfallart(57))) {
    EXPECT_EQ(vz.getText().length(), 4u);
    EXPECT_EQ(vz.getArt(), 0);
  }

  const auto types = table.getUnterfallArten();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types.begin()->getNummer(), 57);
  EXPECT_EQ(std::next(types.begin())->getNummer(), 58);
}

// The order comes from the year index, not from sorting: the same forms
// stored in another order give another period order.
TEST(FormularTabelleFixture, PeriodOrderFollowsTheYearIndex) {
  const feldstamm::t_formular forms[] = {
      {2010, "B", 58, 58001, 1, 0}, {2002, "B", 58, 58001, 1, 0}, {2003, "B", 58, 58001, 1, 0},
      {2011, "B", 58, 58001, 1, 0}, {2003, "C", 58, 58002, 2, 0},
  };
  const feldstamm::t_formular_daten daten{static_cast<std::int32_t>(std::size(forms)), forms};
  const FormularTabelle table(daten);
  // 2010 and 2002 share bucket 2, the later-inserted 2002 first; 2011 and
  // 2003 share bucket 3; 2003 has two forms of the type, so it comes twice.
  EXPECT_EQ(yearsOf(table.getSupportedVeranlagungszeitraeume(Unterfallart(58))),
            (std::vector<int>{2002, 2010, 2011, 2003, 2003}));
  EXPECT_EQ(table.findByJahrAndUnterfallArt(year(2003), Unterfallart(58)).size(), 2u);
}

// A later record with the same year and sort id, or the same text key,
// replaces the earlier one; the year's vector keeps both.
TEST(FormularTabelleFixture, LaterRecordReplacesEarlierUnderTheSameKey) {
  const feldstamm::t_formular forms[] = {
      {2005, "ALT", 57, 57001, 1, 0},
      {2005, "NEU", 57, 57001, 1, 7},
      {2005, "NEU", 58, 58001, 1, 9},
  };
  const feldstamm::t_formular_daten daten{3, forms};
  const FormularTabelle table(daten);
  EXPECT_EQ(table.findVordruckNameByJahrAndSortId(year(2005), 57001).str(), "NEU");
  EXPECT_EQ(table.findByJahrAndSortId(year(2005), 57001).getWert2(), 7u);
  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(2005), "NEU"), 58001);
  EXPECT_EQ(table.findSortIdByJahrAndVordruckName(year(2005), "ALT"), 57001);
  EXPECT_EQ(table.findByJahrAndUnterfallArt(year(2005), Unterfallart(57)).size(), 2u);
}

// A name that fills its whole field without a NUL is read up to the field's end.
TEST(FormularTabelleFixture, NameWithoutNulIsReadToTheEndOfItsField) {
  feldstamm::t_formular form{2005, {}, 57, 57001, 1, 0};
  for (char& c : form.name) {
    c = 'X';
  }
  const feldstamm::t_formular_daten daten{1, &form};
  const FormularTabelle table(daten);
  EXPECT_EQ(table.findVordruckNameByJahrAndSortId(year(2005), 57001).str(), std::string(12, 'X'));
}

TEST(FormularTabelleLogging, ConstructionLookupsAndDestruction) {
  RecordingLogSink sink;
  sink.enableDebug(loggerName);
  {
    const FormularTabelle table;
    table.findVordruckNameByJahrAndSortId(year(2002), 57001);
    table.findSortIdByJahrAndVordruckName(year(2002), "USt1H");
    table.findByJahrAndUnterfallArt(year(2002), Unterfallart(57));
    table.checkByJahrAndUnterfallArt(year(2003), Unterfallart(57));
    table.checkByJahrAndUnterfallArt(year(2003), Unterfallart(10));
    table.checkByUnterfallArt(Unterfallart(57));
    table.getSupportedVeranlagungszeitraeume(Unterfallart(57));
    table.getUnterfallArten();
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"beginConstruct", "FormularTabelle()"},
      {"endConstruct", "FormularTabelle()"},
      // One lookup that calls another: the inner pair inside the outer.
      {"beginMethod", "findVordruckNameByJahrAndSortId"},
      {"beginMethod", "findByJahrAndSortId"},
      {"endMethod", "findByJahrAndSortId"},
      {"endMethod", "findVordruckNameByJahrAndSortId"},
      {"beginMethod", "findSortIdByJahrAndVordruckName"},
      {"endMethod", "findSortIdByJahrAndVordruckName"},
      {"beginMethod", "findByJahrAndUnterfallArt"},
      {"endMethod", "findByJahrAndUnterfallArt"},
      {"beginMethod", "checkByJahrAndUnterfallArt"},
      {"endMethod", "checkByJahrAndUnterfallArt"},
      {"beginMethod", "checkByJahrAndUnterfallArt"},
      {"endMethod", "checkByJahrAndUnterfallArt"},
      {"beginMethod", "checkByUnterfallArt()"},
      {"endMethod", "checkByUnterfallArt()"},
      {"beginMethod", "getSupportedVeranlagungszeitraeume()"},
      {"endMethod", "getSupportedVeranlagungszeitraeume()"},
      // getUnterfallArten logs nothing.
      {"beginDestruct", "FormularTabelle()"},
      {"endDestruct", "FormularTabelle()"},
  };
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(FormularTabelleLogging, NullLoggerLogsNothingAndTheTableStillWorks) {
  RecordingLogSink sink;
  sink.withhold(loggerName);
  sink.enableDebug(loggerName);
  const FormularTabelle table;
  EXPECT_EQ(table.findVordruckNameByJahrAndSortId(year(2002), 57001).str(), "USt1H");
  EXPECT_TRUE(sink.entries().empty());
}

}  // namespace
