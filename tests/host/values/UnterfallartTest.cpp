/*
 * Checks Unterfallart as a value that is either a number or a name: what its constructors keep,
 * how two values compare, and how a std::set orders them. Text that reads as a number keeps its
 * spelling beside the number, while any other text gets the number -99. The tables therefore check
 * number and text separately, and the set relies on the order the comparison table sets out.
 */
#include "host/interface/Unterfallart.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Unterfallart, Constructors) {
  const struct {
    Unterfallart value;
    int number;
    const char* text;
  } cases[] = {
      {Unterfallart(57), 57, "57"},
      {Unterfallart(-3), -3, "-3"},
      {Unterfallart("58"), 58, "58"},
      {Unterfallart("058"), 58, "058"},
      {Unterfallart("Bilanz"), -99, "Bilanz"},
      {Unterfallart(""), -99, ""},
      {Unterfallart(static_cast<const char*>(nullptr)), -99, ""},
      {Unterfallart("99999999999"), -99, "99999999999"},  // isNumeric rejects it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.getNummer(), c.number) << c.text;
    EXPECT_EQ(c.value.getText().str(), c.text);
  }
}

TEST(Unterfallart, CompareNumbersAsNumbersAndOtherwiseTextsIgnoringCase) {
  const struct {
    Unterfallart links;
    Unterfallart rechts;
    int expected;
    // clang-format off
  } cases[] = {
      {Unterfallart(57), Unterfallart(58), -1},
      {Unterfallart(58), Unterfallart(57), 1},
      {Unterfallart(58), Unterfallart("58"), 0},
      {Unterfallart(9), Unterfallart(10), -1},          // as numbers, not as texts
      {Unterfallart(58), Unterfallart("058"), 0},
      {Unterfallart("Bilanz"), Unterfallart("BILANZ"), 0},
      {Unterfallart(58), Unterfallart("Bilanz"), -1},   // "58" sorts before "bilanz"
      {Unterfallart("Bilanz"), Unterfallart(58), 1},
      {Unterfallart(9), Unterfallart("10x"), 1},        // a name: texts "9" and "10x"
      {Unterfallart("abc"), Unterfallart("abcd"), -1},  // a prefix first
      {Unterfallart("\xDC"), Unterfallart("\xFC"), 0},  // Ü and ü
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto name = c.links.getText().str() + " vs " + c.rechts.getText().str();
    // The result is compared with exactly -1, 0 or 1, not just by its sign, and both operators
    // have to agree with it.
    EXPECT_EQ(c.links.compare(c.rechts), c.expected) << name;
    EXPECT_EQ(c.links == c.rechts, c.expected == 0) << name;
    EXPECT_EQ(c.links < c.rechts, c.expected == -1) << name;
  }
}

TEST(Unterfallart, OrderedSetCollapsesEquivalentTypes) {
  const std::set<Unterfallart> set = {Unterfallart(58), Unterfallart("Bilanz"), Unterfallart(57), Unterfallart("58"),
                                      Unterfallart("BILANZ")};
  // The third and fourth values add nothing new for 58, nor does "BILANZ" for "Bilanz". A set
  // keeps the element inserted first, so the name is still spelled "Bilanz" below, after the
  // numbers 57 and 58.
  ASSERT_EQ(set.size(), 3u);
  auto it = set.begin();
  EXPECT_EQ((it++)->getNummer(), 57);
  EXPECT_EQ((it++)->getNummer(), 58);
  EXPECT_EQ(it->getText().str(), "Bilanz");
}

}  // namespace
