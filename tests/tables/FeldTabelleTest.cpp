/*
 * Checks the Feld record, the three lookups of FeldTabelle, its logging and the index it fills. A
 * default table works on the built-in data and the global feldIndex; the own-data tests pass a
 * data set and a FeldIndex of their own, and so can start from an empty index. Index contents are
 * compared as images of the entry pointers, so that identity and list order count and not only the
 * texts. Where a test has a log sink, it installs it before the table is built, so that the
 * construction is seen too.
 */
#include "tables/FeldTabelle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory_resource>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ExpectedFields.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/RecordingLogSink.h"
#include "tests/support/StartGate.h"

namespace {

using feldstamm::Feld;
using feldstamm::FeldIndex;
using feldstamm::FeldJahrKey;
using feldstamm::FeldSortIdListe;
using feldstamm::FeldTabelle;
using feldstamm::t_feld;
using feldstamm::t_feld_daten;
namespace fields = feldstamm::test::fields;
using feldstamm::t_feld_jahr;
using feldstamm::test::FailingAllocation;
using feldstamm::test::LogEntry;
using feldstamm::test::RecordingLogSink;

const std::string loggerName = "vozevadi.kova.master.data.impl.FeldTabelle";

using Pairs = std::vector<std::pair<std::string, std::int32_t>>;
// Year -> field id -> the index's pointers, in list order.
using Snapshot = std::map<int, std::map<std::string, std::vector<const t_feld*>>>;

Veranlagungszeitraum year(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// The years beside the data's, which no list holds.
constexpr int yearBefore = feldstamm::daten::erstesJahr - 1;
constexpr int yearAfter = feldstamm::daten::letztesJahr + 1;

// The entries of all years' complete lists, as the forms' history tells them
// (1420 for 2002 to 2010).
std::size_t expectedEntries() {
  // An id on both forms counts twice, as the index holds one pointer for each form: 2002 adds 60 +
  // 94 = 154.
  std::size_t count = 0;
  for (const auto& [j, lists] : fields::expectedLists()) {
    count += lists.ust1h.size() + lists.ust1a.size();
  }
  return count;
}

// Apart from year and sort id the arguments are fixed, so that results can differ only by these
// two.
kova::common::Formular formularWith(int j, unsigned long sortId) {
  return kova::common::Formular(year(j), Unterfallart(57), "USt1H", sortId, 1UL, 0UL);
}

// The set drops duplicates and orders the ids by KovaString's own order, so the order of `texte`
// is lost.
std::set<KovaString> idList(const std::vector<std::string>& texte) {
  std::set<KovaString> result;
  for (const auto& t : texte) {
    result.insert(KovaString(t));
  }
  return result;
}

// A template, so that it also takes the list of a lookup that was given an allocator. It keeps the
// list's order, so a comparison with expected pairs checks the order too.
template <typename List = FeldSortIdListe>
Pairs asPairs(const List& liste) {
  Pairs result;
  for (const auto& [id, sortId] : liste) {
    result.emplace_back(id.str(), sortId);
  }
  return result;
}

// Drops order and duplicates. A test that must notice an id returned twice has to compare the
// sizes as well, as FieldIdsOfAForm does.
std::set<std::string> asSet(const std::vector<KovaString>& texte) {
  std::set<std::string> result;
  for (const auto& t : texte) {
    result.insert(t.str());
  }
  return result;
}

// Copies the pointers, not the fields they lead to, so two images are equal only if they name the
// very same t_feld objects.
Snapshot snapshot(const FeldIndex& index) {
  Snapshot result;
  for (const auto& [j, felder] : index) {
    // Makes the year's entry even if the year has no fields, so an empty year or an empty list in
    // the index still shows in a comparison.
    auto& yearImage = result[j];
    for (const auto& [id, liste] : felder) {
      yearImage[id.str()].assign(liste.begin(), liste.end());
    }
  }
  return result;
}

std::size_t pointerCount(const FeldIndex& index) {
  std::size_t count = 0;
  for (const auto& [j, felder] : index) {
    for (const auto& [id, liste] : felder) {
      count += liste.size();
    }
  }
  return count;
}

// Feldkennung need not end in a NUL: an id that fills the whole array is cut off by the array's
// size. "09" gives length 2.
std::string idOf(const t_feld* field) {
  std::size_t length = 0;
  while (length < sizeof field->Feldkennung && field->Feldkennung[length] != '\0') {
    ++length;
  }
  return std::string(field->Feldkennung, length);
}

// What the index must hold for some data: each year's complete list grouped
// by field id, keeping the list's order.
Snapshot expectedSnapshot(const t_feld_daten& daten) {
  Snapshot result;
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& j = daten.jahre[i];
    // Creates the year before its fields are read, as snapshot() does, so that both treat a year
    // without fields alike.
    auto& yearImage = result[j.jahr];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      yearImage[idOf(j.felder[k])].push_back(j.felder[k]);
    }
  }
  return result;
}

