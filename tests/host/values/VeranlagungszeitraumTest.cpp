/*
 * Checks how Veranlagungszeitraum reads a period from digits and a format that gives each digit
 * its letter, and how such periods are copied, assigned, compared and printed. The number
 * constructor reports a failure through the object's fields, while parse throws
 * InvalidFormatException. Most tests state the whole outcome as a Felder row and hand it to
 * expectFields. Digits read before a fault stay in the object, so failed reads are checked for
 * their fields too.
 */
#include "host/interface/Veranlagungszeitraum.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/interface/InvalidFormatException.h"
#include "tests/support/ExpectThrow.h"

namespace {

using feldstamm::test::throwsWithMessage;
using kova::exception::InvalidFormatException;

// The expected state of one period. In the rows below, kind is -1 after a failed read, 1 with a
// day, 2 with a month, 3 with a quarter such as 41, and 0 otherwise; quartal is -1 where there is
// none, and invalid is 1 for a failed or default period.
struct Felder {
  int kind;
  int year;
  int zeitraum;
  int tag;
  int quartal;
  const char* text;
  int invalid;
};

// Uses EXPECT throughout, so one wrong field does not hide the others, and name tells the table
// rows apart. The reserved word has to be 0, so this does not fit an object on which setReserviert
// stored another value.
void expectFields(const Veranlagungszeitraum& v, const Felder& f, const std::string& name) {
  EXPECT_EQ(v.getArt(), f.kind) << name;
  EXPECT_EQ(v.getJahr(), f.year) << name;
  EXPECT_EQ(v.getZeitraum(), f.zeitraum) << name;
  EXPECT_EQ(v.getTag(), f.tag) << name;
  EXPECT_EQ(v.getQuartal(), f.quartal) << name;
  EXPECT_EQ(v.getText().str(), f.text) << name;
  EXPECT_EQ(v.getUngueltig(), f.invalid) << name;
  EXPECT_EQ(v.getReserviert(), 0u) << name;
}

// A successful read widens short years: 5 becomes 2005, 98 becomes 1998 and 100 becomes 2100,
// while the text stays as the number was given. A month also yields its quarter, so 4 gives 42 and
// 12 gives 44. Under ZZ, 41 is a quarter and 12 a month, but 19 and 0 leave kind 0 and no quarter.
TEST(Veranlagungszeitraum, NumberConstructor) {
  const struct {
    int number;
    // Y collects the year, M and Z the period within it, and T the day. With 201052 under YYZYYZ,
    // the Y digits 2, 0, 0, 5 give 2005 and the Z digits 1, 2 give 12.
    const char* format;
    Felder expected;
  } cases[] = {
      {2005, "YYYY", {0, 2005, 0, 0, -1, "2005", 0}},
      {2010, "YYYY", {0, 2010, 0, 0, -1, "2010", 0}},
      // 5 comes back from formatNumeric as 0005, read as 5 and widened.
      {5, "YYYY", {0, 2005, 0, 0, -1, "5", 0}},
      {98, "YY", {0, 1998, 0, 0, -1, "98", 0}},
      {99, "YY", {0, 1999, 0, 0, -1, "99", 0}},
      {0, "YY", {0, 2000, 0, 0, -1, "0", 0}},
      {100, "YYY", {0, 2100, 0, 0, -1, "100", 0}},
      // Too long for the format: fails before reading anything.
      {20051, "YYYY", {-1, 0, 0, 0, -1, "20051", 1}},
      // A minus sign is no digit.
      {-5, "YYYY", {-1, 0, 0, 0, -1, "-5", 1}},
      // An unknown letter: the digits read so far stay, not widened.
      {2005, "YYYX", {-1, 200, 0, 0, -1, "2005", 1}},
      {200504, "YYYYMM", {2, 2005, 4, 0, 42, "200504", 0}},
      {200541, "YYYYZZ", {3, 2005, 41, 0, 41, "200541", 0}},
      {200519, "YYYYZZ", {0, 2005, 19, 0, -1, "200519", 0}},
      {200500, "YYYYZZ", {0, 2005, 0, 0, -1, "200500", 0}},
      {20051231, "YYYYMMTT", {1, 2005, 12, 31, 44, "20051231", 0}},
      // The digits of one letter need not stand together.
      {201052, "YYZYYZ", {2, 2005, 12, 0, 44, "201052", 0}},
      {2005, nullptr, {-1, 0, 0, 0, -1, "2005", 1}},
  };
  for (const auto& c : cases) {
    // One row has a null format, which must not be appended to a std::string.
    const std::string name = std::to_string(c.number) + " " + (c.format ? c.format : "(null)");
    expectFields(Veranlagungszeitraum(c.number, c.format), c.expected, name);
  }
}

TEST(Veranlagungszeitraum, DefaultIsInvalidAndSoIsItsCopy) {
  const Veranlagungszeitraum empty;
  expectFields(empty, {-1, 0, 0, 0, -1, "", 1}, "default");
  const Veranlagungszeitraum copy(empty);
  expectFields(copy, {-1, 0, 0, 0, -1, "", 1}, "copy");
}

// The length is compared first, so "200" fails before a digit is looked at, while "-005" has the
// right length and fails at its sign. Format letters are case-sensitive. The messages are Latin-1,
// with \xFC as the single byte for ü.
TEST(Veranlagungszeitraum, ParseThrowsItsThreeMessages) {
  const struct {
    const char* text;
    const char* format;
    const char* message;
  } cases[] = {
      {"200", "YYYY", "Ung\xFCltige String L\xE4nge"},
      {"20055", "YYYY", "Ung\xFCltige String L\xE4nge"},
      {"-005", "YYYY", "Zeitraum nicht numerisch."},
      {"20 5", "YYYY", "Zeitraum nicht numerisch."},
      {"2005", "YYYX", "Ung\xFCltige Formatangabe: YYYX"},
      {"2005", "yyyy", "Ung\xFCltige Formatangabe: yyyy"},
      // The digit test comes first at each position.
      {"200a", "YYYX", "Zeitraum nicht numerisch."},
      // A letter that collects more digits than 32 bits hold.
      {"99999999999", "YYYYYYYYYYY", "Zeitraum zu gro\xDF."},
  };
  for (const auto& c : cases) {
    // A new object for each row, because a failed parse leaves the digits it has read behind.
    Veranlagungszeitraum v;
    EXPECT_TRUE(throwsWithMessage<InvalidFormatException>([&] { v.parse(c.text, c.format); }, c.message))
        << c.text << " / " << c.format;
  }
}

// With no digits the year stays 0, and widening still applies to it, giving 2000 as for 0 under
// YY.
TEST(Veranlagungszeitraum, ParseOfEmptyTextUnderEmptyFormatReadsNothing) {
  Veranlagungszeitraum v;
  v.parse("", "");
  EXPECT_EQ(v.getArt(), 0);
  EXPECT_EQ(v.getJahr(), 2000);
}

TEST(Veranlagungszeitraum, ParseTakesANullFormatAsTheEmptyOne) {
  Veranlagungszeitraum blank;
  blank.parse("", nullptr);
  // The read succeeds with kind 0, yet invalid is still 1 as in a default object: parse itself
  // does not clear that flag.
  expectFields(blank, {0, 2000, 0, 0, -1, "", 1}, "empty text");
  Veranlagungszeitraum ziffern;
  EXPECT_TRUE(throwsWithMessage<InvalidFormatException>([&] { ziffern.parse("2005", nullptr); },
                                                        "Ung\xFCltige String L\xE4nge"));
}

// The tenth digit decides: 214748364 * 10 + 7 is the largest 32-bit int, and 8 would be one more.
// That digit is refused before it is stored, so the year keeps its first nine digits.
TEST(Veranlagungszeitraum, LongestYearThatFitsIsReadAndTheNextDigitFails) {
  Veranlagungszeitraum fits;
  fits.parse("2147483647", "YYYYYYYYYY");
  EXPECT_EQ(fits.getJahr(), 2147483647);

  Veranlagungszeitraum over;
  EXPECT_THROW(over.parse("2147483648", "YYYYYYYYYY"), InvalidFormatException);
  EXPECT_EQ(over.getJahr(), 214748364);  // the digits read before the fault stay
}

TEST(Veranlagungszeitraum, CopyZeroesReserviertAndAssignmentKeepsTheTargets) {
  Veranlagungszeitraum source(2005, "YYYY");
  source.setReserviert(7);
  const Veranlagungszeitraum copy(source);
  EXPECT_EQ(copy.getReserviert(), 0u);
  EXPECT_EQ(copy.getJahr(), 2005);

  Veranlagungszeitraum target(2010, "YYYY");
  // Neither 0 nor the source's 7, so both a copied and a cleared reserved word would show after
  // the assignment.
  target.setReserviert(3);
  target = source;
  EXPECT_EQ(target.getReserviert(), 3u);
  EXPECT_EQ(target.getJahr(), 2005);
  EXPECT_EQ(target.getText().str(), "2005");
}

// Every value but the reserved word, from a period of each kind.
TEST(Veranlagungszeitraum, AssignmentTakesEveryValue) {
  const struct {
    int number;
    const char* format;
    Felder expected;
  } cases[] = {
      {20051231, "YYYYMMTT", {1, 2005, 12, 31, 44, "20051231", 0}},
      {200504, "YYYYMM", {2, 2005, 4, 0, 42, "200504", 0}},
      {200541, "YYYYZZ", {3, 2005, 41, 0, 41, "200541", 0}},
      {2005, "YYYX", {-1, 200, 0, 0, -1, "2005", 1}},
  };
  for (const auto& c : cases) {
    // The target starts with a year, month, day and quarter of its own, so a field that assignment
    // left out would show. After 200541, for example, the day has to be 0, not 2.
    Veranlagungszeitraum target(20100102, "YYYYMMTT");
    target = Veranlagungszeitraum(c.number, c.format);
    expectFields(target, c.expected, c.format);
  }
}

// The first field that differs decides, so 20050101 and 20050102 are told apart by the day alone.
// The number 20051 is too long for YYYY and leaves the same fields as a default period, whose year
// 0 sorts before 2005.
TEST(Veranlagungszeitraum, CompareByYearQuarterPeriodAndDay) {
  const auto vz = [](int number, const char* format) { return Veranlagungszeitraum(number, format); };
  const struct {
    Veranlagungszeitraum links;
    Veranlagungszeitraum rechts;
    int expected;
  } cases[] = {
      {vz(2005, "YYYY"), vz(2005, "YYYY"), 0},
      {vz(2005, "YYYY"), vz(2006, "YYYY"), -1},
      {vz(2006, "YYYY"), vz(2005, "YYYY"), 1},
      {vz(20050101, "YYYYMMTT"), vz(20050102, "YYYYMMTT"), -1},
      {vz(20050102, "YYYYMMTT"), vz(20050101, "YYYYMMTT"), 1},
      {vz(200541, "YYYYZZ"), vz(200542, "YYYYZZ"), -1},
      // 5 and 2005 both read as the year 2005; the text takes no part.
      {vz(5, "YYYY"), vz(2005, "YYYY"), 0},
      // A default period equals one with year 0, quarter -1, period 0, day 0.
      {Veranlagungszeitraum(), vz(20051, "YYYY"), 0},
      {Veranlagungszeitraum(), vz(2005, "YYYY"), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.links.compare(c.rechts), c.expected) << c.links << " vs " << c.rechts;
    EXPECT_EQ(c.links == c.rechts, c.expected == 0) << c.links << " vs " << c.rechts;
  }
}

// The text is written as given, so 5 is not printed as its widened year 2005, and a default period
// writes nothing after the last bar.
TEST(Veranlagungszeitraum, StreamWritesTheText) {
  std::ostringstream out;
  out << Veranlagungszeitraum(5, "YYYY") << '|' << Veranlagungszeitraum(2010, "YYYY") << '|' << Veranlagungszeitraum();
  EXPECT_EQ(out.str(), "5|2010|");
}

}  // namespace
