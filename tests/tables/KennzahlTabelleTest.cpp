#include "tables/KennzahlTabelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/Jahre.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "tests/support/ExpectThrow.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::fillKennzahlMetaInformation;
using feldstamm::Kennzahl;
using feldstamm::KennzahlTabelle;
using feldstamm::t_kennzahl;
using feldstamm::t_kennzahl_daten;
using feldstamm::t_kennzahl_gruppe;
using feldstamm::t_kennzahl_index;
using feldstamm::t_kennzahl_jahr;
using feldstamm::test::RecordingLogSink;
using feldstamm::test::throwsWithMessage;
using kova::data::KennzahlMetaInformation;

const std::string loggerName = "vozevadi.kova.master.data.impl.KennzahlTabelle";

Veranlagungszeitraum year(int j) { return Veranlagungszeitraum(j, "YYYY"); }

std::string unsupported(const std::string& jahrText) { return "Jahr: " + jahrText + " wird nicht unterst\xFCtzt!"; }

template <std::size_t N>
void copyOf(char (&target)[N], const std::string& text) {
  ASSERT_LT(text.size(), N) << text;
  std::copy(text.begin(), text.end(), target);
}

// A record of a fixture: a Kennzahl field of the format "N" whose line index
// tells the records of one name apart.
t_kennzahl record(const std::string& name, std::int32_t zeilenindex = 1, std::int32_t maxLfNr = 1) {
  t_kennzahl k{};
  copyOf(k.name, name);
  k.zeilenindex = zeilenindex;
  copyOf(k.sachbereich, "1");
  copyOf(k.kennzahl, "1");
  k.format = 'N';
  copyOf(k.maxLaenge, "13");
  k.eingefKZ = ' ';
  copyOf(k.maxMZI, "1");
  k.maxLfNr = maxLfNr;
  return k;
}

// A data tree for tests that owns all its arrays: directory entry i is the
// year 2002 + i, with its groups in the order given.
class TestData {
 public:
  struct Group {
    std::int32_t lfdNr;                      // running number of the group
    std::vector<const t_kennzahl*> records;  // its pointer array, in this order
  };

  explicit TestData(std::vector<std::vector<Group>> yearsOfGroups) : defaults(std::move(yearsOfGroups)) {
    // Every container gets its final size before any pointer into it is taken.
    const std::size_t n = defaults.size();
    gruppen.resize(n);
    groupPointers.resize(n);
    years.resize(n);
    verzeichnis.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string jahrText = std::to_string(2002 + static_cast<int>(i));
      gruppen[i].resize(defaults[i].size());
      groupPointers[i].resize(defaults[i].size());
      for (std::size_t k = 0; k < defaults[i].size(); ++k) {
        t_kennzahl_gruppe& g = gruppen[i][k];
        const std::string number = std::to_string(defaults[i][k].lfdNr);
        copyOf(g.name, jahrText + "_" + std::string(5 - std::min<std::size_t>(number.size(), 5), '0') + number);
        g.lfdNr = defaults[i][k].lfdNr;
        g.anzahl = static_cast<std::int32_t>(defaults[i][k].records.size());
        g.kennzahlen = defaults[i][k].records.data();
        groupPointers[i][k] = &g;
      }
      copyOf(years[i].jahrText, jahrText);
      years[i].anzahl = static_cast<std::int32_t>(defaults[i].size());
      years[i].gruppen = groupPointers[i].data();
      copyOf(verzeichnis[i].jahrText, jahrText);
      verzeichnis[i].jahr = 2002 + static_cast<std::int32_t>(i);
      verzeichnis[i].jahrDaten = &years[i];
    }
    root = {static_cast<std::int32_t>(n), verzeichnis.data()};
  }
  TestData(const TestData&) = delete;
  TestData& operator=(const TestData&) = delete;

  t_kennzahl_daten& daten() { return root; }
  // The names of a group's pointer array, in its present order.
  std::vector<std::string> names(std::size_t yearIndex, std::size_t group) const {
    std::vector<std::string> result;
    for (const t_kennzahl* k : defaults[yearIndex][group].records) {
      result.emplace_back(k->name);
    }
    return result;
  }

 private:
  std::vector<std::vector<Group>> defaults;                    // per year its groups; owns the pointer arrays
  std::vector<std::vector<t_kennzahl_gruppe>> gruppen;         // per year its group records
  std::vector<std::vector<t_kennzahl_gruppe*>> groupPointers;  // per year the pointers to its groups
  std::vector<t_kennzahl_jahr> years;                          // the year records
  std::vector<t_kennzahl_index> verzeichnis;                   // the directory, one entry per year
  t_kennzahl_daten root{};                                     // the root over the directory
};