// A small data set of two forms in two years: 2020 has 09 and K1 on both forms
// and 35 on the second only; 2021 keeps 09 on the first and 35 on the second.
const t_feld h09{57001, "09"};
const t_feld hK1{57001, "K1"};
const t_feld a09{58001, "09"};
const t_feld a35{58001, "35"};
const t_feld aK1{58001, "K1"};
// The entries of sort id 57001 come first, then those of 58001, each part ordered by id. The
// forms' own lists below point into the same array: USt1A starts at list2020 + 2, which is a09,
// and takes 3 entries.
const t_feld* const list2020[] = {&h09, &hK1, &a09, &a35, &aK1};
const t_feld* const list2021[] = {&h09, &a35};
const t_feld_jahr sampleYears[] = {
    {"2020", 2020, 2, 0, 5, list2020, {{"USt1A", 3, list2020 + 2}, {"USt1H", 2, list2020}}},
    {"2021", 2021, 2, 5, 2, list2021, {{"USt1A", 1, list2021 + 1}, {"USt1H", 1, list2021}}},
};
const t_feld_daten sampleData{2, sampleYears};

// Where an id is on both forms, its list has the 57001 entry first, the order of list2020. The
// year 2021 has no K1 at all, not an empty list for it.
const Snapshot sampleSnapshot = {
    {2020, {{"09", {&h09, &a09}}, {"35", {&a35}}, {"K1", {&hK1, &aK1}}}},
    {2021, {{"09", {&h09}}, {"35", {&a35}}}},
};

// --- Feld ---

TEST(Feld, DefaultHoldsNoDataAndValuesDo) {
  const Feld blank;
  EXPECT_TRUE(blank.hatKeineDaten());
  EXPECT_TRUE(blank.getJahr().empty());
  EXPECT_TRUE(blank.getFeldkennung().empty());
  EXPECT_EQ(blank.getVordruckSortId(), 0);
  EXPECT_EQ(blank.getReserviert(), 0);

  Feld field("2010", "BERATER_PLZ");
  EXPECT_FALSE(field.hatKeineDaten());
  EXPECT_EQ(field.getJahr().str(), "2010");
  EXPECT_EQ(field.getFeldkennung().str(), "BERATER_PLZ");
  field.setVordruckSortId(58001);
  EXPECT_EQ(field.getVordruckSortId(), 58001);
}

TEST(Feld, CopyAndAssignmentTakeEverything) {
  Feld source("2005", "35");
  source.setVordruckSortId(58001);
  // The sort id was set after construction, so a copy made from year and id alone would lose it.
  const Feld copy(source);
  EXPECT_FALSE(copy.hatKeineDaten());
  EXPECT_EQ(copy.getJahr().str(), "2005");
  EXPECT_EQ(copy.getFeldkennung().str(), "35");
  EXPECT_EQ(copy.getVordruckSortId(), 58001);

  // Assigning an empty record makes the target an empty record again.
  Feld target("2010", "09");
  target.setVordruckSortId(57001);
  target = Feld();
  EXPECT_TRUE(target.hatKeineDaten());
  EXPECT_TRUE(target.getJahr().empty());
  EXPECT_TRUE(target.getFeldkennung().empty());
  EXPECT_EQ(target.getVordruckSortId(), 0);

  // The target was just emptied, so the assignment must also make it a record with data again,
  // besides filling in the texts.
  target = source;
  EXPECT_FALSE(target.hatKeineDaten());
  EXPECT_EQ(target.getFeldkennung().str(), "35");
  EXPECT_EQ(target.getVordruckSortId(), 58001);
}

TEST(Feld, KeyIsYearTextAndFieldId) {
  Feld field("2010", "09");
  field.setVordruckSortId(57001);
  const FeldJahrKey key = field.getKey();
  EXPECT_EQ(key.getJahr().str(), "2010");
  EXPECT_EQ(key.getFeldkennung().str(), "09");
  // Asked before hashCode() is called, so it shows the state in which getKey() leaves the key.
  EXPECT_FALSE(key.isHashCodeSet());
  // Pins the exact value: a changed hash calculation shows here even if equal keys still have
  // equal hashes.
  EXPECT_EQ(key.hashCode(), 4263642068u);
  // The form plays no part: the same field of the other form has the same key.
  Feld otherForm("2010", "09");
  otherForm.setVordruckSortId(58001);
  EXPECT_TRUE(otherForm.getKey() == key);
  EXPECT_FALSE(Feld("2009", "09").getKey() == key);
}

// --- FeldTabelle over the built-in data ---

class FeldTabelleTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so each one constructs and destroys a table of
  // its own, while the global index stays the same.
  FeldTabelle table;
};

