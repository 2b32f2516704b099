/*
 * Compares the field data returned by getFeldDaten() with lists of field ids worked out separately
 * in the test support headers. The data is walked from the root to the year records, from there to
 * the two forms and the complete list of a year, and on to the field records they point to. Small
 * helpers turn the fixed-size ids into strings and find a year's record. The tests then cover
 * contents, order, offsets, the sharing of records between years, and the NUL filling of the ids.
 */
#include "data/FeldDaten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ExpectedFields.h"
#include "tests/support/ExpectedYears.h"

namespace {

using feldstamm::getFeldDaten;
using feldstamm::t_feld;
using feldstamm::t_feld_jahr;
using feldstamm::t_feld_vordruck;
using namespace feldstamm::test::fields;
namespace years = feldstamm::test::years;

// Characters before the first NUL, never beyond the field.
std::size_t lengthOf(const t_feld* field) {
  return static_cast<std::size_t>(std::find(std::begin(field->Feldkennung), std::end(field->Feldkennung), '\0') -
                                  field->Feldkennung);
}

// Passes the length explicitly, so an id that fills its array without a NUL is still read within
// its bounds.
std::string idOf(const t_feld* field) { return std::string(field->Feldkennung, lengthOf(field)); }

std::vector<std::string> idsOf(const t_feld* const* felder, std::int32_t count) {
  std::vector<std::string> result;
  for (std::int32_t i = 0; i < count; ++i) {
    result.push_back(idOf(felder[i]));
  }
  return result;
}

// Gives the record of a year by search and not by index. For a missing year it records a failure
// and returns the first record, so that a caller still has a valid reference; this needs at least
// one year in the data.
const t_feld_jahr& yearRecord(int year) {
  const auto* daten = getFeldDaten();
  const auto* ende = daten->jahre + daten->anzahlJahre;
  const auto* found = std::find_if(daten->jahre, ende, [&](const t_feld_jahr& j) { return j.jahr == year; });
  if (found == ende) {
    ADD_FAILURE() << "no year record " << year;
    return daten->jahre[0];
  }
  return *found;
}

// Searches the complete list of the year, where both forms stand together. The id alone would not
// do: "09" is on both forms and is told apart by its sortId.
bool hasField(int year, std::uint32_t sortId, const std::string& id) {
  const t_feld_jahr& j = yearRecord(year);
  for (std::int32_t i = 0; i < j.anzahlFelder; ++i) {
    if (j.felder[i]->sortId == sortId && idOf(j.felder[i]) == id) {
      return true;
    }
  }
  return false;
}

TEST(FeldDaten, TheExpectedHistoryIsWhatTheFormsSay) {
  // A check of the expectations themselves, so that a slip in them cannot
  // hide a slip in the data: the lists that the changes give against the
  // sizes the forms' history gives for each year.
  EXPECT_EQ(headerIds().size(), 55u);
  const auto lists = expectedLists();
  // Equal sizes are required before the loop, which looks up each year of listSizes with at(); a
  // year that is missing there throws. In the pairs, first is the size for USt1H and second that
  // for USt1A.
  ASSERT_EQ(lists.size(), listSizes.size());
  for (const auto& [year, count] : listSizes) {
    EXPECT_EQ(lists.at(year).ust1h.size(), count.first) << year;
    EXPECT_EQ(lists.at(year).ust1a.size(), count.second) << year;
  }
}

TEST(FeldDaten, RootHoldsEveryYearAndIsTheSameOnEveryCall) {
  const auto* daten = getFeldDaten();
  ASSERT_NE(daten, nullptr);
  // Compares the pointers, so a second call has to return the same object and not an equal copy.
  EXPECT_EQ(getFeldDaten(), daten);
  ASSERT_EQ(daten->anzahlJahre, static_cast<std::int32_t>(years::allYears().size()));
  ASSERT_NE(daten->jahre, nullptr);
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    SCOPED_TRACE(i);
    // The years must follow each other without a gap: record i belongs to firstYear + i.
    EXPECT_EQ(j.jahr, years::firstYear + i);
    // Takes the whole array and not just the text up to the first NUL: four digits and four NULs,
    // 8 bytes in all. The form names below are checked the same way, with 5 characters and 11
    // NULs.
    EXPECT_EQ(std::string(j.jahrText, sizeof j.jahrText), std::to_string(j.jahr) + std::string(4, '\0'));
    EXPECT_EQ(j.anzahlVordrucke, 2);
    EXPECT_EQ(std::string(j.vordrucke[0].name, sizeof j.vordrucke[0].name), "USt1A" + std::string(11, '\0'));
    EXPECT_EQ(std::string(j.vordrucke[1].name, sizeof j.vordrucke[1].name), "USt1H" + std::string(11, '\0'));
  }
}

