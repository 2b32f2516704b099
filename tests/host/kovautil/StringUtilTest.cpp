#include "host/interface/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(Int2String, WritesDecimalWithoutPadding) {
  const struct {
    int value;
    const char* expected;
  } cases[] = {
      {2002, "2002"}, {0, "0"}, {5, "5"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(int2String(c.value).str(), c.expected) << c.value;
  }
}

TEST(String2Int, ReadsNumberTextsAndGivesZeroForEverythingElse) {
  const struct {
    const char* text;
    bool numeric;
    int value;
    // clang-format off
  } cases[] = {
      {"58", true, 58},
      {"0", true, 0},
      {"007", true, 7},
      {"-12", true, -12},
      {"+12", true, 12},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},    // one above the range
      {"-2147483649", false, 0},   // one below the range
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"Bilanz", false, 0},
      {"58a", false, 0},
      {" 58", false, 0},
      {"58 ", false, 0},
      {"5 8", false, 0},
      {"--5", false, 0},
      {"\xFC", false, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    // string2Int gives 0 both for "0" and for "Bilanz", so only isNumeric tells a real zero from a
    // refusal. Digits alone are not enough: "2147483648" is refused because it does not fit an
    // int.
    EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
    EXPECT_EQ(string2Int(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(FormatNumeric, PadsNumberTextsToTheWidth) {
  const struct {
    const char* text;
    unsigned int width;
    const char* expected;
    // clang-format off
  } cases[] = {
      {"2010", 4, "2010"},   // a four-digit year stays
      {"5", 4, "0005"},
      {"98", 2, "98"},
      {"0", 2, "00"},
      {"", 0, ""},
      {"5", 0, "5"},         // wider than the width: unchanged
      {"20051", 4, "20051"},
      {"-5", 4, "-005"},     // the sign stays in front
      {"-2005", 4, "-2005"},
      {"+5", 3, "+05"},
      {"abc", 6, "abc"},     // not a number text: unchanged
      {"", 4, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The sign counts towards the width: "-5" at width 4 gets two zeros and becomes "-005". The
    // empty text is no number, so it stays empty at width 4 instead of becoming "0000".
    EXPECT_EQ(formatNumeric(c.text, c.width).str(), c.expected) << '"' << c.text << "\" width " << c.width;
  }
}

TEST(FormatNumeric, EveryNonNegativeNumberUpToTheWidthBecomesOnlyDigits) {
  for (int value : {0, 1, 9, 10, 99, 100, 999, 1000, 2010, 9999}) {
    const std::string result = formatNumeric(int2String(value), 4).str();
    EXPECT_EQ(result.size(), 4u) << value;
    // The size check alone would also accept padding with blanks.
    EXPECT_EQ(result.find_first_not_of("0123456789"), std::string::npos) << value;
    EXPECT_EQ(std::stoi(result), value);
  }
}

TEST(CaseMapping, FollowsWindows1252) {
  const struct {
    const char* text;
    const char* lower;
    const char* upper;
    // clang-format off
  } cases[] = {
      {"Bilanz", "bilanz", "BILANZ"},
      {"USt1A", "ust1a", "UST1A"},
      {"", "", ""},
      {"\xDC" "ber", "\xFC" "ber", "\xDC" "BER"},   // Ü / ü
      {"\xC4\xD6", "\xE4\xF6", "\xC4\xD6"},          // Ä Ö
      {"\xDF", "\xDF", "\xDF"},                      // sharp s has no capital here
      {"\xD7\xF7", "\xD7\xF7", "\xD7\xF7"},          // multiplication and division signs
      {"\x8A\x9A", "\x9A\x9A", "\x8A\x8A"},          // S with caron
      {"\x9F\xFF", "\xFF\xFF", "\x9F\x9F"},          // Y with diaeresis
      {"\x8C\x9C", "\x9C\x9C", "\x8C\x8C"},          // ligature OE
      {"\x8E\x9E", "\x9E\x9E", "\x8E\x8E"},          // Z with caron
      {"\x8B\x9B\x8D\x9D", "\x8B\x9B\x8D\x9D", "\x8B\x9B\x8D\x9D"},  // their neighbours have no case
      {"1_#-", "1_#-", "1_#-"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(tolower(KovaString(c.text)).str(), c.lower) << c.text;
    EXPECT_EQ(toupper(KovaString(c.text)).str(), c.upper) << c.text;
  }
}

TEST(KovaStringValue, CopiesAreIndependentAndOrderIsBytewiseUnsigned) {
  KovaString a("abc");
  KovaString b(a);
  b += KovaString("d");
  EXPECT_EQ(a.str(), "abc");
  EXPECT_EQ(b.str(), "abcd");
  EXPECT_TRUE(a < b);                                 // a prefix sorts first
  // Compared as signed char, 0xFC would be -4 and sort before 'z', which is 122.
  EXPECT_TRUE(KovaString("z") < KovaString("\xFC"));  // 0xFC above 'z'
  EXPECT_EQ(KovaString(static_cast<const char*>(nullptr)).length(), 0u);
  EXPECT_EQ((KovaString("20") + KovaString("10")).str(), "2010");
}

// Each of the six comparisons, on texts below, equal to and above each other.
TEST(KovaStringValue, EveryComparisonAnswersForLessEqualAndGreater) {
  const struct {
    const char* left;
    const char* right;
    bool less, equal;
  } cases[] = {
      {"a", "b", true, false},  {"b", "a", false, false},    {"ab", "ab", false, true},
      {"a", "ab", true, false}, {"\xFC", "z", false, false}, {"", "", false, true},
  };
  for (const auto& c : cases) {
    const KovaString l(c.left);
    const KovaString r(c.right);
    const bool greater = !c.less && !c.equal;
    SCOPED_TRACE(std::string(c.left) + " / " + c.right);
    EXPECT_EQ(l < r, c.less);
    EXPECT_EQ(l <= r, c.less || c.equal);
    EXPECT_EQ(l == r, c.equal);
    EXPECT_EQ(l != r, !c.equal);
    EXPECT_EQ(l >= r, greater || c.equal);
    EXPECT_EQ(l > r, greater);
  }
}

}  // namespace