std::vector<std::int32_t> rowIndexes(const std::vector<Kennzahl>& kennzahlRecords) {
  std::vector<std::int32_t> result;
  for (const Kennzahl& k : kennzahlRecords) {
    result.push_back(k.getZeilenindex());
  }
  return result;
}

// --- the year check ---

// The years beside the data's, which the table does not support.
constexpr int yearBefore = feldstamm::daten::erstesJahr - 1;
constexpr int yearAfter = feldstamm::daten::letztesJahr + 1;
const std::string yearBeforeText = std::to_string(yearBefore);
const std::string yearAfterText = std::to_string(yearAfter);

TEST(KennzahlTabelleYear, SupportedYearTextsAndTheirPositions) {
  for (int i = 0; i < static_cast<int>(feldstamm::daten::anzahlJahre); ++i) {
    const std::string jahrText = std::to_string(feldstamm::daten::erstesJahr + i);
    EXPECT_EQ(KennzahlTabelle::getJahrIndex(jahrText.c_str()), i) << jahrText;
  }
  // The text is compared as a whole; the years beside the data's are not
  // supported.
  for (const char* jahrText :
       {yearBeforeText.c_str(), yearAfterText.c_str(), "", "02", "2002 ", " 2002", "02002", "2002\t", "zwei"}) {
    EXPECT_TRUE(
        throwsWithMessage<std::logic_error>([&] { KennzahlTabelle::getJahrIndex(jahrText); }, unsupported(jahrText)))
        << '"' << jahrText << '"';
  }
}

TEST(KennzahlTabelleYear, LookupInAnUnsupportedYearThrows) {
  const KennzahlTabelle table;
  const struct {
    Veranlagungszeitraum vz;
    const char* jahrText;
    // clang-format off
  } cases[] = {
      {year(yearBefore), yearBeforeText.c_str()},
      {year(yearAfter), yearAfterText.c_str()},
      {year(1999), "1999"},
      {year(9999), "9999"},
      {Veranlagungszeitraum(), "0"},  // the default period has the year 0
  };
  // clang-format on
  for (const auto& c : cases) {
    // Whatever the name and running number: the year is checked first.
    for (const std::uint32_t lfdNr : {0u, 1u, 2u}) {
      for (const char* name : {"09", "UNBEKANNT"}) {
        EXPECT_TRUE(throwsWithMessage<std::logic_error>(
            [&] { table.findAllByJahrFeldLfdNrVordruck(c.vz, lfdNr, name); }, unsupported(c.jahrText)))
            << c.jahrText << "/" << lfdNr << "/" << name;
      }
    }
    for (const char* name : {"09", "UNBEKANNT"}) {
      EXPECT_TRUE(throwsWithMessage<std::logic_error>([&] { table.findMaxLfNrByJahrFeld(c.vz, name); },
                                                      unsupported(c.jahrText)))
          << c.jahrText << "/" << name;
    }
  }
  // A two-digit year is widened to four digits first: 5 is 2005.
  EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(5), 1, "09").size(), 1u);
}

TEST(KennzahlTabelleYear, DataWithFewerYearsThrowsForTheMissingOnes) {
  const t_kennzahl nine = record("09");
  TestData testData({{{1, {&nine}}}});
  const KennzahlTabelle table(testData.daten());
  EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2002), 1, "09").size(), 1u);
  EXPECT_EQ(table.findMaxLfNrByJahrFeld(year(2002), "09"), 1);
  for (const int j : {2003, 2010, 2011}) {
    const std::string jahrText = std::to_string(j);
    EXPECT_TRUE(throwsWithMessage<std::logic_error>([&] { table.findAllByJahrFeldLfdNrVordruck(year(j), 1, "09"); },
                                                    unsupported(jahrText)))
        << j;
    EXPECT_TRUE(
        throwsWithMessage<std::logic_error>([&] { table.findMaxLfNrByJahrFeld(year(j), "09"); }, unsupported(jahrText)))
        << j;
  }
}

// --- lookups in the built-in data ---

class KennzahlTabelleBuiltIn : public ::testing::Test {
 protected:
  const KennzahlTabelle table;
};

