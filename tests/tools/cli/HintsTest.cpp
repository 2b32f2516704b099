#include "tools/cli/Hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ExpectThrow.h"
#include "tools/cli/UsageError.h"

namespace {

using namespace feldstamm::cli;
using feldstamm::test::throwsWithMessage;

TEST(Hints, YearsAsARangeOrOneByOne) {
  const struct {
    std::vector<int> years;
    const char* text;
  } cases[] = {
      {{}, "none"},
      {{2010}, "2010"},
      {{2008, 2009, 2010, 2002, 2003, 2004, 2005, 2006, 2007}, "2002-2010"},  // the registration's order
      {{2002, 2004, 2004}, "2002, 2004"},
      {{2012, 2002, 2003, 2004, 2009, 2006}, "2002-2004, 2006, 2009, 2012"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yearList(c.years), c.text);
  }
}

TEST(Hints, WhatIsNotSupportedNamesWhatIs) {
  EXPECT_EQ(unterfallartNotSupported("59", {"57", "58"}),
            "UNTERFALLART '59' is not supported (sub-case types: 57, 58)");
  EXPECT_EQ(unterfallartNotSupported("59", {}), "UNTERFALLART '59' is not supported (sub-case types: none)");
  EXPECT_EQ(yearNotSupported("JAHR2", 2011, {2002, 2003}), "JAHR2 2011 is not supported (years 2002-2003)");
  EXPECT_EQ(yearNotSupported("JAHR", 2099, {2010, 2009}, "58"), "JAHR 2099 is not supported for 58 (years 2009-2010)");
}

TEST(Hints, SwappedWhenTheSubCaseTypeLooksLikeAYearAndTheYearLikeASubCaseType) {
  const struct {
    const char* unterfallart;
    const char* year;
    bool swapped;
  } cases[] = {
      {"2010", "58", true},    {"2010", "5", true},  {"2010", "580", true}, {"58", "2010", false},
      {"2010", "2010", false}, {"201", "58", false}, {"2010", "5x", false}, {"2010", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(swappedHint(c.unterfallart, c.year).has_value(), c.swapped) << c.unterfallart << " " << c.year;
  }
  EXPECT_EQ(swappedHint("2010", "58"), "'2010 58' looks swapped: UNTERFALLART comes before JAHR, as in '58 2010'");
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [] { readYearWithHint("2010", "58", "JAHR"); },
      "JAHR must be a year of four digits such as 2010, not '58'; '2010 58' looks swapped: UNTERFALLART comes "
      "before JAHR, as in '58 2010'"));
  EXPECT_TRUE(throwsWithMessage<UsageError>([] { readYearWithHint("58", "10", "JAHR"); },
                                            "JAHR must be a year of four digits such as 2010, not '10'"));
  EXPECT_EQ(readYearWithHint("58", "2010", "JAHR"), 2010);
}

TEST(Hints, FieldIdsToTry) {
  const struct {
    const char* field;
    std::vector<std::string> suggestions;
  } cases[] = {
      {"9", {"09"}},
      {"09", {}},
      {"99", {}},  // only a one-digit id gains a zero
      {"berater_plz", {"BERATER_PLZ"}},
      {"Berater_Plz", {"BERATER_PLZ"}},
      {"BERATER_PLZ", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fieldSuggestions(c.field), c.suggestions) << c.field;
  }
}

TEST(Hints, TheFieldOneEditAway) {
  const std::vector<std::string> known = {"09", "10", "BERATER_PLZ", "BERATER_ORT"};
  const struct {
    const char* field;
    std::optional<std::string> next_;
  } cases[] = {
      {"BERATER_PLY", "BERATER_PLZ"},   // replaced
      {"BERATER_PL", "BERATER_PLZ"},    // removed
      {"BERATER_PLZZ", "BERATER_PLZ"},  // added
      {"berater_ply", "BERATER_PLZ"},   // regardless of case
      {"090", "09"},
      {"1", "10"},  // the first in the list's order that is one edit away
      {"BERATER", std::nullopt},
      {"XYZ", std::nullopt},
      {"09", std::nullopt},  // no edit is no hint: the field exists
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestField(c.field, known), c.next_) << c.field;
  }
  EXPECT_EQ(didYouMean("09"), "did you mean 09?");
}

// Only what the caller finds is named: the other spellings of the id first,
// then the field one edit away.
TEST(Hints, TheFieldMeantIsOneThatIsFound) {
  const std::vector<std::string> known = {"BERATER_PLZ", "BERATER_ORT"};
  const struct {
    const char* field;
    std::vector<std::string> found;
    std::optional<std::string> meant;
  } cases[] = {
      {"9", {"BERATER_PLZ", "09"}, "09"},
      {"berater_plz", {"BERATER_PLZ"}, "BERATER_PLZ"},
      {"berater_ply", {"BERATER_PLY", "BERATER_PLZ"}, "BERATER_PLY"},  // the spelling before the edit
      {"berater_ply", {"BERATER_PLZ"}, "BERATER_PLZ"},
      {"BERATER_PLY", {}, std::nullopt},  // one edit away, but not found
      {"XYZ", {"BERATER_PLZ", "09"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = [&](const std::string& id_) {
      return std::find(c.found.begin(), c.found.end(), id_) != c.found.end();
    };
    EXPECT_EQ(meantField(c.field, known, found), c.meant) << c.field;
  }
}

}  // namespace