TEST(FeldDaten, EachFormListOfEachYearIsTheExpectedOne) {
  const auto lists = expectedLists();
  for (const auto& [year, expected] : lists) {
    const t_feld_jahr& j = yearRecord(year);
    // Pairs each form of the year with its sortId and expected ids. Index 0 is USt1A and index 1
    // USt1H, the reverse of their order in the complete list.
    const struct {
      const t_feld_vordruck& vordruck;
      std::uint32_t sortId;
      const std::vector<std::string>& ids;
    } forms[] = {{j.vordrucke[0], ust1a, expected.ust1a}, {j.vordrucke[1], ust1h, expected.ust1h}};
    for (const auto& form : forms) {
      SCOPED_TRACE(std::to_string(year) + " " + form.vordruck.name);
      EXPECT_EQ(idsOf(form.vordruck.felder, form.vordruck.anzahlFelder), form.ids);
      for (std::int32_t i = 0; i < form.vordruck.anzahlFelder; ++i) {
        EXPECT_EQ(form.vordruck.felder[i]->sortId, form.sortId) << idOf(form.vordruck.felder[i]);
      }
      const auto ids = idsOf(form.vordruck.felder, form.vordruck.anzahlFelder);
      // std::string compares by byte value, so digits come before capitals and the Kennzahl fields
      // before the header fields.
      EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "not in byte order";
    }
  }
}

TEST(FeldDaten, CompleteListIsUst1hThenUst1aAndYearsFollowEachOther) {
  // Each year's offset is the entries of the years before, its count those
  // of its two lists (for 2002 to 2010: 154 entries at 0, ... 162 at 1258).
  struct Jahr {
    int year;
    std::int32_t offset;
    std::int32_t count;
  };
  std::vector<Jahr> testCases;
  // Running total of the entries of earlier years, taken from the expected lists. It becomes a
  // year's offset before that year's own count is added, so the first year starts at 0.
  std::int32_t davor = 0;
  for (const auto& [year, lists] : expectedLists()) {
    const auto count = static_cast<std::int32_t>(lists.ust1h.size() + lists.ust1a.size());
    testCases.push_back({year, davor, count});
    davor += count;
  }
  // The same total, but summed from the counts in the data. Each offset is checked against both,
  // and at the end the two totals must agree; for 2002 to 2010 that is 1258 + 162 = 1420.
  std::int32_t summe = 0;
  for (const auto& testCase : testCases) {
    SCOPED_TRACE(testCase.year);
    const t_feld_jahr& j = yearRecord(testCase.year);
    EXPECT_EQ(j.feldOffset, testCase.offset);
    EXPECT_EQ(j.feldOffset, summe);
    EXPECT_EQ(j.anzahlFelder, testCase.count);
    const t_feld_vordruck& a = j.vordrucke[0];
    const t_feld_vordruck& h = j.vordrucke[1];
    ASSERT_EQ(j.anzahlFelder, h.anzahlFelder + a.anzahlFelder);
    // Joins the two form lists as pointers. The comparison below therefore asks for the very same
    // records in the complete list, not for records with equal contents.
    std::vector<const t_feld*> hThenA(h.felder, h.felder + h.anzahlFelder);
    hThenA.insert(hThenA.end(), a.felder, a.felder + a.anzahlFelder);
    EXPECT_EQ(std::vector<const t_feld*>(j.felder, j.felder + j.anzahlFelder), hThenA);
    summe += j.anzahlFelder;
  }
  EXPECT_EQ(summe, davor);
}

TEST(FeldDaten, CompleteListOf2010StartsEachFormWithField09) {
  const t_feld_jahr& j = yearRecord(2010);
  // Required before the fixed indexes below. The 162 entries are 60 of USt1H at 0 to 59 and 102 of
  // USt1A at 60 to 161.
  ASSERT_EQ(j.anzahlFelder, 162);
  EXPECT_EQ(j.felder[0]->sortId, ust1h);
  EXPECT_EQ(idOf(j.felder[0]), "09");
  EXPECT_EQ(j.felder[60]->sortId, ust1a);
  EXPECT_EQ(idOf(j.felder[60]), "09");
  EXPECT_EQ(j.felder[59]->sortId, ust1h);
  EXPECT_EQ(idOf(j.felder[59]), "UNTERNEHMER_VORNAME");
  EXPECT_EQ(idOf(j.felder[161]), "UNTERNEHMER_VORNAME");
}