TEST_F(KennzahlTabelleBuiltIn, Field09Of2002) {
  const std::vector<Kennzahl> found = table.findAllByJahrFeldLfdNrVordruck(year(2002), 1, "09");
  ASSERT_EQ(found.size(), 1u);
  const Kennzahl& k = found[0];
  EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), 2002);
  EXPECT_EQ(k.getFeldName(), "09");
  EXPECT_EQ(k.getKennzahl(), "9");
  EXPECT_EQ(k.getSachbereich(), "1");
  EXPECT_EQ(k.getFormat(), "C");
  EXPECT_TRUE(k.getHatFuehrende0());
  EXPECT_EQ(k.getMaxLaengeText(), "95");
  EXPECT_EQ(k.getMaxLaenge(), 95);
  EXPECT_EQ(k.getLfdNrVordruck(), 1u);
  EXPECT_EQ(k.getZeilenindex(), 1);
  EXPECT_EQ(k.getEingefKZ(), " ");
  EXPECT_EQ(k.getMaxMZI(), "1");
}

TEST_F(KennzahlTabelleBuiltIn, NamesMatchByteForByte) {
  const struct {
    KovaString name;
    std::size_t expected;
  } cases[] = {
      {"BERATER_ORT", 1},
      {"berater_ort", 0},
      {"Berater_Ort", 0},
      {"BERATER_OR", 0},
      {"BERATER_ORT_", 0},
      {" BERATER_ORT", 0},
      {"BERATER_ORT ", 0},
      {"EDS_TYP", 1},
      {"EDS_TYP_VERSION", 1},
      {"EDS_TYP_", 0},
      {"9", 0},
      {"", 0},
      {KovaString("09\0", 3), 0},  // an embedded NUL is part of the name
      {"MANDANT_BEARBEITER_KENNZEICHEN", 1},
      {"MANDANT_BEARBEITER_KENNZEICHENXX", 0},  // 32 characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2010), 1, c.name).size(), c.expected) << c.name;
  }
}

TEST_F(KennzahlTabelleBuiltIn, OnlyRunningNumberOneIsServed) {
  // Every built-in record has maxLfNr 1 and each year only its base group.
  const struct {
    std::uint32_t lfdNr;
    std::size_t expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {UINT32_MAX, 0}};
  for (const auto& c : cases) {
    for (const char* name : {"09", "BERATER_ORT", "39"}) {
      EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2006), c.lfdNr, name).size(), c.expected)
          << name << "/" << c.lfdNr;
    }
  }
}

// The bound of the base record, with names matched as the lookup of the
// records matches them.
TEST_F(KennzahlTabelleBuiltIn, MaxLfNrOfBuiltInFields) {
  const struct {
    KovaString name;
    std::int32_t expected;
  } cases[] = {
      {"09", 1},
      {"BERATER_ORT", 1},
      {"MANDANT_BEARBEITER_KENNZEICHEN", 1},
      {"berater_ort", 0},
      {"BERATER_OR", 0},
      {"9", 0},
      {"", 0},
      {KovaString("09\0", 3), 0},
      {"MANDANT_BEARBEITER_KENNZEICHENXX", 0},  // 32 characters
  };
  for (const int j : {2002, 2010}) {
    for (const auto& c : cases) {
      EXPECT_EQ(table.findMaxLfNrByJahrFeld(year(j), c.name), c.expected) << j << "/" << c.name;
    }
  }
}

// What the host record gets for some built-in fields, through the table and
// the fill function.
TEST_F(KennzahlTabelleBuiltIn, HostRecordsOfBuiltInFields) {
  const struct {
    int year;
    const char* name;
    const char* kennzahl;
    char format;
    bool hatFuehrende0;
    int maxLaenge;
  } cases[] = {
      {2002, "09", "9", 'C', true, 95},
      {2010, "39", "39", '%', false, 13},
      {2003, "38", "38", 'U', false, 13},
      {2004, "10", "10", 'J', false, 1},
      {2010, "47", "47", 'P', false, 13},
      {2005, "DATENLIEFERANT_STRASSE", "", 'C', true, 0},
      {2005, "DATENLIEFERANT_PLZ", "", 'O', true, 12},
      {2005, "BERATER_PLZ", "", 'O', true, 5},
      {2005, "UNTERNEHMER_POSTFACH_PLZ", "", 'O', true, 5},
      {2005, "BERATER_GROSSKUNDEN_PLZ", "", 'O', true, 5},
      {2008, "UNTERNEHMER_BEZEICHNUNG", "", 'C', true, 50},
      {2008, "BERATER_BEZEICHNUNG", "", 'C', true, 20},
      {2009, "EDS_TYP", "", 'U', false, 1},
      {2009, "SATZ_4_LFNR", "", 'N', false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.year));
    const std::vector<Kennzahl> found = table.findAllByJahrFeldLfdNrVordruck(year(c.year), 1, c.name);
    ASSERT_EQ(found.size(), 1u);
    KennzahlMetaInformation info;
    info.setEingefKZ(KOVA_EINGEF_KZ_S);
    fillKennzahlMetaInformation(found[0], info);
    EXPECT_EQ(info.getFeldName().str(), c.name);
    EXPECT_EQ(info.getVeranlagungszeitraum().getJahr(), c.year);
    EXPECT_EQ(info.getKennzahl().str(), c.kennzahl);
    EXPECT_EQ(info.getSachbereich().str(), *c.kennzahl ? "1" : "");
    EXPECT_EQ(info.getFormat().getCode(), c.format);
    EXPECT_EQ(info.getHatFuehrende0(), c.hatFuehrende0);
    EXPECT_EQ(info.getMaxLaenge(), c.maxLaenge);
    EXPECT_EQ(info.getZeilenindex(), 1u);
    EXPECT_EQ(info.getLfdNrVordruck(), 1u);
    EXPECT_EQ(info.getMaxMZI(), 1u);
    EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_LEER);  // the blank code
  }
}