TEST_F(FeldTabelleTest, FormsOfFieldIds) {
  const struct {
    int year;
    std::vector<std::string> idList;
    Pairs expected;
  } testCases[] = {
      {2010, {"09"}, {{"09", 57001}, {"09", 58001}}},
      {2010, {"35"}, {{"35", 58001}}},
      {2010, {"38"}, {{"38", 57001}}},
      {2010, {"BERATER_PLZ"}, {{"BERATER_PLZ", 57001}, {"BERATER_PLZ", 58001}}},
      {2004, {"54"}, {{"54", 58001}}},
      {2005, {"54"}, {}},
      {2009, {"21"}, {}},
      {2010, {"21"}, {{"21", 58001}}},
      // The set orders its ids, whatever the order they were given in.
      {2010, {"10", "09"}, {{"09", 57001}, {"09", 58001}, {"10", 57001}, {"10", 58001}}},
      {2010, {"XX", "38", "35"}, {{"35", 58001}, {"38", 57001}}},
      {yearBefore, {"09", "BERATER_PLZ"}, {}},
      {yearAfter, {"09", "BERATER_PLZ"}, {}},
      {2010, {}, {}},
      // Matched byte for byte: no case folding, no trimming, no padding.
      {2010, {"berater_plz", "Berater_Plz"}, {}},
      {2010, {"9", " 09", "09 ", ""}, {}},
  };
  for (const auto& testCase : testCases) {
    SCOPED_TRACE(std::to_string(testCase.year) + " " + ::testing::PrintToString(testCase.idList));
    // Has to live as long as `referenzen` below, which only refers to these strings.
    const std::set<KovaString> ids = idList(testCase.idList);
    EXPECT_EQ(asPairs(table.findVordruckSortIdByFeldkennung(year(testCase.year), ids)), testCase.expected);
    // The same from a set of references to the ids, into a list that keeps
    // its nodes in a buffer of the caller.
    std::array<std::byte, 512> puffer;
    // Declared after the buffer it hands out, so it goes first. If 512 bytes do not suffice, it
    // falls back to the default memory resource, so the size does not limit the test cases.
    std::pmr::monotonic_buffer_resource speicher(puffer.data(), puffer.size());
    // std::less<KovaString> compares the strings behind the references, so this set has the same
    // order as `ids` and the same result is expected.
    std::set<std::reference_wrapper<const KovaString>, std::less<KovaString>> referenzen(ids.begin(), ids.end());
    // The returned list is a temporary with its nodes in `speicher`; asPairs() copies it into
    // ordinary strings before both are gone.
    EXPECT_EQ(
        asPairs(table.findVordruckSortIdByFeldkennung(
            year(testCase.year), referenzen, std::pmr::polymorphic_allocator<FeldSortIdListe::value_type>(&speicher))),
        testCase.expected);
  }
  // A default period has the year 0.
  EXPECT_TRUE(table.findVordruckSortIdByFeldkennung(Veranlagungszeitraum(), idList({"09"})).empty());
}

TEST_F(FeldTabelleTest, FieldIdsOfAForm) {
  const t_feld_daten& daten = *feldstamm::getFeldDaten();
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& j = daten.jahre[i];
    for (const auto& vordruck : j.vordrucke) {
      SCOPED_TRACE(std::to_string(j.jahr) + " " + vordruck.name);
      // The form's sort id is read from its first field, so each form of the data must have at
      // least one.
      const unsigned long sortId = vordruck.felder[0]->sortId;
      const auto gefunden = table.findFelderByJahrAndVordruckIndex(year(j.jahr), formularWith(j.jahr, sortId));
      std::set<std::string> expected;
      for (std::int32_t k = 0; k < vordruck.anzahlFelder; ++k) {
        expected.insert(idOf(vordruck.felder[k]));
      }
      // Compared apart from the contents, since asSet() would hide an id that was returned twice.
      EXPECT_EQ(gefunden.size(), expected.size()) << "an id twice";
      EXPECT_EQ(asSet(gefunden), expected);
    }
  }
  // The loop above takes its expected ids from the same data the table reads, so a gap in that
  // data would go unnoticed there. These fixed counts would show it.
  EXPECT_EQ(table.findFelderByJahrAndVordruckIndex(year(2002), formularWith(2002, 57001)).size(), 60u);
  EXPECT_EQ(table.findFelderByJahrAndVordruckIndex(year(2002), formularWith(2002, 58001)).size(), 94u);

  // Only the form's sort id counts, not its period or name.
  EXPECT_EQ(table.findFelderByJahrAndVordruckIndex(year(2010), formularWith(2002, 58001)).size(), 102u);
  // Sort ids right beside the real ones (57000, 58002), others that belong to no form, and years
  // beside the data: each must give an empty result, not the nearest form or year.
  const struct {
    int year;
    unsigned long sortId;
  } blank[] = {{2002, 0}, {2002, 57000}, {2002, 58002}, {2010, 12345}, {yearBefore, 57001}, {yearAfter, 58001}};
  for (const auto& testCase : blank) {
    EXPECT_TRUE(
        table.findFelderByJahrAndVordruckIndex(year(testCase.year), formularWith(2010, testCase.sortId)).empty())
        << testCase.year << " " << testCase.sortId;
  }
}

