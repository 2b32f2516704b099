/*
 * Checks a table record built from thirteen constructor arguments. One helper builds a record
 * whose texts and numbers all differ, and a second compares every getter with it, so construction,
 * assignment and copying share one set of expectations. Two tables of cases then cover the values
 * worked out from the texts: the maximum length read as a number and the text lengths.
 */
#include "tables/Kennzahl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using feldstamm::Kennzahl;

// Only the maximum length text varies; the other arguments are arbitrary valid fillers.
Kennzahl withMaxLaenge(const std::string& maxLaenge) {
  return Kennzahl(Veranlagungszeitraum(2005, "YYYY"), "09", 1, 1, "1", "", "9", "C", true, "", maxLaenge, " ", "1");
}

// A record with a different value in every member.
Kennzahl everyValueDifferent() {
  // Both whole numbers, 7 here and 4 for the line index, must stay different, or swapping them in
  // the constructor would go unnoticed.
  const std::uint32_t lfdNr = 7;
  return Kennzahl(Veranlagungszeitraum(2007, "YYYY"), "FELD", lfdNr, 4, "SB", "USB", "KZ", "N", true, "SD", "42", "E",
                  "12");
}

// Whether `k` holds exactly the values of everyValueDifferent().
void expectEveryValue(const Kennzahl& k) {
  EXPECT_FALSE(k.hatKeineDaten());
  EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), 2007);
  EXPECT_EQ(k.getVeranlagungszeitraum().getText().str(), "2007");
  EXPECT_EQ(k.getFeldName(), "FELD");
  EXPECT_EQ(k.getLfdNrVordruck(), 7u);
  EXPECT_EQ(k.getZeilenindex(), 4);
  EXPECT_EQ(k.getSachbereich(), "SB");
  EXPECT_EQ(k.getUntersachbereich(), "USB");
  EXPECT_EQ(k.getKennzahl(), "KZ");
  EXPECT_EQ(k.getFormat(), "N");
  EXPECT_TRUE(k.getHatFuehrende0());
  EXPECT_EQ(k.getSonderDruck(), "SD");
  // The text is kept as given, while getMaxLaenge() reads the number out of it.
  EXPECT_EQ(k.getMaxLaengeText(), "42");
  EXPECT_EQ(k.getMaxLaenge(), 42);
  EXPECT_EQ(k.getEingefKZ(), "E");
  EXPECT_EQ(k.getMaxMZI(), "12");
}

TEST(Kennzahl, ConstructorFillsEveryMemberInOrder) { expectEveryValue(everyValueDifferent()); }

TEST(Kennzahl, CopyAndAssignmentTakeEveryMember) {
  const Kennzahl source = everyValueDifferent();
  // The target's texts and numbers all differ from the source's, so one the assignment left out
  // would show its old value.
  Kennzahl target = withMaxLaenge("1");
  target = source;
  {
    SCOPED_TRACE("assigned");
    expectEveryValue(target);
  }
  {
    SCOPED_TRACE("copied");
    expectEveryValue(Kennzahl(source));
  }
}

TEST(Kennzahl, MaxLaengeReadsTheLeadingNumber) {
  // Leading white space is skipped, then one sign may follow, then decimal digits up to the first
  // other character. "0013" gives 13 because a leading zero does not mean octal; " - 5" gives 0
  // because the digits must follow the sign directly.
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"", 0},
      {"95", 95},
      {"0013", 13},
      {"  42", 42},
      {"\t\n\v\f\r 7", 7},
      {"+5", 5},
      {"-5", -5},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"+", 0},
      {"-", 0},
      {" - 5", 0},
      {"++5", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      // Beyond the int range the nearest int.
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withMaxLaenge(c.text).getMaxLaenge(), c.expected) << '"' << c.text << '"';
  }
}

// The lengths the fill needs room for: the field name's apart, and the
// longest of the other texts it sets, whichever of them that is.
TEST(Kennzahl, LengthsOfTheTextsTheFillSets) {
  const std::string lang = "ein Text, laenger als jeder andere";
  const struct {
    const char* testCase;
    std::string sachbereich, untersachbereich, kennzahl, sonderDruck;
    int year;
    std::size_t longest;
  } testCases[] = {
      {"the period's text", "", "", "", "", 2010, 4},       {"a negative year's text", "", "", "", "", -12345, 6},
      {"Sachbereich", lang, "", "", "", 2010, lang.size()}, {"Untersachbereich", "", lang, "", "", 2010, lang.size()},
      {"Kennzahl", "", "", lang, "", 2010, lang.size()},    {"Sonderdruck", "1", "2", "3", lang, 2010, lang.size()},
  };
  for (const auto& f : testCases) {
    SCOPED_TRACE(f.testCase);
    // The texts that the fill does not set as texts do not count.
    const Kennzahl k(Veranlagungszeitraum(f.year, "YYYY"), "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", 1, 1, f.sachbereich,
                     f.untersachbereich, f.kennzahl, lang, true, f.sonderDruck, lang, lang, "");
    // The format, maximum length and eingefKZ hold the 34-character text in every case, and the
    // field name has 30. An expected 4 or 6 therefore fails as soon as one of them is counted.
    EXPECT_EQ(k.laengsterWertText(), f.longest);
    EXPECT_EQ(k.feldNameLaenge(), 30u);
  }
}

}  // namespace
