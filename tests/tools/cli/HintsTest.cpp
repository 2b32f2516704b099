/*
 * Checks the hints given for a mistaken command line: which years or sub-case types exist, which
 * arguments look swapped, and which command or field was probably meant. A hint that does not
 * apply comes back empty, as an optional without a value, an empty list or an empty string, and
 * readYearWithHint then throws its plain message. The tests of guessed words and fields count in
 * the edits that the editDistance test pins down.
 */
#include "tools/cli/Hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
    // May come unsorted and with duplicates: 2012, 2002, 2003, 2004, 2009, 2006 is put in order
    // before the runs are joined, and the second 2004 of the row above counts once. Two
    // neighbouring years already make a range, as 2002-2003 in the next test.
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
  // The optional last argument narrows the message to one sub-case type and adds "for 58".
  EXPECT_EQ(yearNotSupported("JAHR", 2099, {2010, 2009}, "58"), "JAHR 2099 is not supported for 58 (years 2009-2010)");
}

TEST(Hints, SwappedWhenTheSubCaseTypeLooksLikeAYearAndTheYearLikeASubCaseType) {
  const struct {
    const char* unterfallart;
    const char* year;
    // Both halves must fit: the first word looks like a year, the second is digits only but no
    // year. "2010 2010" gets no hint, since exchanging the two would change nothing.
    bool swapped;
  } cases[] = {
      {"2010", "58", true},    {"2010", "5", true},  {"2010", "580", true}, {"58", "2010", false},
      {"2010", "2010", false}, {"201", "58", false}, {"2010", "5x", false}, {"2010", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(swappedHint(c.unterfallart, c.year).has_value(), c.swapped) << c.unterfallart << " " << c.year;
  }
  // Compares an optional with a text, so a missing hint fails the check instead of throwing.
  EXPECT_EQ(swappedHint("2010", "58"), "'2010 58' looks swapped: UNTERFALLART comes before JAHR, as in '58 2010'");
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [] { readYearWithHint("2010", "58", "JAHR"); },
      "JAHR must be a year of four digits such as 2010, not '58'; '2010 58' looks swapped: UNTERFALLART comes "
      "before JAHR, as in '58 2010'"));
  // The year is wrong here too, but 58 does not look like a year, so no hint follows the message.
  EXPECT_TRUE(throwsWithMessage<UsageError>([] { readYearWithHint("58", "10", "JAHR"); },
                                            "JAHR must be a year of four digits such as 2010, not '10'"));
  EXPECT_EQ(readYearWithHint("58", "2010", "JAHR"), 2010);
}

TEST(Hints, SwappedWhenTheYearIsNoneAndTheFieldIdLooksLikeOne) {
  const struct {
    const char* year;
    const char* field;
    // The word in the year's place need not be a number, as BERATER_PLZ shows; it only must not be
    // a year. When it is one, as in "2010 2011", there is no hint, whatever the field looks like.
    bool swapped;
  } cases[] = {
      {"09", "2010", true},    {"BERATER_PLZ", "2010", true}, {"09", "10", false},
      {"2010", "2011", false}, {"09", "201", false},          {"09", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(swappedFieldHint(c.year, c.field).has_value(), c.swapped) << c.year << " " << c.field;
  }
  EXPECT_EQ(swappedFieldHint("09", "2010"), "'09 2010' looks swapped: JAHR comes before FELD, as in '2010 09'");
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [] { readYearWithHint("58", "09", "JAHR", "2010"); },
      "JAHR must be a year of four digits such as 2010, not '09'; '09 2010' looks swapped: JAHR comes before FELD, "
      "as in '2010 09'"));
  // The sub-case type and the year swapped come first.
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [] { readYearWithHint("2010", "58", "JAHR", "2011"); },
      "JAHR must be a year of four digits such as 2010, not '58'; '2010 58' looks swapped: UNTERFALLART comes "
      "before JAHR, as in '58 2010'"));
  // Neither hint applies: 58 is no year in the first place, and 10 is none in the field's.
  EXPECT_TRUE(throwsWithMessage<UsageError>([] { readYearWithHint("58", "09", "JAHR", "10"); },
                                            "JAHR must be a year of four digits such as 2010, not '09'"));
  // A good year is returned even though the field after it looks like a year as well.
  EXPECT_EQ(readYearWithHint("58", "2010", "JAHR", "2011"), 2010);
}