TEST_F(FeldTabelleTest, FieldsOfPairs) {
  // year, pairs, expected (field id, sort id) by key; all keys carry the year.
  const struct {
    int year;
    FeldSortIdListe pairs;
    std::map<std::string, std::int32_t> expected;
  } testCases[] = {
      // One key per field id: the later pair wins.
      {2010, {{"09", 57001}, {"09", 58001}}, {{"09", 58001}}},
      {2010, {{"09", 58001}, {"09", 57001}}, {{"09", 57001}}},
      {2010, {{"35", 57001}}, {}},
      {2010, {{"35", 58001}, {"38", 57001}, {"38", 58001}}, {{"35", 58001}, {"38", 57001}}},
      {2010, {{"BERATER_PLZ", 57001}, {"berater_plz", 57001}, {"NEU", 58001}}, {{"BERATER_PLZ", 57001}}},
      {2005, {{"54", 58001}, {"52", 58001}}, {{"52", 58001}}},
      {2010, {{"09", 0}, {"09", -57001}}, {}},
      {yearAfter, {{"09", 57001}}, {}},
      {2010, {}, {}},
  };
  // A pair without a matching entry drops out silently. In 2010 the id 35 is on form 58001 only,
  // so {"35", 57001} gives nothing, while {"35", 58001} gives one field.
  for (const auto& testCase : testCases) {
    SCOPED_TRACE(std::to_string(testCase.year) + " " + ::testing::PrintToString(asPairs(testCase.pairs)));
    const auto gefunden = table.findFelderByJahrAndFeldkennungen(year(testCase.year), testCase.pairs);
    std::map<std::string, std::int32_t> outcome;
    for (const auto& [key, field] : gefunden) {
      EXPECT_FALSE(field.hatKeineDaten());
      EXPECT_EQ(field.getJahr().str(), std::to_string(testCase.year));
      // The key under which a field is filed must be the one the field itself gives, or a later
      // search by key would miss it.
      EXPECT_TRUE(key == field.getKey());
      outcome[field.getFeldkennung().str()] = field.getVordruckSortId();
    }
    // `outcome` is keyed by field id, so two results with the same id would leave it smaller than
    // `gefunden`.
    EXPECT_EQ(gefunden.size(), outcome.size());
    EXPECT_EQ(outcome, testCase.expected);
  }
  const auto eins = table.findFelderByJahrAndFeldkennungen(year(2010), {{"09", 57001}, {"09", 58001}});
  ASSERT_EQ(eins.size(), 1u);
  // Searches with a key built from the two texts, as a caller would, not with one taken from the
  // result.
  const auto found = eins.find(FeldJahrKey("2010", "09"));
  ASSERT_NE(found, eins.end());
  EXPECT_EQ(found->second.getVordruckSortId(), 58001);
}

TEST_F(FeldTabelleTest, IndexHoldsEachYearsCompleteListOnce) {
  // The fixture's table has been constructed by now, so the global index is filled.
  EXPECT_EQ(snapshot(feldstamm::feldIndex), expectedSnapshot(*feldstamm::getFeldDaten()));
  // The snapshot is compared with the table's own source data, this count with the forms' history,
  // which is independent of it.
  EXPECT_EQ(pointerCount(feldstamm::feldIndex), expectedEntries());

  // Each year: one entry per field id of either form (59 ids are on both:
  // 95 in 2002, 103 in 2010), lists of one or two non-null pointers, USt1H
  // first.
  std::map<int, std::size_t> idsPerYear;
  for (const auto& [j, lists] : fields::expectedLists()) {
    // The set merges the ids of both forms, so a shared id counts once: for 2002 that is 60 + 94 -
    // 59 = 95.
    std::set<std::string> ids(lists.ust1h.begin(), lists.ust1h.end());
    ids.insert(lists.ust1a.begin(), lists.ust1a.end());
    idsPerYear[j] = ids.size();
  }
  // With the sizes equal and each expected year found below, the index can hold no further year.
  ASSERT_EQ(feldstamm::feldIndex.size(), idsPerYear.size());
  for (const auto& [j, count] : idsPerYear) {
    const auto found = feldstamm::feldIndex.find(j);
    ASSERT_NE(found, feldstamm::feldIndex.end()) << j;
    EXPECT_EQ(found->second.size(), count) << j;
    for (const auto& [id, liste] : found->second) {
      // Guards the calls of front() and back() below, which need a list that is not empty.
      ASSERT_TRUE(liste.size() == 1 || liste.size() == 2) << j << " " << id;
      for (const t_feld* field : liste) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(idOf(field), id.str());
      }
      if (liste.size() == 2) {
        EXPECT_EQ(liste.front()->sortId, 57001u) << j << " " << id;
        EXPECT_EQ(liste.back()->sortId, 58001u) << j << " " << id;
      }
    }
  }
}

