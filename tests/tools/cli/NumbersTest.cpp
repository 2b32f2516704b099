/*
 * Checks the strict readers for years and unsigned 32-bit numbers given as text. The whole text
 * must match, and anything else raises a UsageError that names the argument and quotes the text as
 * given.
 */
#include "tools/cli/Numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ExpectThrow.h"
#include "tools/cli/UsageError.h"

namespace {

using feldstamm::cli::readUint32;
using feldstamm::cli::readYear;
using feldstamm::cli::UsageError;
using feldstamm::test::throwsWithMessage;

// 1000 and 9999 are the ends of the range.
TEST(ReadYear, AcceptsYearsOfFourDigits) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"2010", 2010}, {"1000", 1000}, {"9999", 9999}, {"2002", 2002}};
  for (const auto& c : cases) {
    EXPECT_EQ(readYear(c.text, "JAHR"), c.expected) << c.text;
  }
}

// A two-digit year, a sign, a leading zero, a blank or a line break: each
// named in the one line, as given.
TEST(ReadYear, RejectsEverythingElse) {
  // The last text overflows any integer type and must still give the ordinary message, not a
  // conversion error of its own.
  for (const char* text : {"", "10", "-2010", "-", "+2010", "0999", "0005", "20x0", "10000", " 2010", "2010 ", "1e3",
                           "20\n10", "99999999999999999999999"}) {
    EXPECT_TRUE(throwsWithMessage<UsageError>(
        [&] { readYear(text, "JAHR"); },
        std::string("JAHR must be a year of four digits such as 2010, not '") + text + "'"))
        << text;
  }
}

// Leading zeros are fine here, unlike in a year. 4294967295 is 2^32 - 1, the largest value; one
// more is refused below.
TEST(ReadUint32, AcceptsUnsigned32BitDecimals) {
  const struct {
    const char* text;
    std::uint32_t expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"007", 7}, {"4294967295", 4294967295u}};
  for (const auto& c : cases) {
    EXPECT_EQ(readUint32(c.text, "--lfdnr"), c.expected) << c.text;
  }
}

TEST(ReadUint32, RejectsEverythingElse) {
  // "-1" must be refused rather than wrap round to 4294967295.
  for (const char* text : {"", "-1", "+1", "4294967296", "x", "1.0", " 1"}) {
    EXPECT_TRUE(throwsWithMessage<UsageError>(
        [&] { readUint32(text, "--zeile"); },
        std::string("--zeile must be an unsigned 32-bit decimal number, not '") + text + "'"))
        << text;
  }
}

}  // namespace