TEST(Hints, FieldIdsToTry) {
  const struct {
    const char* field;
    // Other spellings of the id, made without a list of known fields: a leading zero for a single
    // digit, capitals for small letters. The id as typed is not offered again, so "09" yields
    // nothing.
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

TEST(Hints, EditsBetweenTwoWords) {
  const struct {
    const char* a;
    const char* b;
    // Adding, removing or replacing a letter and swapping two neighbours cost one edit each. From
    // "frobnicate" to "format" that makes six: swap r and o, replace b by m, remove n, i and c,
    // and remove the final e.
    std::size_t edits;
  } cases[] = {
      {"meta", "meta", 0},    {"meta", "META", 0},  // letters regardless of case
      {"mata", "meta", 1},                          // replaced
      {"met", "meta", 1},     {"metaa", "meta", 1},        {"", "meta", 4},
      {"meta", "", 4},        {"meat", "meta", 1},  // two neighbours swapped
      {"emta", "meta", 1},    {"mtea", "meta", 1},         {"tame", "meta", 4},
      {"formt", "format", 1}, {"frobnicate", "format", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editDistance(c.a, c.b), c.edits) << c.a << " " << c.b;
    // The count must not depend on the direction, for a letter added one way is a letter removed
    // the other way.
    EXPECT_EQ(editDistance(c.b, c.a), c.edits) << c.b << " " << c.a;
  }
}

// The closest words, and how close a command's or option's name must be.
TEST(Hints, TheWordsMeant) {
  const std::vector<std::string> commands = {"register", "forms", "form", "format", "meta", "dump", "diff"};
  const struct {
    const char* word;
    // The limit grows with the length of the word typed: "frobnicate" has ten characters and may
    // be three edits off, but "format" is six away. "META" is zero edits from "meta" and still
    // gets a guess, because its spelling differs.
    std::vector<std::string> meant;
  } cases[] = {
      {"mata", {"meta"}},
      {"formt", {"forms", "form", "format"}},  // every one as close, in the list's order
      {"frm", {"form"}},                       // the closest only
      {"META", {"meta"}},
      {"meta", {}},  // the word itself is no guess
      {"x", {}},
      {"dif", {"diff"}},
      {"di", {}},                  // one edit for every three characters, at least one
      {"regsitre", {"register"}},  // eight characters: two edits
      {"rgsitre", {}},             // seven: still two, it needs three
      {"frobnicate", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(meantWords(c.word, commands), c.meant) << c.word;
  }
  // The last argument is the greatest distance allowed. Both "09" and "95" are one edit from "99",
  // while "10" is two; the repeated "09" is named once.
  EXPECT_EQ(closestWords("99", {"09", "95", "09", "10"}, 1), (std::vector<std::string>{"09", "95"}));
  // A limit of two would admit "10", but only the words at the smallest distance found are kept.
  EXPECT_EQ(closestWords("99", {"10", "09"}, 2), (std::vector<std::string>{"09"}));
  EXPECT_EQ(closestWords("99", {"10"}, 1), std::vector<std::string>{});
  EXPECT_EQ(didYouMean(std::vector<std::string>{}), "");
  // The vector is spelled out because didYouMean also takes a single word, and bare braces around
  // two literals could be read as one string built from two pointers.
  EXPECT_EQ(didYouMean(std::vector<std::string>{"09"}), "did you mean 09?");
  EXPECT_EQ(didYouMean(std::vector<std::string>{"09", "95"}), "did you mean 09 or 95?");
  EXPECT_EQ(didYouMean(std::vector<std::string>{"09", "95", "96", "98"}), "did you mean 09, 95, 96 or 98?");
}

TEST(Hints, TheFieldsOneEditAway) {
  const std::vector<std::string> known = {"09", "10", "BERATER_PLZ", "BERATER_ORT"};
  const struct {
    const char* field;
    // The limit is one edit whatever the length, unlike that of meantWords, which would allow
    // three for the eleven characters of "BERATER_PLY". "BERATER" starts two of the ids but is
    // four edits short of either.
    std::vector<std::string> nearest;
  } cases[] = {
      {"BERATER_PLY", {"BERATER_PLZ"}},   // replaced
      {"BERATER_PL", {"BERATER_PLZ"}},    // removed
      {"BERATER_PLZZ", {"BERATER_PLZ"}},  // added
      {"BERATER_PZL", {"BERATER_PLZ"}},   // swapped
      {"berater_ply", {"BERATER_PLZ"}},   // regardless of case
      {"090", {"09"}},
      {"1", {"10"}},
      {"19", {"09", "10"}},  // every one as close, in the list's order
      {"BERATER", {}},
      {"XYZ", {}},
      {"09", {}},  // no edit is no hint: the field exists
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestFields(c.field, known), c.nearest) << c.field;
  }
  EXPECT_EQ(didYouMean("09"), "did you mean 09?");
}

// Only what the caller finds is named: the other spellings of the id first,
// then every field one edit away.
TEST(Hints, TheFieldsMeantAreThoseFound) {
  const std::vector<std::string> known = {"09", "10", "BERATER_PLZ", "BERATER_ORT"};
  const struct {
    const char* field;
    // The ids the caller's check accepts. That check decides, not the known list: "BERATER_PLY" is
    // not in the list, yet it is returned as the capital spelling of "berater_ply" once it is
    // found. Known ids one edit away are tried only when no such spelling is found, and those the
    // check refuses drop out, as "09" does for "19" when only "10" is found.
    std::vector<std::string> found;
    std::vector<std::string> meant;
  } cases[] = {
      {"9", {"BERATER_PLZ", "09"}, {"09"}},
      {"berater_plz", {"BERATER_PLZ"}, {"BERATER_PLZ"}},
      {"berater_ply", {"BERATER_PLY", "BERATER_PLZ"}, {"BERATER_PLY"}},  // the spelling before the edit
      {"berater_ply", {"BERATER_PLZ"}, {"BERATER_PLZ"}},
      {"19", {"09", "10"}, {"09", "10"}},
      {"19", {"10"}, {"10"}},
      {"BERATER_PLY", {}, {}},  // one edit away, but not found
      {"XYZ", {"BERATER_PLZ", "09"}, {}},
  };
  for (const auto& c : cases) {
    const auto found = [&](const std::string& id_) {
      return std::find(c.found.begin(), c.found.end(), id_) != c.found.end();
    };
    EXPECT_EQ(meantFields(c.field, known, found), c.meant) << c.field;
  }
}

// How the positional arguments look, for the argument that is missing.
TEST(Hints, WhatAnArgumentLooksLike) {
  const struct {
    const char* name;
    const char* word;
    // A name such as JAHR, numbered or not, wants exactly four digits. UNTERFALLART takes "58" and
    // "USt1A" but refuses "2010", so a lone year is not mistaken for a sub-case type. FELD and OLD
    // accept even a word that looks like a year.
    bool fits;
  } cases[] = {
      {"JAHR", "2010", true},          {"JAHR1", "2010", true},         {"JAHR2", "58", false},
      {"JAHR", "201", false},          {"JAHR", "20100", false},        {"UNTERFALLART", "58", true},
      {"UNTERFALLART", "USt1A", true}, {"UNTERFALLART", "2010", false}, {"FELD", "2010", true},
      {"OLD", "2010", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitsArgument(c.name, c.word), c.fits) << c.name << " " << c.word;
  }
  EXPECT_EQ(exampleOf("UNTERFALLART"), "58");
  EXPECT_EQ(exampleOf("JAHR2"), "2010");
  EXPECT_EQ(exampleOf("FELD"), "09");
  // A name without an example gives an empty string.
  EXPECT_EQ(exampleOf("OLD"), "");
}

}  // namespace
