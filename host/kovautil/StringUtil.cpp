/*
 * Converts between int and text, pads numbers with zeros and changes letter case byte by byte.
 * string2Int and isNumeric share readNumber and so agree on what a number is; formatNumeric tests
 * only the form and therefore also pads digits beyond the int range. The case mapping follows the
 * Windows-1252 layout and ignores the locale.
 */
#include "host/interface/StringUtil.h"

#include <charconv>
#include <optional>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// True when the text is a sign (optional) followed by at least one digit.
bool isNumberText(const std::string& text) {
  std::size_t position = 0;
  if (position < text.size() && isSign(text[position])) {
    ++position;
  }
  if (position == text.size()) {
    return false;
  }
  for (; position < text.size(); ++position) {
    if (!isDigit(text[position])) {
      return false;
    }
  }
  return true;
}

// Keeps failure apart from the number 0: "+12" gives 12, while "", "-" and "99999999999" give
// nullopt.
std::optional<int> readNumber(const std::string& text) {
  if (!isNumberText(text)) {
    return std::nullopt;
  }
  // from_chars takes a minus sign but no plus sign.
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') {
    ++first;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) {
    return std::nullopt;  // out of the int range
  }
  return value;
}

unsigned char lowerByte(unsigned char c) {
  // Capitals lie 0x20 below their small letters, so 0xC4 becomes 0xE4. 0xD7 lies inside the range
  // but is the multiplication sign.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return static_cast<unsigned char>(c + 0x20);
  }
  if (c == 0x8A || c == 0x8C || c == 0x8E) {
    return static_cast<unsigned char>(c + 0x10);
  }
  if (c == 0x9F) {
    return 0xFF;
  }
  return c;
}

unsigned char upperByte(unsigned char c) {
  // 0xF7 is the division sign; 0xDF, just below the range, has no capital in one byte and stays.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
    return static_cast<unsigned char>(c - 0x20);
  }
  if (c == 0x9A || c == 0x9C || c == 0x9E) {
    return static_cast<unsigned char>(c - 0x10);
  }
  if (c == 0xFF) {
    return 0x9F;
  }
  return c;
}

template <typename Mapping>
KovaString mapBytes(const KovaString& text, Mapping mapping) {
  std::string result = text.str();
  for (char& c : result) {
    // The cast to unsigned char matters where char is signed: 0xE4 would be negative there and
    // miss the range tests.
    c = static_cast<char>(mapping(static_cast<unsigned char>(c)));
  }
  return KovaString(result);
}

}  // namespace

KovaString int2String(int value) { return KovaString(std::to_string(value)); }

// Text that is no number gives 0, just as "0" does; only isNumeric tells them apart.
int string2Int(const KovaString& text) { return readNumber(text.str()).value_or(0); }

bool isNumeric(const KovaString& text) { return readNumber(text.str()).has_value(); }

KovaString formatNumeric(const KovaString& text, unsigned int width) {
  const std::string& digits = text.str();
  // The length test also keeps the subtraction below from wrapping around.
  if (!isNumberText(digits) || digits.size() >= width) {
    return text;
  }
  const std::size_t signLength = isSign(digits.front()) ? 1 : 0;
  std::string result = digits;
  // The zeros go behind the sign, which counts towards the width: "-7" at width 4 becomes "-007".
  result.insert(signLength, width - digits.size(), '0');
  return KovaString(result);
}

KovaString tolower(const KovaString& text) { return mapBytes(text, lowerByte); }
KovaString toupper(const KovaString& text) { return mapBytes(text, upperByte); }
