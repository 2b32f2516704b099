/*
 * Compares the built-in Kennzahl records with one set of expected records, first raw and then
 * through the lookups of KennzahlTabelle. The raw tests follow the pointers from the root to a
 * year, its single group and that group's records, and read fixed-width text fields through a
 * helper that checks for the closing NUL. The fixture derives the expected names per year from the
 * expected records, and recordIn then picks the record that holds for a name in a given year. The
 * last test asks the table for names in years without them too, so absence is checked as well as
 * content.
 */
#include "data/KennzahlDaten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tables/KennzahlTabelle.h"
#include "tests/support/ExpectedKennzahlen.h"

namespace {

using feldstamm::getKennzahlDaten;
using feldstamm::Kennzahl;
using feldstamm::KennzahlTabelle;
using feldstamm::t_kennzahl;
using feldstamm::t_kennzahl_daten;
using feldstamm::t_kennzahl_gruppe;
using namespace feldstamm::test::kennzahlen;

// The search ends at the field's width, so a field without a NUL fails the check and is returned
// at full width, with no read past its end.
std::string text(const char* field, std::size_t sizeInBytes) {
  const char* ende = std::find(field, field + sizeInBytes, '\0');
  EXPECT_NE(ende, field + sizeInBytes) << "a text field without its NUL";
  return std::string(field, ende);
}

// Takes the width from the array type, so a caller cannot pass a wrong one.
template <std::size_t N>
std::string text(const char (&field)[N]) {
  return text(field, N);
}

// The records of a year's base group.
const t_kennzahl_gruppe& baseGroup(const t_kennzahl_daten& daten, int year) {
  // The position is the distance from erstesJahr, unchecked: erstesJahr itself reads position 0,
  // and an earlier year would read before the array.
  return *daten.jahre[year - erstesJahr].jahrDaten->gruppen[0];
}

class KennzahlDatenTest : public ::testing::Test {
 protected:
  // Must stay declared before names, whose initializer reads it; members are initialized in the
  // order of declaration.
  const Records records = expectedRecords();
  const std::map<int, std::vector<std::string>> names = expectedNames(records);
  t_kennzahl_daten* const daten = getKennzahlDaten();
};

TEST_F(KennzahlDatenTest, RootDirectoryAndGroups) {
  ASSERT_NE(daten, nullptr);
  EXPECT_EQ(getKennzahlDaten(), daten);
  // An ASSERT, because the loop below looks up names.at(year), which throws for a year that has no
  // names.
  ASSERT_EQ(daten->anzahl, static_cast<int>(names.size()));
  for (int i = 0; i < daten->anzahl; ++i) {
    const int year = erstesJahr + i;
    const std::string jahrText = std::to_string(year);
    SCOPED_TRACE(jahrText);
    const auto& entry = daten->jahre[i];
    EXPECT_EQ(text(entry.jahrText), jahrText);
    EXPECT_EQ(entry.jahr, year);
    // The directory position is the position the table finds the year at.
    EXPECT_EQ(KennzahlTabelle::getJahrIndex(jahrText.c_str()), i);
    ASSERT_NE(entry.jahrDaten, nullptr);
    EXPECT_EQ(text(entry.jahrDaten->jahrText), jahrText);
    // The other raw tests read only gruppen[0], so a second group in a year would go unnoticed by
    // them.
    ASSERT_EQ(entry.jahrDaten->anzahl, 1);
    const t_kennzahl_gruppe& group = *entry.jahrDaten->gruppen[0];
    EXPECT_EQ(text(group.name), jahrText + "_00001");
    EXPECT_EQ(group.lfdNr, 1);
    EXPECT_EQ(group.anzahl, static_cast<int>(names.at(year).size()));
  }
}

TEST_F(KennzahlDatenTest, EveryRawRecordOfEveryYearAsTheRulesGiveIt) {
  for (const auto& [year, expected] : names) {
    SCOPED_TRACE(year);
    const t_kennzahl_gruppe& group = baseGroup(*daten, year);
    std::vector<std::string> gelesen;
    for (int i = 0; i < group.anzahl; ++i) {
      const t_kennzahl& k = *group.kennzahlen[i];
      const std::string name = text(k.name);
      gelesen.push_back(name);
      // Name and year together select the expectation, since a name's columns may differ between
      // stretches of years.
      const Expected* found = recordIn(records, name, year);
      ASSERT_NE(found, nullptr) << name;
      const Expected& e = *found;
      SCOPED_TRACE(name);
      EXPECT_EQ(k.zeilenindex, 1);
      EXPECT_EQ(text(k.sachbereich), e.sachbereich);
      EXPECT_EQ(text(k.untersachbereich), "");
      EXPECT_EQ(text(k.kennzahl), e.kennzahl);
      EXPECT_EQ(k.format, e.format);
      EXPECT_EQ(k.hatFuehrende0, e.hatFuehrende0 ? 1 : 0);
      EXPECT_EQ(text(k.sonderDruck), "");
      EXPECT_EQ(text(k.maxLaenge), e.maxLaenge);
      EXPECT_EQ(k.eingefKZ, ' ');
      EXPECT_EQ(text(k.maxMZI), "1");
      EXPECT_EQ(k.maxLfNr, 1);
    }
    // Same names in the same order: the expectation is in byte order.
    EXPECT_EQ(gelesen, expected);
  }
}

// A name keeps one record for as long as its expected columns stay, and
// each stretch of years has a record of its own.
TEST_F(KennzahlDatenTest, ANameKeepsOneRecordWhileItsColumnsStay) {
  std::map<const Expected*, const t_kennzahl*> recordOf;
  for (const auto& [year, list] : names) {
    const t_kennzahl_gruppe& group = baseGroup(*daten, year);
    for (int i = 0; i < group.anzahl; ++i) {
      const t_kennzahl* k = group.kennzahlen[i];
      const Expected* e = recordIn(records, text(k->name), year);
      ASSERT_NE(e, nullptr) << text(k->name) << " in " << year;
      // emplace leaves an existing entry alone and returns it, so the first year sets the record
      // and each later year is compared with that one.
      const auto entry = recordOf.emplace(e, k).first;
      EXPECT_EQ(entry->second, k) << e->name << " in " << year;
    }
  }
  // Exactly the expected records, each with a record of its own.
  std::set<const t_kennzahl*> differing;
  // Two expected records that shared one raw record would collapse here, leaving the set smaller
  // than the map.
  for (const auto& [e, k] : recordOf) {
    differing.insert(k);
  }
  EXPECT_EQ(recordOf.size(), records.size());
  EXPECT_EQ(differing.size(), records.size());
}

TEST_F(KennzahlDatenTest, TheTableAnswersEveryRecordOfEveryYear) {
  const KennzahlTabelle table;
  for (const auto& [year, list] : names) {
    const Veranlagungszeitraum vz(year, "YYYY");
    const std::set<std::string> inYear(list.begin(), list.end());
    for (const auto& [name, record] : records) {
      SCOPED_TRACE(name + " in " + std::to_string(year));
      const std::vector<Kennzahl> found = table.findAllByJahrFeldLfdNrVordruck(vz, 1, name.c_str());
      // A name from another year must give an empty result, not a neighbouring year's record.
      if (inYear.count(name) == 0) {
        EXPECT_TRUE(found.empty());
        continue;
      }
      const Expected* want = recordIn(records, name, year);
      ASSERT_NE(want, nullptr);
      const Expected& e = *want;
      ASSERT_EQ(found.size(), 1u);
      const Kennzahl& k = found[0];
      EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), year);
      EXPECT_EQ(k.getFeldName(), name);
      EXPECT_EQ(k.getZeilenindex(), 1);
      EXPECT_EQ(k.getLfdNrVordruck(), 1u);
      EXPECT_EQ(k.getSachbereich(), e.sachbereich);
      EXPECT_EQ(k.getUntersachbereich(), "");
      EXPECT_EQ(k.getKennzahl(), e.kennzahl);
      EXPECT_EQ(k.getFormat(), std::string(1, e.format));
      EXPECT_EQ(k.getHatFuehrende0(), e.hatFuehrende0);
      EXPECT_EQ(k.getSonderDruck(), "");
      EXPECT_EQ(k.getMaxLaengeText(), e.maxLaenge);
      // An empty length counts as 0; std::stoi would throw on the empty text.
      EXPECT_EQ(k.getMaxLaenge(), e.maxLaenge.empty() ? 0 : std::stoi(e.maxLaenge));
      EXPECT_EQ(k.getEingefKZ(), " ");
      EXPECT_EQ(k.getMaxMZI(), "1");
    }
  }
}

}  // namespace