TEST_F(FeldTabelleTest, MoreTablesLeaveTheIndexAsItIs) {
  const Snapshot before = snapshot(feldstamm::feldIndex);
  {
    // These two tables meet an index that the fixture's table has already filled, and must neither
    // add to it nor replace it.
    const FeldTabelle zweite;
    const FeldTabelle third;
    EXPECT_EQ(asPairs(third.findVordruckSortIdByFeldkennung(year(2010), idList({"09"}))),
              (Pairs{{"09", 57001}, {"09", 58001}}));
  }
  // Nor does destroying them change it.
  EXPECT_EQ(snapshot(feldstamm::feldIndex), before);
  // A second fill that appended its pointers would double this count, from 1420 to 2840.
  EXPECT_EQ(pointerCount(feldstamm::feldIndex), expectedEntries());
}

TEST_F(FeldTabelleTest, LookupsNeverInsert) {
  const Snapshot before = snapshot(feldstamm::feldIndex);
  // Each lookup is asked for a year without data, and the two that take field ids also for unknown
  // ids in a known year. Access through a map's operator[] would leave an empty entry behind on
  // such a miss, and snapshot() keeps empty entries, so the comparison would show it.
  table.findVordruckSortIdByFeldkennung(year(yearAfter), idList({"09"}));
  table.findVordruckSortIdByFeldkennung(year(2010), idList({"NEU", "berater_plz"}));
  table.findFelderByJahrAndVordruckIndex(year(yearBefore), formularWith(yearBefore, 57001));
  table.findFelderByJahrAndFeldkennungen(year(yearAfter + 1), {{"09", 57001}});
  table.findFelderByJahrAndFeldkennungen(year(2010), {{"NEU", 57001}});
  EXPECT_EQ(snapshot(feldstamm::feldIndex), before);
}

// --- logging ---

TEST(FeldTabelleLogging, ConstructionDestructionAndTheTwoLoggingLookups) {
  RecordingLogSink sink;
  sink.enableDebug(loggerName);
  {
    const FeldTabelle table;
    table.findVordruckSortIdByFeldkennung(year(2010), idList({"09"}));
    table.findFelderByJahrAndVordruckIndex(year(2010), formularWith(2010, 58001));
    // Called between the other lookups, although it must leave no trace: a log call made here
    // would break the sequence expected below.
    table.findFelderByJahrAndFeldkennungen(year(2010), {{"09", 57001}});
    // A miss logs the same way.
    table.findVordruckSortIdByFeldkennung(year(yearAfter), idList({"09"}));
    table.findFelderByJahrAndVordruckIndex(year(yearAfter), formularWith(yearAfter, 58001));
    table.findFelderByJahrAndFeldkennungen(year(yearAfter), {{"09", 57001}});
  }
  // Twelve calls: two for the construction, two for each of the four logging lookups, two for the
  // destruction. The two pair lookups add none. The comparison includes the order.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"beginConstruct", "FeldTabelle()"},
      {"endConstruct", "FeldTabelle()"},
      {"beginMethod", "findVordruckSortIdByFeldkennung"},
      {"endMethod", "findVordruckSortIdByFeldkennung"},
      {"beginMethod", "findFelderByJahrAndVordruckIndex"},
      {"endMethod", "findFelderByJahrAndVordruckIndex"},
      {"beginMethod", "findVordruckSortIdByFeldkennung"},
      {"endMethod", "findVordruckSortIdByFeldkennung"},
      {"beginMethod", "findFelderByJahrAndVordruckIndex"},
      {"endMethod", "findFelderByJahrAndVordruckIndex"},
      {"beginDestruct", "FeldTabelle()"},
      {"endDestruct", "FeldTabelle()"},
  };
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(FeldTabelleLogging, PairLookupDoesNotEvenAsk) {
  RecordingLogSink sink;
  const FeldTabelle table;
  // Switched on only after the table is built, since the questions of the constructor would
  // otherwise be among the entries. The destructor runs after the check.
  sink.recordQuestions(true);
  sink.enableDebug(loggerName);
  table.findFelderByJahrAndFeldkennungen(year(2010), {{"09", 57001}, {"35", 58001}});
  EXPECT_TRUE(sink.entries().empty());
}

