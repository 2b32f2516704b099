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

std::string text(const char* feld, std::size_t groesse) {
  const char* ende = std::find(feld, feld + groesse, '\0');
  EXPECT_NE(ende, feld + groesse) << "a text field without its NUL";
  return std::string(feld, ende);
}

template <std::size_t N>
std::string text(const char (&feld)[N]) {
  return text(feld, N);
}

// The records of a year's base group.
const t_kennzahl_gruppe& baseGroup(const t_kennzahl_daten& daten, int jahr) {
  return *daten.jahre[jahr - erstesJahr].jahrDaten->gruppen[0];
}

class KennzahlDatenTest : public ::testing::Test {
 protected:
  const Records saetze = expectedRecords();
  const std::map<int, std::vector<std::string>> namen = expectedNames(saetze);
  t_kennzahl_daten* const daten = getKennzahlDaten();
};

TEST_F(KennzahlDatenTest, RootDirectoryAndGroups) {
  ASSERT_NE(daten, nullptr);
  EXPECT_EQ(getKennzahlDaten(), daten);
  ASSERT_EQ(daten->anzahl, static_cast<int>(namen.size()));
  for (int i = 0; i < daten->anzahl; ++i) {
    const int jahr = erstesJahr + i;
    const std::string jahrText = std::to_string(jahr);
    SCOPED_TRACE(jahrText);
    const auto& eintrag = daten->jahre[i];
    EXPECT_EQ(text(eintrag.jahrText), jahrText);
    EXPECT_EQ(eintrag.jahr, jahr);
    // The directory position is the position the table finds the year at.
    EXPECT_EQ(KennzahlTabelle::getJahrIndex(jahrText.c_str()), i);
    ASSERT_NE(eintrag.jahrDaten, nullptr);
    EXPECT_EQ(text(eintrag.jahrDaten->jahrText), jahrText);
    ASSERT_EQ(eintrag.jahrDaten->anzahl, 1);
    const t_kennzahl_gruppe& gruppe = *eintrag.jahrDaten->gruppen[0];
    EXPECT_EQ(text(gruppe.name), jahrText + "_00001");
    EXPECT_EQ(gruppe.lfdNr, 1);
    EXPECT_EQ(gruppe.anzahl, static_cast<int>(namen.at(jahr).size()));
  }
}

TEST_F(KennzahlDatenTest, EveryRawRecordOfEveryYearAsTheRulesGiveIt) {
  for (const auto& [jahr, erwartet] : namen) {
    SCOPED_TRACE(jahr);
    const t_kennzahl_gruppe& gruppe = baseGroup(*daten, jahr);
    std::vector<std::string> gelesen;
    for (int i = 0; i < gruppe.anzahl; ++i) {
      const t_kennzahl& k = *gruppe.kennzahlen[i];
      const std::string name = text(k.name);
      gelesen.push_back(name);
      const Expected* found = recordIn(saetze, name, jahr);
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
    EXPECT_EQ(gelesen, erwartet);
  }
}

// A name keeps one record for as long as its expected columns stay, and
// each stretch of years has a record of its own.
TEST_F(KennzahlDatenTest, ANameKeepsOneRecordWhileItsColumnsStay) {
  std::map<const Expected*, const t_kennzahl*> recordOf;
  for (const auto& [jahr, liste] : namen) {
    const t_kennzahl_gruppe& gruppe = baseGroup(*daten, jahr);
    for (int i = 0; i < gruppe.anzahl; ++i) {
      const t_kennzahl* k = gruppe.kennzahlen[i];
      const Expected* e = recordIn(saetze, text(k->name), jahr);
      ASSERT_NE(e, nullptr) << text(k->name) << " in " << jahr;
      const auto eintrag = recordOf.emplace(e, k).first;
      EXPECT_EQ(eintrag->second, k) << e->name << " in " << jahr;
    }
  }
  // Exactly the expected records, each with a record of its own.
  std::set<const t_kennzahl*> differing;
  for (const auto& [e, k] : recordOf) {
    differing.insert(k);
  }
  EXPECT_EQ(recordOf.size(), saetze.size());
  EXPECT_EQ(differing.size(), saetze.size());
}

TEST_F(KennzahlDatenTest, TheTableAnswersEveryRecordOfEveryYear) {
  const KennzahlTabelle table;
  for (const auto& [jahr, liste] : namen) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    const std::set<std::string> imJahr(liste.begin(), liste.end());
    for (const auto& [name, satz] : saetze) {
      SCOPED_TRACE(name + " in " + std::to_string(jahr));
      const std::vector<Kennzahl> found = table.findAllByJahrFeldLfdNrVordruck(vz, 1, name.c_str());
      if (imJahr.count(name) == 0) {
        EXPECT_TRUE(found.empty());
        continue;
      }
      const Expected* want = recordIn(saetze, name, jahr);
      ASSERT_NE(want, nullptr);
      const Expected& e = *want;
      ASSERT_EQ(found.size(), 1u);
      const Kennzahl& k = found[0];
      EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), jahr);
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
      EXPECT_EQ(k.getMaxLaenge(), e.maxLaenge.empty() ? 0 : std::stoi(e.maxLaenge));
      EXPECT_EQ(k.getEingefKZ(), " ");
      EXPECT_EQ(k.getMaxMZI(), "1");
    }
  }
}

}  // namespace
