#include "data/FormularDaten.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "data/Jahre.h"
#include "tests/support/ExpectedYears.h"

namespace {

namespace years = feldstamm::test::years;

// Each form in each year of the forms' history: 18 for 2002 to 2010.
TEST(FormularDaten, SameRootEveryCallWithAFormPerFormAndYear) {
  const feldstamm::t_formular_daten* first = feldstamm::getFormularDaten();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->anzahl, static_cast<int>(years::allYears().size()) * years::formsPerYear);
  EXPECT_EQ(feldstamm::getFormularDaten(), first);
  EXPECT_EQ(feldstamm::getFormularDaten()->formulare, first->formulare);
}

// Per sub-case type exactly one form in each year of the forms' history and
// none in the years beside the data's, USt1H before USt1A within a year,
// every name five characters with NUL filling.
TEST(FormularDaten, OneFormPerSubCaseTypeAndYear) {
  const auto* daten = feldstamm::getFormularDaten();
  std::map<std::pair<int, int>, int> count;  // (type, year) -> forms
  for (int i = 0; i < daten->anzahl; ++i) {
    const auto& f = daten->formulare[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(std::strlen(f.name), 5u);
    for (std::size_t b = std::strlen(f.name); b < sizeof f.name; ++b) {
      EXPECT_EQ(f.name[b], '\0');
    }
    EXPECT_EQ(f.jahr, years::firstYear + i / 2);
    const bool h = i % 2 == 0;
    EXPECT_STREQ(f.name, h ? "USt1H" : "USt1A");
    EXPECT_EQ(f.unterfallArt, h ? 57 : 58);
    EXPECT_EQ(f.sortId, h ? 57001u : 58001u);
    EXPECT_EQ(f.wert1, 1);
    EXPECT_EQ(f.wert2, 0);
    ++count[{f.unterfallArt, f.jahr}];
  }
  for (int type : {57, 58}) {
    for (int year = feldstamm::daten::erstesJahr - 1; year <= feldstamm::daten::letztesJahr + 1; ++year) {
      const int expected = (year >= years::firstYear && year <= years::lastYear) ? 1 : 0;
      EXPECT_EQ((count[{type, year}]), expected) << type << "/" << year;
    }
  }
}

}  // namespace