// Two tables over data already in order only read it, so they may be built
// at the same time (under ThreadSanitizer a write would show as a race).
TEST(KennzahlTabelleConcurrent, ConstructionsOverOrderedDataOnlyRead) {
  std::size_t gefunden[2] = {};
  const auto buildAndFind = [](const char* name) {
    return KennzahlTabelle().findAllByJahrFeldLfdNrVordruck(year(2010), 1, name).size();
  };
  std::thread erster([&] { gefunden[0] = buildAndFind("09"); });
  std::thread second([&] { gefunden[1] = buildAndFind("21"); });
  erster.join();
  second.join();
  EXPECT_EQ(gefunden[0], 1u);
  EXPECT_EQ(gefunden[1], 1u);
}

// --- fixtures: long names, running numbers, order ---

TEST(KennzahlTabelleFixture, NamesOf32OrMoreCharactersFindNothing) {
  const std::string lang(31, 'K');
  const t_kennzahl longest = record(lang);
  const t_kennzahl shortOne = record("K");
  TestData testData({{{1, {&shortOne, &longest}}}});
  const KennzahlTabelle table(testData.daten());
  const struct {
    std::string name;
    std::size_t expected;
  } cases[] = {{lang, 1}, {lang + "K", 0}, {lang + "X", 0}, {std::string(40, 'K'), 0}, {"K", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2002), 1, c.name).size(), c.expected) << c.name.size();
  }
}

// The base group serves "09" and "10" up to number 3; the group of number 2
// has its own "09" and a name of its own, the group of number 3 its own "10".
// The line index tells the records apart: 1 base, 2 and 3 the groups.
TEST(KennzahlTabelleFixture, AGroupOfTheAskedNumberReplacesTheBaseRecord) {
  const t_kennzahl base09 = record("09", 1, 3);
  const t_kennzahl base10 = record("10", 1, 3);
  const t_kennzahl two09 = record("09", 2);
  const t_kennzahl two11 = record("11", 2);
  const t_kennzahl three10 = record("10", 3);
  TestData testData({{{1, {&base09, &base10}}, {2, {&two09, &two11}}, {3, {&three10}}}});
  const KennzahlTabelle table(testData.daten());
  const struct {
    const char* name;
    std::uint32_t lfdNr;
    std::vector<std::int32_t> rowIndexes;
    // clang-format off
  } cases[] = {
      {"09", 0, {}},  {"09", 1, {1}}, {"09", 2, {2}}, {"09", 3, {1}}, {"09", 4, {}},
      {"10", 1, {1}}, {"10", 2, {1}}, {"10", 3, {3}}, {"10", 4, {}},  {"11", 1, {}},
      {"11", 2, {2}}, {"11", 3, {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.lfdNr));
    const std::vector<Kennzahl> found = table.findAllByJahrFeldLfdNrVordruck(year(2002), c.lfdNr, c.name);
    EXPECT_EQ(rowIndexes(found), c.rowIndexes);
    for (const Kennzahl& k : found) {
      EXPECT_EQ(k.getLfdNrVordruck(), c.lfdNr);  // the number asked for, not the group's
      EXPECT_EQ(k.getFeldName(), c.name);
    }
  }
}