TEST(FeldTabelleLogging, DebugOffAsksBeforeEveryCallAndLogsNothing) {
  RecordingLogSink sink;
  sink.recordQuestions(true);
  {
    const FeldTabelle table;
    table.findVordruckSortIdByFeldkennung(year(2010), idList({"09"}));
    table.findFelderByJahrAndVordruckIndex(year(2010), formularWith(2010, 58001));
  }
  const LogEntry frage{loggerName, "isDebugEnabled", ""};
  // Eight questions: two each for the constructor, the two lookups and the destructor.
  EXPECT_EQ(sink.entries(), std::vector<LogEntry>(8, frage));
}

TEST(FeldTabelleLogging, WithoutLoggerTheTableStillWorks) {
  RecordingLogSink sink;
  // Comes before the construction, so that the table never gets a logger. The lookups must still
  // give their full results.
  sink.withhold(loggerName);
  sink.enableDebug(loggerName);
  sink.recordQuestions(true);
  {
    const FeldTabelle table;
    EXPECT_EQ(asPairs(table.findVordruckSortIdByFeldkennung(year(2010), idList({"38"}))), (Pairs{{"38", 57001}}));
    EXPECT_EQ(table.findFelderByJahrAndVordruckIndex(year(2010), formularWith(2010, 57001)).size(), 60u);
  }
  EXPECT_TRUE(sink.entries().empty());
}

// --- own data in an own index ---

TEST(FeldTabelleOwnData, FillsTheGivenIndexOnly) {
  // Whatever the global index holds at this point, filled by an earlier test or not, must be the
  // same afterwards; the test does not depend on the order of the tests.
  const Snapshot globalBefore = snapshot(feldstamm::feldIndex);
  // Declared before the table that works on it, so it is destroyed after it.
  FeldIndex index;
  const FeldTabelle table(sampleData, index);
  EXPECT_EQ(snapshot(index), sampleSnapshot);
  EXPECT_EQ(snapshot(feldstamm::feldIndex), globalBefore);

  // 2021 has no K1, so asking for it adds nothing. 2010 exists in the built-in data but not in the
  // sample, so its empty result shows that the lookup does not turn to the global index.
  const struct {
    int year;
    std::vector<std::string> idList;
    Pairs expected;
  } testCases[] = {
      {2020, {"K1", "09", "35"}, {{"09", 57001}, {"09", 58001}, {"35", 58001}, {"K1", 57001}, {"K1", 58001}}},
      {2021, {"K1", "09", "35"}, {{"09", 57001}, {"35", 58001}}},
      {2010, {"09"}, {}},
  };
  for (const auto& testCase : testCases) {
    EXPECT_EQ(asPairs(table.findVordruckSortIdByFeldkennung(year(testCase.year), idList(testCase.idList))),
              testCase.expected)
        << testCase.year;
  }
  EXPECT_EQ(asSet(table.findFelderByJahrAndVordruckIndex(year(2020), formularWith(2020, 58001))),
            (std::set<std::string>{"09", "35", "K1"}));
  EXPECT_EQ(asSet(table.findFelderByJahrAndVordruckIndex(year(2021), formularWith(2021, 58001))),
            (std::set<std::string>{"35"}));
  // K1 is on form 57001 in 2020 but not in 2021, so only the pair for 09 finds a field: the year
  // counts for each pair.
  const auto felder = table.findFelderByJahrAndFeldkennungen(year(2021), {{"09", 57001}, {"K1", 57001}});
  ASSERT_EQ(felder.size(), 1u);
  EXPECT_EQ(felder.begin()->second.getJahr().str(), "2021");
  EXPECT_EQ(felder.begin()->second.getFeldkennung().str(), "09");
  EXPECT_EQ(felder.begin()->second.getVordruckSortId(), 57001);
}

TEST(FeldTabelleOwnData, AFilledIndexIsNotFilledAgain) {
  FeldIndex index;
  const FeldTabelle erste(sampleData, index);
  {
    const FeldTabelle zweite(sampleData, index);
    // Other data does not get in either: the index is already filled.
    const FeldTabelle third(*feldstamm::getFeldDaten(), index);
    // 2010 is in the data passed to `third` but not in the index, so the empty result shows that
    // lookups go by the index, not by the data a table was given.
    EXPECT_TRUE(third.findVordruckSortIdByFeldkennung(year(2010), idList({"09"})).empty());
  }
  // Checked after both later tables are gone, so that their destruction is covered too.
  EXPECT_EQ(snapshot(index), sampleSnapshot);
}