TEST(FeldDaten, FieldsEnterAndLeaveTheFormsInTheirYears) {
  // Most rows come in pairs around a change: 54 is there in 2004 and gone in 2005, 45 is missing
  // in 2002 and there in 2003. Fields 38 and 35 stay on one form throughout, and 09 is on both.
  const struct {
    const char* id;
    std::uint32_t sortId;
    int year;
    bool vorhanden;
  } testCases[] = {
      {"38", ust1h, 2002, true},  {"38", ust1h, 2010, true},  {"38", ust1a, 2002, false}, {"38", ust1a, 2010, false},
      {"35", ust1a, 2002, true},  {"35", ust1a, 2010, true},  {"35", ust1h, 2002, false}, {"35", ust1h, 2010, false},
      {"54", ust1a, 2004, true},  {"54", ust1a, 2005, false}, {"55", ust1a, 2004, true},  {"55", ust1a, 2005, false},
      {"57", ust1a, 2004, true},  {"57", ust1a, 2005, false}, {"58", ust1a, 2004, true},  {"58", ust1a, 2005, false},
      {"51", ust1a, 2006, true},  {"51", ust1a, 2007, false}, {"97", ust1a, 2006, true},  {"97", ust1a, 2007, false},
      {"45", ust1a, 2002, false}, {"45", ust1a, 2003, true},  {"22", ust1a, 2005, false}, {"22", ust1a, 2006, true},
      {"21", ust1a, 2009, false}, {"21", ust1a, 2010, true},  {"09", ust1h, 2002, true},  {"09", ust1a, 2002, true},
  };
  for (const auto& testCase : testCases) {
    EXPECT_EQ(hasField(testCase.year, testCase.sortId, testCase.id), testCase.vorhanden)
        << testCase.id << " " << testCase.sortId << " " << testCase.year;
  }
}

TEST(FeldDaten, HeaderIdsAreTheSameOnBothFormsInEveryYear) {
  const auto head = headerIds();
  for (const auto& [year, lists] : expectedLists()) {
    const t_feld_jahr& j = yearRecord(year);
    for (const t_feld_vordruck& v : j.vordrucke) {
      const auto ids = idsOf(v.felder, v.anzahlFelder);
      // The list must be at least as long as the header ids, or the iterator below would be moved
      // to before its beginning.
      ASSERT_GE(ids.size(), head.size());
      // Header ids begin with a capital and so form the end of each list. With 55 of them and the
      // 60 entries of USt1H in 2010, the compared part starts at index 5.
      EXPECT_EQ(std::vector<std::string>(ids.end() - static_cast<std::ptrdiff_t>(head.size()), ids.end()), head)
          << year << " " << v.name;
    }
  }
}

TEST(FeldDaten, OneRecordPerFormAndFieldIdSharedByAllYears) {
  std::map<std::pair<std::uint32_t, std::string>, const t_feld*> records;
  const auto* daten = getFeldDaten();
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      const t_feld* field = j.felder[k];
      // emplace leaves an existing entry as it is and returns it. The first record met for a form
      // and id is kept, and later years must point to that same one.
      const auto [it, fresh] = records.emplace(std::make_pair(field->sortId, idOf(field)), field);
      EXPECT_EQ(it->second, field) << j.jahr << " " << field->sortId << " " << idOf(field) << " has two records";
    }
  }
  // One record for each field id that a form lists in any year (60 on
  // USt1H and 108 on USt1A for 2002 to 2010).
  std::set<std::string> onUst1h;
  // Sets, because an id that is listed in several years counts once.
  std::set<std::string> onUst1a;
  for (const auto& [year, lists] : expectedLists()) {
    onUst1h.insert(lists.ust1h.begin(), lists.ust1h.end());
    onUst1a.insert(lists.ust1a.begin(), lists.ust1a.end());
  }
  EXPECT_EQ(records.size(), onUst1h.size() + onUst1a.size());
  const auto countOf = [&](std::uint32_t sortId) {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [&](const auto& s) { return s.first.first == sortId; }));
  };
  // Checked for each form as well, since a record too many on one form and one too few on the
  // other would leave the sum right.
  EXPECT_EQ(countOf(ust1h), onUst1h.size());
  EXPECT_EQ(countOf(ust1a), onUst1a.size());
}

TEST(FeldDaten, FieldIdsAreNulTerminatedAndNulFilled) {
  const auto* daten = getFeldDaten();
  std::size_t longest = 0;
  std::set<std::string> longestIds;
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      const t_feld* field = j.felder[k];
      const std::size_t length = lengthOf(field);
      // Without a NUL lengthOf() returns the full size of the array, so a length below that size
      // proves that the id is terminated.
      ASSERT_LT(length, sizeof field->Feldkennung) << "no terminating NUL";
      EXPECT_TRUE(std::all_of(field->Feldkennung + length, std::end(field->Feldkennung), [](char c) { return c == 0; }))
          << idOf(field);
      // A longer id discards those collected so far, and the next condition then adds it, as it
      // does with others of equal length. The set takes in an id once although it returns in many
      // lists.
      if (length > longest) {
        longest = length;
        longestIds.clear();
      }
      if (length == longest) {
        longestIds.insert(idOf(field));
      }
    }
  }
  // Fixes the longest id at 30 characters, which with its NUL takes 31 bytes. A longer id in the
  // data, or another one of 30, makes these two checks fail.
  EXPECT_EQ(longest, 30u);
  EXPECT_EQ(longestIds, (std::set<std::string>{"MANDANT_BEARBEITER_KENNZEICHEN", "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"}));
}

}  // namespace