// Two groups of the asked number after the base group: the first replaces
// the base group's record, the second adds its own to it.
TEST(KennzahlTabelleFixture, AGroupOfTheAskedNumberReplacesTheBaseRecordOnceOnly) {
  const t_kennzahl basis = record("09", 1, 3);
  const t_kennzahl erste = record("09", 2);
  const t_kennzahl zweite = record("09", 3);
  TestData testdaten({{{1, {&basis}}, {2, {&erste}}, {2, {&zweite}}}});
  const KennzahlTabelle table(testdaten.daten());
  EXPECT_EQ(rowIndexes(table.findAllByJahrFeldLfdNrVordruck(year(2002), 2, "09")), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(rowIndexes(table.findAllByJahrFeldLfdNrVordruck(year(2002), 3, "09")), (std::vector<std::int32_t>{1}));
}

// The bound comes from the base group alone, wherever it stands in the
// year's list: in 2002 the base group serves "09" up to 3 and "10" up to 2,
// the group of number 2 has "11" of its own; in 2003 the base group follows
// the group of number 2 and serves "09" up to 5.
TEST(KennzahlTabelleFixture, MaxLfNrIsTheBaseRecordsBound) {
  const t_kennzahl base09 = record("09", 1, 3);
  const t_kennzahl base10 = record("10", 1, 2);
  const t_kennzahl two09 = record("09", 2, 7);
  const t_kennzahl two11 = record("11", 2, 7);
  const t_kennzahl base09Later = record("09", 1, 5);
  TestData testData({{{1, {&base09, &base10}}, {2, {&two09, &two11}}}, {{2, {&two09}}, {1, {&base09Later}}}});
  const KennzahlTabelle table(testData.daten());
  const struct {
    int year;
    const char* name;
    std::int32_t expected;
    // clang-format off
  } cases[] = {
      {2002, "09", 3}, {2002, "10", 2}, {2002, "11", 0}, {2002, "12", 0},
      {2003, "09", 5}, {2003, "10", 0}, {2003, "11", 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + c.name);
    const std::int32_t bis = table.findMaxLfNrByJahrFeld(year(c.year), c.name);
    EXPECT_EQ(bis, c.expected);
    if (bis > 0) {
      // The records' lookup agrees: the bound is served, the number after it is not.
      const auto number = static_cast<std::uint32_t>(bis);
      EXPECT_FALSE(table.findAllByJahrFeldLfdNrVordruck(year(c.year), number, c.name).empty());
      EXPECT_TRUE(table.findAllByJahrFeldLfdNrVordruck(year(c.year), number + 1, c.name).empty());
    }
  }
}

TEST(KennzahlTabelleFixture, GroupsOutOfOrderAreSortedByUnsignedBytes) {
  const t_kennzahl records[] = {record("ZZ"),
                                record("\xFC"
                                       "BER"),
                                record("09"),
                                record("EDS_TYP_VERSION"),
                                record("EDS_TYP"),
                                record("A")};
  const std::vector<const t_kennzahl*> shuffled = {&records[0], &records[1], &records[2],
                                                   &records[3], &records[4], &records[5]};
  const std::vector<const t_kennzahl*> umgekehrt(shuffled.rbegin(), shuffled.rend());
  // Every group of every year: the base group of 2002, both groups of 2003.
  TestData testData({{{1, shuffled}}, {{1, umgekehrt}, {2, shuffled}}});
  const KennzahlTabelle table(testData.daten());

  // The last name is built in two parts only to end the hex escape before "BER".
  const std::vector<std::string> ordered = {"09", "A", "EDS_TYP", "EDS_TYP_VERSION", "ZZ", std::string("\xFC") + "BER"};
  EXPECT_EQ(testData.names(0, 0), ordered);
  EXPECT_EQ(testData.names(1, 0), ordered);
  EXPECT_EQ(testData.names(1, 1), ordered);
  for (const std::string& name : ordered) {
    EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2002), 1, name).size(), 1u) << name;
    EXPECT_EQ(table.findMaxLfNrByJahrFeld(year(2003), name), 1) << name;
  }
}