TEST(FeldTabelleOwnData, NoYearsLeaveTheIndexEmptyForTheNextTable) {
  // With zero years the null pointer must not be read.
  const t_feld_daten noYears{0, nullptr};
  FeldIndex index;
  {
    const FeldTabelle blank(noYears, index);
    EXPECT_TRUE(index.empty());
    EXPECT_TRUE(blank.findVordruckSortIdByFeldkennung(year(2020), idList({"09"})).empty());
    EXPECT_TRUE(blank.findFelderByJahrAndVordruckIndex(year(2020), formularWith(2020, 57001)).empty());
    EXPECT_TRUE(blank.findFelderByJahrAndFeldkennungen(year(2020), {{"09", 57001}}).empty());
  }
  // An index that is still empty counts as not yet filled, so a table with real data can fill it
  // now.
  const FeldTabelle table(sampleData, index);
  EXPECT_EQ(snapshot(index), sampleSnapshot);
}

TEST(FeldTabelleOwnData, AFieldIdFillingItsWholeFieldIsReadUpToItsEnd) {
  t_feld voll{58001, ""};
  // Overwrites the whole array, the terminating NUL included, so that only the array's size can
  // end the id.
  for (char& c : voll.Feldkennung) {
    c = 'X';
  }
  const t_feld* const liste[] = {&voll};
  const t_feld_jahr years[] = {{"2020", 2020, 2, 0, 1, liste, {{"USt1A", 1, liste}, {"USt1H", 0, liste}}}};
  FeldIndex index;
  // The t_feld_daten is a temporary that ends with this statement, while the index keeps pointers
  // to `voll`, which therefore has to outlive it.
  const FeldTabelle table(t_feld_daten{1, years}, index);
  // As long as the array: a read past its end would give a longer id, and a byte kept back for a
  // NUL a shorter one.
  const std::string id(sizeof voll.Feldkennung, 'X');
  EXPECT_EQ(asPairs(table.findVordruckSortIdByFeldkennung(year(2020), idList({id}))), (Pairs{{id, 58001}}));
}

// A year's count of fields is what the table reads, whatever its lists
// hold; a count below zero counts as none.
TEST(FeldTabelleOwnData, AYearOfNoFieldsFilesNone) {
  const t_feld feld{58001, "09"};
  const t_feld* const liste[] = {&feld};
  for (const std::int32_t anzahl : {0, -1}) {
    SCOPED_TRACE(anzahl);
    // The form USt1A still lists one field here while the year's own count is 0 or -1. A table
    // that went by the form's list would find 09.
    const t_feld_jahr jahre[] = {{"2020", 2020, 2, 0, anzahl, liste, {{"USt1A", 1, liste}, {"USt1H", 0, liste}}}};
    FeldIndex index;
    const FeldTabelle table(t_feld_daten{1, jahre}, index);
    // Only the lookups are checked; whether the index has an empty entry for the year is left
    // open.
    EXPECT_TRUE(table.findVordruckSortIdByFeldkennung(year(2020), idList({"09"})).empty());
    EXPECT_TRUE(table.findFelderByJahrAndFeldkennungen(year(2020), {{"09", 58001}}).empty());
  }
}

TEST(FeldTabelleOwnData, SimultaneousConstructionsFillOnce) {
  // Whether two constructions really overlap is up to the scheduler, so the test is repeated, each
  // round with a new and empty index.
  for (int round = 0; round < 20; ++round) {
    FeldIndex index;
    // The number must match the threads started below: with a higher one they would wait forever.
    feldstamm::test::StartGate start(2);
    const auto build = [&] {
      start.arriveAndWait();
      // Each thread has its own table; only the index is shared. The table is already destroyed
      // when the thread ends.
      const FeldTabelle table(sampleData, index);
    };
    std::thread a(build);
    std::thread b(build);
    a.join();
    b.join();
    // Read without a lock, which is fine only after both joins. A fill done twice would show as
    // lists with repeated pointers.
    ASSERT_EQ(snapshot(index), sampleSnapshot) << "round " << round;
  }
}

