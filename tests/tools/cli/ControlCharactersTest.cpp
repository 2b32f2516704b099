/*
 * Checks two escapers that make text printable. The one for plain text turns control characters
 * and the bytes of broken UTF-8 into visible escapes; the one for JSON works on a document already
 * written out and must leave its meaning unchanged.
 */
#include "tools/cli/ControlCharacters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using feldstamm::cli::escapeControlCharacters;
using feldstamm::cli::escapeJsonControlCharacters;
using namespace std::string_literals;

TEST(ControlCharacters, ControlCharactersAndBrokenUtf8AreEscaped) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"09 Stra\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80 C:\\x",
       "09 Stra\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80 C:\\x"},
      {"a\nb", "a\\nb"},
      {"\r\t", "\\r\\t"},
      {"\x1B[31m", "\\x1B[31m"},
      {"\0x"s, "\\x00x"},
      {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
      {"\x20\x7E", "\x20\x7E"},
      // the C1 controls, CSI among them, as they arrive in UTF-8
      {"\xC2\x80\xC2\x9B\xC2\x9F", "\\u0080\\u009B\\u009F"},
      {"\xC2\xA0", "\xC2\xA0"},  // no-break space, the first after them
      // bytes that are no part of valid UTF-8
      {"\xFF", "\\xFF"},
      {"a\xC3", "a\\xC3"},                           // cut short
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\x80"
       "a",
       "\\x80"
       "a"},  // a stray continuation byte
      {"\xE2\x82"
       "\n",
       "\\xE2\\x82\\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escapeControlCharacters(c.text), c.expected) << c.expected;
  }
}

TEST(ControlCharacters, EveryByteComesOutPrintable) {
  for (int byte = 0; byte < 256; ++byte) {
    // The closing bracket is no continuation byte, so a byte from 0x80 up is broken UTF-8 here and
    // must come out as ASCII.
    const std::string result = escapeControlCharacters("<" + std::string(1, static_cast<char>(byte)) + ">");
    for (const char c : result) {
      // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F && u < 0x80) << byte << ": " << result;
    }
  }
}

TEST(ControlCharacters, JsonGetsDelAndC1EscapedAndStaysTheSameDocument) {
  const nlohmann::ordered_json document = {
      {"field",
       "a\x7F"
       "b\xC2\x85"
       "c\xC2\x9B"
       "\n\xC3\xBC"},
      {"kein",
       "Stra\xC3\x9F"
       "e"},
  };
  const std::string written = escapeJsonControlCharacters(document.dump());
  EXPECT_EQ(written, R"({"field":"a\u007fb\u0085c\u009b\n)"
                     "\xC3\xBC"
                     R"(","kein":"Stra)"
                     "\xC3\x9F"
                     R"(e"})");
  EXPECT_EQ(nlohmann::ordered_json::parse(written), document);
  // An escape already there stays as it is; doubling its backslash would change the string's
  // value.
  EXPECT_EQ(escapeJsonControlCharacters(R"({"a":"\u00fc"})"), R"({"a":"\u00fc"})");
}

}  // namespace