// Name fields need not be NUL-filled: what follows the NUL takes no part,
// neither in the order nor in the search.
TEST(KennzahlTabelleFixture, BytesAfterTheNulOfANameTakeNoPart) {
  auto withRest = [](const std::string& name, const std::string& rest) {
    t_kennzahl k = record(name);
    std::copy(rest.begin(), rest.end(), k.name + name.size() + 1);
    return k;
  };
  const t_kennzahl records[] = {withRest("AB", "ZZZ"), withRest("ABC", "\x01"), withRest("AC", ""),
                                withRest("A", "\xFF\xFF")};
  const std::vector<const t_kennzahl*> ordered = {&records[3], &records[0], &records[1], &records[2]};
  const std::vector<const t_kennzahl*> umgekehrt(ordered.rbegin(), ordered.rend());
  TestData testData({{{1, ordered}}, {{1, umgekehrt}}});
  const KennzahlTabelle table(testData.daten());
  const std::vector<std::string> expected = {"A", "AB", "ABC", "AC"};
  EXPECT_EQ(testData.names(0, 0), expected);
  EXPECT_EQ(testData.names(1, 0), expected);
  for (const int j : {2002, 2003}) {
    for (const std::string& name : expected) {
      EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(j), 1, name).size(), 1u) << name;
    }
    for (const std::string name : {"ABZ", "AB\xFF", "ABCD", "B", ""}) {
      EXPECT_TRUE(table.findAllByJahrFeldLfdNrVordruck(year(j), 1, name).empty()) << name;
    }
  }
}

TEST(KennzahlTabelleFixture, AGroupInOrderIsLeftAsItIs) {
  // Declared against the name order, so that the records' addresses descend
  // while their names ascend; "\xFC" sorts last as an unsigned byte.
  const t_kennzahl records[] = {record("\xFC"), record("Z"), record("EDS_TYP_VERSION"), record("EDS_TYP"),
                                record("09")};
  const std::vector<const t_kennzahl*> ordered = {&records[4], &records[3], &records[2], &records[1], &records[0]};
  TestData testData({{{1, ordered}}});
  const KennzahlTabelle table(testData.daten());
  const std::vector<std::string> expected = {"09", "EDS_TYP", "EDS_TYP_VERSION", "Z", "\xFC"};
  EXPECT_EQ(testData.names(0, 0), expected);
  EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2002), 1, "\xFC").size(), 1u);
}

// --- logging ---

TEST(KennzahlTabelleLog, ConstructionLookupsAndDestruction) {
  RecordingLogSink sink;
  sink.enableDebug(loggerName);
  {
    const KennzahlTabelle table;
    table.findAllByJahrFeldLfdNrVordruck(year(2010), 1, "09");
    table.findAllByJahrFeldLfdNrVordruck(year(2010), 1, "UNBEKANNT");
    EXPECT_THROW(table.findAllByJahrFeldLfdNrVordruck(year(yearAfter), 1, "09"), std::logic_error);
    table.findMaxLfNrByJahrFeld(year(2010), "09");
    EXPECT_THROW(table.findMaxLfNrByJahrFeld(year(yearAfter), "09"), std::logic_error);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"beginConstruct", "KennzahlTabelle()"},
      {"endConstruct", "KennzahlTabelle()"},
      {"beginMethod", "findAllByJahrFeldLfdNrVordruck"},
      {"endMethod", "findAllByJahrFeldLfdNrVordruck"},
      {"beginMethod", "findAllByJahrFeldLfdNrVordruck"},
      {"endMethod", "findAllByJahrFeldLfdNrVordruck"},
      {"beginMethod", "findAllByJahrFeldLfdNrVordruck"},  // the throw: no end
      {"beginMethod", "findMaxLfNrByJahrFeld"},
      {"endMethod", "findMaxLfNrByJahrFeld"},
      {"beginMethod", "findMaxLfNrByJahrFeld"},  // the throw: no end
      {"beginDestruct", "KennzahlTabelle()"},
      {"endDestruct", "KennzahlTabelle()"},
  };
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(KennzahlTabelleLog, WithoutLoggerNothingIsAskedOrLogged) {
  RecordingLogSink sink;
  sink.withhold(loggerName);
  sink.enableDebug(loggerName);
  sink.recordQuestions(true);
  {
    const KennzahlTabelle table;
    EXPECT_EQ(table.findAllByJahrFeldLfdNrVordruck(year(2010), 1, "09").size(), 1u);
    EXPECT_EQ(table.findMaxLfNrByJahrFeld(year(2010), "09"), 1);
  }
  EXPECT_TRUE(sink.entries().empty());
}

// --- records into Kennzahl values ---