TEST(FeldTabelleOwnData, AFailedFillLeavesTheIndexEmpty) {
  // Lets the n-th allocation of a construction fail, for n = 0, 1, ... until
  // one construction needs fewer allocations than that and succeeds.
  int failures = 0;
  // Has no end condition of its own: the loop ends at the first construction in which the armed
  // failure is not reached. If a construction makes n allocations, the rounds 0 to n - 1 fail and
  // round n succeeds.
  for (long allowed = 0;; ++allowed) {
    // Keeps the test from running forever if the construction should fail in each round.
    ASSERT_LT(allowed, 10000) << "construction never succeeded";
    FeldIndex index;
    // Stores the table in place without allocating, so the allocations counted are those of the
    // construction itself. It also lets the table be examined after the try block.
    std::optional<FeldTabelle> table;
    bool thrown = false;
    bool fired = false;
    {
      const FailingAllocation error(allowed);
      try {
        table.emplace(sampleData, index);
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      // Taken over before `error` goes. The scope ends here because the checks below allocate
      // memory too, and in a round where the failure has not fired yet it would otherwise strike
      // there.
      fired = error.fired();
    }
    if (!fired) {
      EXPECT_FALSE(thrown);
      EXPECT_EQ(snapshot(index), sampleSnapshot);
      break;
    }
    ++failures;
    EXPECT_TRUE(thrown) << "allocation " << allowed;
    EXPECT_FALSE(table.has_value()) << "allocation " << allowed;
    // A partly filled index would be worse than an empty one: the next table would take it for
    // filled and leave the gaps.
    EXPECT_TRUE(index.empty()) << "allocation " << allowed;
    // The next construction starts over and fills the index completely.
    table.reset();
    const FeldTabelle after(sampleData, index);
    EXPECT_EQ(snapshot(index), sampleSnapshot) << "allocation " << allowed;
  }
  // If the very first round had succeeded, the loop would have tested no failure at all.
  EXPECT_GT(failures, 0);
}

// The index as the map yields it: year by year, field id by field id, each
// with its pointers in list order.
using Sequence = std::vector<std::tuple<int, std::string, std::vector<const t_feld*>>>;

// snapshot() sorts into maps of its own and so hides the order of the index. This keeps the order
// in which the index is iterated, so an id filed in the wrong place shows. Years without fields do
// not appear.
Sequence sequence(const FeldIndex& index) {
  Sequence result;
  for (const auto& [j, felder] : index) {
    for (const auto& [id, liste] : felder) {
      result.emplace_back(j, id.str(), std::vector<const t_feld*>(liste.begin(), liste.end()));
    }
  }
  return result;
}

// The fill done the plain way, entry by entry into maps of the same kind, as
// the reference for what the table's fill must give, order included.
FeldIndex entryByEntry(const t_feld_daten& daten) {
  FeldIndex index;
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& j = daten.jahre[i];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      // operator[] finds or makes the year and the id, and push_back keeps the order of the data,
      // so an id that occurs twice gets both pointers.
      index[j.jahr][KovaString(idOf(j.felder[k]))].push_back(j.felder[k]);
    }
  }
  return index;
}

t_feld withRestAfterNul(std::uint32_t sortId, const char* text) {
  t_feld field{sortId, ""};
  // Writes the text with its NUL. The text must leave at least one byte free behind that NUL,
  // because the last byte is overwritten next.
  std::snprintf(field.Feldkennung, sizeof field.Feldkennung, "%s", text);
  field.Feldkennung[sizeof field.Feldkennung - 1] = 'R';  // behind the NUL
  return field;
}

TEST(FeldTabelleOwnData, FillsAsEntryByEntryOrderIncluded) {
  const t_feld h10{57001, "10"};
  const t_feld a10{58001, "10"};
  const t_feld a99{58001, "99"};
  // Reads as "K1" like hK1 and aK1, but differs from them in its last byte, so a comparison of the
  // whole arrays would take it for another id.
  const t_feld hRest = withRestAfterNul(57001, "K1");
  // The lists vary how the ids of the two forms follow each other, including orders that a fill
  // relying on sorted input could get wrong. For {h09, h09, a09} the id 09 must hold three
  // pointers, h09 twice and then a09; for the case with bytes after the NUL, K1 must hold hRest
  // and then aK1.
  const struct {
    const char* name;
    std::vector<const t_feld*> liste;
  } testCases[] = {
      {"two runs, some ids on both forms", {&h09, &h10, &hK1, &a09, &a35, &aK1}},
      {"two runs, none in common", {&h09, &hK1, &a35, &a99}},
      {"only the first form", {&h09, &h10, &hK1}},
      {"the second run starts below the first", {&hK1, &a09, &a10}},
      {"second run out of order", {&h09, &hK1, &a35, &a09}},
      {"an id twice in one run", {&h09, &h09, &a09}},
      {"equal texts, different bytes after the NUL", {&h09, &hRest, &a09, &aK1}},
      {"one entry", {&a35}},
  };
  for (const auto& testCase : testCases) {
    // The forms' own lists are empty here, so the index can only come from the year's list.
    const t_feld_jahr years[] = {{"2020",
                                  2020,
                                  2,
                                  0,
                                  static_cast<std::int32_t>(testCase.liste.size()),
                                  testCase.liste.data(),
                                  {{"USt1A", 0, nullptr}, {"USt1H", 0, nullptr}}}};
    const t_feld_daten daten{1, years};
    FeldIndex index;
    const FeldTabelle table(daten, index);
    // An EXPECT, so that the remaining cases still run after a mismatch; the name tells which one
    // it was.
    EXPECT_EQ(sequence(index), sequence(entryByEntry(daten))) << testCase.name;
  }
  // A new index rather than the global one, so that the fill of the built-in data really takes
  // place here.
  FeldIndex index;
  const FeldTabelle table(*feldstamm::getFeldDaten(), index);
  EXPECT_EQ(sequence(index), sequence(entryByEntry(*feldstamm::getFeldDaten()))) << "the built-in data";
}

}  // namespace
