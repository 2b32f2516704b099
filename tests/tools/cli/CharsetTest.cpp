/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions. A table of known pairs
 * fixes which character each code stands for, a string of all 256 byte values goes there and back,
 * and UTF-8 that is malformed or has no Windows-1252 code must raise a ConversionError with the
 * expected message. The round trip needs the table beside it: two codes exchanged in both
 * directions alike would still come back unchanged.
 */
#include "tools/cli/Charset.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ExpectThrow.h"

namespace {

using feldstamm::cli::ConversionError;
using feldstamm::cli::cp1252ToUtf8;
using feldstamm::cli::utf8ToCp1252;
using feldstamm::test::throwsWithMessage;

// Pairs of one Windows-1252 byte and its character in UTF-8, written out
// independently of the converter's table.
struct Character {
  // Ends at the first NUL, so a pair cannot hold the byte 0x00; NulIsAnOrdinaryCharacter covers
  // that one.
  const char* cp1252;
  const char* utf8;
};

// Lists all 32 bytes from 0x80 to 0x9F, where Windows-1252 departs from Latin-1. Elsewhere a byte
// equals its code point, so samples do: 0xFC is U+00FC, in UTF-8 C3 BC. An undefined byte becomes
// the C1 control of the same number, which keeps the way back open.
constexpr Character characterTable[] = {
    {"A", "A"},
    {"\x7F", "\x7F"},
    {"\x80", "\xE2\x82\xAC"},  // euro sign
    {"\x81", "\xC2\x81"},      // undefined: the C1 control
    {"\x82", "\xE2\x80\x9A"},
    {"\x83", "\xC6\x92"},
    {"\x84", "\xE2\x80\x9E"},
    {"\x85", "\xE2\x80\xA6"},
    {"\x86", "\xE2\x80\xA0"},
    {"\x87", "\xE2\x80\xA1"},
    {"\x88", "\xCB\x86"},
    {"\x89", "\xE2\x80\xB0"},
    {"\x8A", "\xC5\xA0"},
    {"\x8B", "\xE2\x80\xB9"},
    {"\x8C", "\xC5\x92"},
    {"\x8D", "\xC2\x8D"},  // undefined
    {"\x8E", "\xC5\xBD"},
    {"\x8F", "\xC2\x8F"},  // undefined
    {"\x90", "\xC2\x90"},  // undefined
    {"\x91", "\xE2\x80\x98"},
    {"\x92", "\xE2\x80\x99"},
    {"\x93", "\xE2\x80\x9C"},
    {"\x94", "\xE2\x80\x9D"},
    {"\x95", "\xE2\x80\xA2"},
    {"\x96", "\xE2\x80\x93"},
    {"\x97", "\xE2\x80\x94"},
    {"\x98", "\xCB\x9C"},
    {"\x99", "\xE2\x84\xA2"},
    {"\x9A", "\xC5\xA1"},
    {"\x9B", "\xE2\x80\xBA"},
    {"\x9C", "\xC5\x93"},
    {"\x9D", "\xC2\x9D"},  // undefined
    {"\x9E", "\xC5\xBE"},
    {"\x9F", "\xC5\xB8"},
    {"\xA0", "\xC2\xA0"},
    {"\xE4", "\xC3\xA4"},  // a umlaut
    {"\xFC", "\xC3\xBC"},  // u umlaut
    {"\xFF", "\xC3\xBF"},
    {"Jahr: 2011 wird nicht unterst\xFCtzt!", "Jahr: 2011 wird nicht unterst\xC3\xBCtzt!"},
    {"", ""},
};

TEST(Charset, ConvertsEachCharacterBothWays) {
  for (const auto& c : characterTable) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(Charset, NulIsAnOrdinaryCharacter) {
  // Without the length 3 the constructor would stop at the NUL, and the test would pass on a plain
  // "a".
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(cp1252ToUtf8(withNul), withNul);
  EXPECT_EQ(utf8ToCp1252(withNul), withNul);
}

TEST(Charset, EveryByteSurvivesTheWayThereAndBack) {
  std::string all;
  // An int, because an unsigned char would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Charset, RejectsMalformedUtf8AndCharactersOutsideWindows1252) {
  const struct {
    const char* utf8;
    // The position is where the faulty sequence starts, not where the fault shows: "ab\xE2\x82"
    // breaks off at its end, offset 4, but byte 2 is named.
    const char* message;
    // clang-format off
  } cases[] = {
      {"\xC3", "invalid UTF-8 at byte 0"},                  // truncated
      {"ab\xE2\x82", "invalid UTF-8 at byte 2"},            // truncated three-byte sequence
      {"a\x80", "invalid UTF-8 at byte 1"},                 // stray continuation byte
      {"\xC3\x41", "invalid UTF-8 at byte 0"},              // continuation byte missing
      {"\xC0\xAF", "invalid UTF-8 at byte 0"},              // overlong slash
      {"\xE0\x80\xAF", "invalid UTF-8 at byte 0"},          // overlong, three bytes
      {"\xED\xA0\x80", "invalid UTF-8 at byte 0"},          // surrogate U+D800
      {"\xF4\x90\x80\x80", "invalid UTF-8 at byte 0"},      // beyond U+10FFFF
      {"\xFF", "invalid UTF-8 at byte 0"},
      {"\xF8\x88\x80\x80\x80", "invalid UTF-8 at byte 0"},  // five-byte form
      {"x\xC4\x80", "character U+0100 at byte 1 has no Windows-1252 code"},
      {"\xC2\x80", "character U+0080 at byte 0 has no Windows-1252 code"},  // a C1 control with a defined byte
      {"\xC2\x9F", "character U+009F at byte 0 has no Windows-1252 code"},
      {"\xE2\x82\xAD", "character U+20AD at byte 0 has no Windows-1252 code"},
      {"\xF0\x9F\x98\x80", "character U+1F600 at byte 0 has no Windows-1252 code"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<ConversionError>([&] { utf8ToCp1252(c.utf8); }, c.message)) << c.message;
  }
}

}  // namespace