TEST(KennzahlTabelleCreate, EveryFieldOfTheRecordUpToItsNul) {
  const KennzahlTabelle table;
  t_kennzahl k{};
  copyOf(k.name, "FELD");
  k.zeilenindex = 7;
  copyOf(k.sachbereich, "123");
  copyOf(k.untersachbereich, "UNTERS");
  // A field filled to its last byte, without NUL: read up to its end only.
  std::copy_n("1234", 4, k.kennzahl);
  k.format = 'P';
  k.hatFuehrende0 = 1;
  copyOf(k.sonderDruck, "SONDERDRUC");
  copyOf(k.maxLaenge, "12");
  k.eingefKZ = 'p';
  copyOf(k.maxMZI, "3");
  k.maxLfNr = 5;

  const Kennzahl result = table.createKennzahl(k, year(2004), 9);
  EXPECT_FALSE(result.hatKeineDaten());
  EXPECT_EQ(result.getVeranlagungszeitraum().getJahr(), 2004);
  EXPECT_EQ(result.getFeldName(), "FELD");
  EXPECT_EQ(result.getLfdNrVordruck(), 9u);
  EXPECT_EQ(result.getZeilenindex(), 7);
  EXPECT_EQ(result.getSachbereich(), "123");
  EXPECT_EQ(result.getUntersachbereich(), "UNTERS");
  EXPECT_EQ(result.getKennzahl(), "1234");
  EXPECT_EQ(result.getFormat(), "P");
  EXPECT_TRUE(result.getHatFuehrende0());
  EXPECT_EQ(result.getSonderDruck(), "SONDERDRUC");
  EXPECT_EQ(result.getMaxLaengeText(), "12");
  EXPECT_EQ(result.getEingefKZ(), "P");
  EXPECT_EQ(result.getMaxMZI(), "3");
}

TEST(KennzahlTabelleCreate, FlagFormatAndInsertedCode) {
  const KennzahlTabelle table;
  const struct {
    std::int32_t hatFuehrende0;
    char format;
    char eingefKZ;
    bool expectedFlag;
    std::string expectedFormat;
    std::string expectedEingefKZ;
    // clang-format off
  } cases[] = {
      {1, 'C', ' ', true, "C", " "},
      {0, 'O', 'P', false, "O", "P"},
      {2, '%', 'j', false, "%", "J"},
      {-1, 'N', 'e', false, "N", "E"},
      {1, '\0', '\0', true, "", ""},       // the NUL character gives the empty text
      {1, 'n', '\xFC', true, "n", "\xDC"},  // only the inserted code is upper-cased, as Windows-1252
  };
  // clang-format on
  for (const auto& c : cases) {
    t_kennzahl k = record("09");
    k.hatFuehrende0 = c.hatFuehrende0;
    k.format = c.format;
    k.eingefKZ = c.eingefKZ;
    const Kennzahl result = table.createKennzahl(k, year(2010), 1);
    EXPECT_EQ(result.getHatFuehrende0(), c.expectedFlag) << c.hatFuehrende0;
    EXPECT_EQ(result.getFormat(), c.expectedFormat) << static_cast<int>(c.format);
    EXPECT_EQ(result.getEingefKZ(), c.expectedEingefKZ) << static_cast<int>(c.eingefKZ);
  }
}

// --- the host record ---

// A host record whose every value differs from what the tests fill in.
KennzahlMetaInformation preset(kova_eingef_kennzahl_t eingefKZ) {
  KennzahlMetaInformation info;
  info.setFeldName("ALT");
  info.setVeranlagungszeitraum(year(2002));
  info.setSonderDruck("ALT");
  info.setSachbereich("ALT");
  info.setUntersachbereich("ALT");
  info.setKennzahl("ALT");
  info.setZeilenindex(99);
  info.setHatFuehrende0(false);
  info.setLfdNrVordruck(99);
  info.setMaxLaenge(99);
  info.setMaxMZI(99);
  info.setEingefKZ(eingefKZ);
  info.setFormat(FeldFormat('C'));
  return info;
}

Kennzahl withCode(const std::string& eingefKZ) {
  return Kennzahl(year(2007), "FELD", 7, 4, "SB", "USB", "KZ", "N", true, "SD", " 42x", eingefKZ, "12");
}

TEST(KennzahlTabelleFill, EveryValueReachesItsField) {
  KennzahlMetaInformation info = preset(KOVA_EINGEF_KZ_S);
  fillKennzahlMetaInformation(withCode("E"), info);
  EXPECT_EQ(info.getFeldName().str(), "FELD");
  EXPECT_EQ(info.getVeranlagungszeitraum().getJahr(), 2007);
  EXPECT_EQ(info.getSonderDruck().str(), "SD");
  EXPECT_EQ(info.getSachbereich().str(), "SB");
  EXPECT_EQ(info.getUntersachbereich().str(), "USB");
  EXPECT_EQ(info.getKennzahl().str(), "KZ");
  EXPECT_EQ(info.getZeilenindex(), 4u);
  EXPECT_TRUE(info.getHatFuehrende0());
  EXPECT_EQ(info.getLfdNrVordruck(), 7u);
  EXPECT_EQ(info.getMaxLaenge(), 42);
  EXPECT_EQ(info.getMaxMZI(), 12u);
  EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_E);
  EXPECT_EQ(info.getFormat().getCode(), 'N');
}

