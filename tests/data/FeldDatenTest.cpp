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
std::size_t lengthOf(const t_feld* feld) {
  return static_cast<std::size_t>(std::find(std::begin(feld->Feldkennung), std::end(feld->Feldkennung), '\0') -
                                  feld->Feldkennung);
}

std::string kennungVon(const t_feld* feld) { return std::string(feld->Feldkennung, lengthOf(feld)); }

std::vector<std::string> idsOf(const t_feld* const* felder, std::int32_t anzahl) {
  std::vector<std::string> result;
  for (std::int32_t i = 0; i < anzahl; ++i) {
    result.push_back(kennungVon(felder[i]));
  }
  return result;
}

const t_feld_jahr& yearRecord(int jahr) {
  const auto* daten = getFeldDaten();
  const auto* ende = daten->jahre + daten->anzahlJahre;
  const auto* found = std::find_if(daten->jahre, ende, [&](const t_feld_jahr& j) { return j.jahr == jahr; });
  if (found == ende) {
    ADD_FAILURE() << "no year record " << jahr;
    return daten->jahre[0];
  }
  return *found;
}

bool hasField(int jahr, std::uint32_t sortId, const std::string& kennung) {
  const t_feld_jahr& j = yearRecord(jahr);
  for (std::int32_t i = 0; i < j.anzahlFelder; ++i) {
    if (j.felder[i]->sortId == sortId && kennungVon(j.felder[i]) == kennung) {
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
  const auto listen = expectedLists();
  ASSERT_EQ(listen.size(), listSizes.size());
  for (const auto& [jahr, anzahl] : listSizes) {
    EXPECT_EQ(listen.at(jahr).ust1h.size(), anzahl.first) << jahr;
    EXPECT_EQ(listen.at(jahr).ust1a.size(), anzahl.second) << jahr;
  }
}

TEST(FeldDaten, RootHoldsEveryYearAndIsTheSameOnEveryCall) {
  const auto* daten = getFeldDaten();
  ASSERT_NE(daten, nullptr);
  EXPECT_EQ(getFeldDaten(), daten);
  ASSERT_EQ(daten->anzahlJahre, static_cast<std::int32_t>(years::allYears().size()));
  ASSERT_NE(daten->jahre, nullptr);
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(j.jahr, years::firstYear + i);
    EXPECT_EQ(std::string(j.jahrText, sizeof j.jahrText), std::to_string(j.jahr) + std::string(4, '\0'));
    EXPECT_EQ(j.anzahlVordrucke, 2);
    EXPECT_EQ(std::string(j.vordrucke[0].name, sizeof j.vordrucke[0].name), "USt1A" + std::string(11, '\0'));
    EXPECT_EQ(std::string(j.vordrucke[1].name, sizeof j.vordrucke[1].name), "USt1H" + std::string(11, '\0'));
  }
}

TEST(FeldDaten, EachFormListOfEachYearIsTheExpectedOne) {
  const auto listen = expectedLists();
  for (const auto& [jahr, erwartet] : listen) {
    const t_feld_jahr& j = yearRecord(jahr);
    const struct {
      const t_feld_vordruck& vordruck;
      std::uint32_t sortId;
      const std::vector<std::string>& kennungen;
    } forms[] = {{j.vordrucke[0], ust1a, erwartet.ust1a}, {j.vordrucke[1], ust1h, erwartet.ust1h}};
    for (const auto& form : forms) {
      SCOPED_TRACE(std::to_string(jahr) + " " + form.vordruck.name);
      EXPECT_EQ(idsOf(form.vordruck.felder, form.vordruck.anzahlFelder), form.kennungen);
      for (std::int32_t i = 0; i < form.vordruck.anzahlFelder; ++i) {
        EXPECT_EQ(form.vordruck.felder[i]->sortId, form.sortId) << kennungVon(form.vordruck.felder[i]);
      }
      const auto kennungen = idsOf(form.vordruck.felder, form.vordruck.anzahlFelder);
      EXPECT_TRUE(std::is_sorted(kennungen.begin(), kennungen.end())) << "not in byte order";
    }
  }
}

TEST(FeldDaten, CompleteListIsUst1hThenUst1aAndYearsFollowEachOther) {
  // Each year's offset is the entries of the years before, its count those
  // of its two lists (for 2002 to 2010: 154 entries at 0, ... 162 at 1258).
  struct Jahr {
    int jahr;
    std::int32_t offset;
    std::int32_t anzahl;
  };
  std::vector<Jahr> testCases;
  std::int32_t davor = 0;
  for (const auto& [jahr, listen] : expectedLists()) {
    const auto anzahl = static_cast<std::int32_t>(listen.ust1h.size() + listen.ust1a.size());
    testCases.push_back({jahr, davor, anzahl});
    davor += anzahl;
  }
  std::int32_t summe = 0;
  for (const auto& testCase : testCases) {
    SCOPED_TRACE(testCase.jahr);
    const t_feld_jahr& j = yearRecord(testCase.jahr);
    EXPECT_EQ(j.feldOffset, testCase.offset);
    EXPECT_EQ(j.feldOffset, summe);
    EXPECT_EQ(j.anzahlFelder, testCase.anzahl);
    const t_feld_vordruck& a = j.vordrucke[0];
    const t_feld_vordruck& h = j.vordrucke[1];
    ASSERT_EQ(j.anzahlFelder, h.anzahlFelder + a.anzahlFelder);
    std::vector<const t_feld*> hThenA(h.felder, h.felder + h.anzahlFelder);
    hThenA.insert(hThenA.end(), a.felder, a.felder + a.anzahlFelder);
    EXPECT_EQ(std::vector<const t_feld*>(j.felder, j.felder + j.anzahlFelder), hThenA);
    summe += j.anzahlFelder;
  }
  EXPECT_EQ(summe, davor);
}

TEST(FeldDaten, CompleteListOf2010StartsEachFormWithField09) {
  const t_feld_jahr& j = yearRecord(2010);
  ASSERT_EQ(j.anzahlFelder, 162);
  EXPECT_EQ(j.felder[0]->sortId, ust1h);
  EXPECT_EQ(kennungVon(j.felder[0]), "09");
  EXPECT_EQ(j.felder[60]->sortId, ust1a);
  EXPECT_EQ(kennungVon(j.felder[60]), "09");
  EXPECT_EQ(j.felder[59]->sortId, ust1h);
  EXPECT_EQ(kennungVon(j.felder[59]), "UNTERNEHMER_VORNAME");
  EXPECT_EQ(kennungVon(j.felder[161]), "UNTERNEHMER_VORNAME");
}

TEST(FeldDaten, FieldsEnterAndLeaveTheFormsInTheirYears) {
  const struct {
    const char* kennung;
    std::uint32_t sortId;
    int jahr;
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
    EXPECT_EQ(hasField(testCase.jahr, testCase.sortId, testCase.kennung), testCase.vorhanden)
        << testCase.kennung << " " << testCase.sortId << " " << testCase.jahr;
  }
}

TEST(FeldDaten, HeaderIdsAreTheSameOnBothFormsInEveryYear) {
  const auto kopf = headerIds();
  for (const auto& [jahr, listen] : expectedLists()) {
    const t_feld_jahr& j = yearRecord(jahr);
    for (const t_feld_vordruck& v : j.vordrucke) {
      const auto kennungen = idsOf(v.felder, v.anzahlFelder);
      ASSERT_GE(kennungen.size(), kopf.size());
      EXPECT_EQ(std::vector<std::string>(kennungen.end() - static_cast<std::ptrdiff_t>(kopf.size()), kennungen.end()),
                kopf)
          << jahr << " " << v.name;
    }
  }
}

TEST(FeldDaten, OneRecordPerFormAndFieldIdSharedByAllYears) {
  std::map<std::pair<std::uint32_t, std::string>, const t_feld*> saetze;
  const auto* daten = getFeldDaten();
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      const t_feld* feld = j.felder[k];
      const auto [it, neu] = saetze.emplace(std::make_pair(feld->sortId, kennungVon(feld)), feld);
      EXPECT_EQ(it->second, feld) << j.jahr << " " << feld->sortId << " " << kennungVon(feld) << " has two records";
    }
  }
  // One record for each field id that a form lists in any year (60 on
  // USt1H and 108 on USt1A for 2002 to 2010).
  std::set<std::string> onUst1h;
  std::set<std::string> onUst1a;
  for (const auto& [jahr, listen] : expectedLists()) {
    onUst1h.insert(listen.ust1h.begin(), listen.ust1h.end());
    onUst1a.insert(listen.ust1a.begin(), listen.ust1a.end());
  }
  EXPECT_EQ(saetze.size(), onUst1h.size() + onUst1a.size());
  const auto anzahlVon = [&](std::uint32_t sortId) {
    return static_cast<std::size_t>(
        std::count_if(saetze.begin(), saetze.end(), [&](const auto& s) { return s.first.first == sortId; }));
  };
  EXPECT_EQ(anzahlVon(ust1h), onUst1h.size());
  EXPECT_EQ(anzahlVon(ust1a), onUst1a.size());
}

TEST(FeldDaten, FieldIdsAreNulTerminatedAndNulFilled) {
  const auto* daten = getFeldDaten();
  std::size_t laengste = 0;
  std::set<std::string> longestIds;
  for (std::int32_t i = 0; i < daten->anzahlJahre; ++i) {
    const t_feld_jahr& j = daten->jahre[i];
    for (std::int32_t k = 0; k < j.anzahlFelder; ++k) {
      const t_feld* feld = j.felder[k];
      const std::size_t laenge = lengthOf(feld);
      ASSERT_LT(laenge, sizeof feld->Feldkennung) << "no terminating NUL";
      EXPECT_TRUE(std::all_of(feld->Feldkennung + laenge, std::end(feld->Feldkennung), [](char c) { return c == 0; }))
          << kennungVon(feld);
      if (laenge > laengste) {
        laengste = laenge;
        longestIds.clear();
      }
      if (laenge == laengste) {
        longestIds.insert(kennungVon(feld));
      }
    }
  }
  EXPECT_EQ(laengste, 30u);
  EXPECT_EQ(longestIds, (std::set<std::string>{"MANDANT_BEARBEITER_KENNZEICHEN", "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"}));
}

}  // namespace