TEST(KennzahlTabelleFill, InsertedCodeByItsFirstCharacter) {
  const struct {
    const char* eingefKZ;
    kova_eingef_kennzahl_t before;
    kova_eingef_kennzahl_t expected;
  } cases[] = {
      {" ", KOVA_EINGEF_KZ_S, KOVA_EINGEF_KZ_LEER},
      {"P", KOVA_EINGEF_KZ_LEER, KOVA_EINGEF_KZ_P},
      {"J", KOVA_EINGEF_KZ_LEER, KOVA_EINGEF_KZ_J},
      {"E", KOVA_EINGEF_KZ_LEER, KOVA_EINGEF_KZ_E},
      {"S", KOVA_EINGEF_KZ_LEER, KOVA_EINGEF_KZ_S},
      {"PX", KOVA_EINGEF_KZ_LEER, KOVA_EINGEF_KZ_P},
      // Outside the mapping: the record keeps its earlier code.
      {"X", KOVA_EINGEF_KZ_J, KOVA_EINGEF_KZ_J},
      {"p", KOVA_EINGEF_KZ_E, KOVA_EINGEF_KZ_E},
      {"0", KOVA_EINGEF_KZ_P, KOVA_EINGEF_KZ_P},
      {"", KOVA_EINGEF_KZ_S, KOVA_EINGEF_KZ_S},
  };
  for (const auto& c : cases) {
    KennzahlMetaInformation info = preset(c.before);
    fillKennzahlMetaInformation(withCode(c.eingefKZ), info);
    EXPECT_EQ(info.getEingefKZ(), c.expected) << '"' << c.eingefKZ << '"';
    // The other setters are called all the same.
    EXPECT_EQ(info.getFeldName().str(), "FELD") << '"' << c.eingefKZ << '"';
    EXPECT_EQ(info.getMaxMZI(), 12u) << '"' << c.eingefKZ << '"';
    EXPECT_EQ(info.getFormat().getCode(), 'N') << '"' << c.eingefKZ << '"';
  }
}

// The host's record takes the code as its number: blank 0, P 1, J 2, E 3,
// S 4, whatever the enumerators are called.
TEST(KennzahlTabelleFill, InsertedCodeReachesTheHostAsItsNumber) {
  const struct {
    const char* eingefKZ;
    int nummer;
  } cases[] = {{" ", 0}, {"P", 1}, {"J", 2}, {"E", 3}, {"S", 4}};
  for (const auto& c : cases) {
    KennzahlMetaInformation info = preset(static_cast<kova_eingef_kennzahl_t>(c.nummer == 4 ? 0 : 4));
    fillKennzahlMetaInformation(withCode(c.eingefKZ), info);
    EXPECT_EQ(static_cast<int>(info.getEingefKZ()), c.nummer) << '"' << c.eingefKZ << '"';
  }
}

TEST(KennzahlTabelleFill, FormatCodeAndNumbers) {
  const struct {
    std::string format;
    std::int32_t zeilenindex;
    std::string maxMZI;
    char expectedCode;
    unsigned long expectedZeilenindex;
    unsigned int expectedMaxMZI;
    // clang-format off
  } cases[] = {
      {"%", 1, "1", '%', 1, 1},
      {"NX", 2, "007", 'N', 2, 7},
      {"", 3, "abc", '\0', 3, 0},             // no format: the NUL code; no number: 0
      {"C", -1, "-1", 'C', ULONG_MAX, UINT_MAX},  // negative values wrap
      {"C", 1, " 5", 'C', 1, 0},              // the host reads only exact number texts
  };
  // clang-format on
  for (const auto& c : cases) {
    KennzahlMetaInformation info = preset(KOVA_EINGEF_KZ_LEER);
    info.setFormat(FeldFormat('Z'));
    fillKennzahlMetaInformation(
        Kennzahl(year(2010), "39", 1, c.zeilenindex, "1", "", "39", c.format, false, "", "13", " ", c.maxMZI), info);
    EXPECT_EQ(info.getFormat().getCode(), c.expectedCode) << c.format;
    EXPECT_EQ(info.getZeilenindex(), c.expectedZeilenindex) << c.zeilenindex;
    EXPECT_EQ(info.getMaxMZI(), c.expectedMaxMZI) << c.maxMZI;
  }
}

}  // namespace
