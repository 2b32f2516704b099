/*
 * Turns argument text into numbers by one strict path: readDigits accepts plain digits up to a
 * limit or gives nullopt, and readYear and readUint32 turn nullopt into a UsageError that quotes
 * the text as given. Nothing is trimmed or skipped, so " 5", "+5" and "5x" are refused.
 */
#include "tools/cli/Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "tools/cli/UsageError.h"

namespace feldstamm::cli {
namespace {

// Reads decimal digits into an unsigned value no larger than `hoechstens`;
// nullopt for anything else (empty, a sign, another character, too large).
std::optional<std::uint64_t> readDigits(std::string_view ziffern, std::uint64_t hoechstens) {
  if (ziffern.empty() || !std::all_of(ziffern.begin(), ziffern.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t wert = 0;
  const auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), wert);
  // A value too large for 64 bits shows up in `fehler`, a smaller one above the limit in the last
  // test.
  if (fehler != std::errc() || ende != ziffern.data() + ziffern.size() || wert > hoechstens) {
    return std::nullopt;
  }
  return wert;
}

}  // namespace

int readYear(std::string_view text, std::string_view name) {
  const auto wert = readDigits(text, 9999);
  // The length is tested on the text because leading zeros vanish in the value: "002010" reads as
  // 2010 but has six characters. "0999" has four and fails the lower bound.
  if (text.size() != 4 || !wert || *wert < 1000) {
    throw UsageError(std::string(name) + " must be a year of four digits such as 2010, not '" + std::string(text) +
                     "'");
  }
  return static_cast<int>(*wert);
}

std::uint32_t readUint32(std::string_view text, std::string_view name) {
  // Leading zeros are accepted here: "007" gives 7, while "4294967296" is one too large.
  const auto wert = readDigits(text, std::numeric_limits<std::uint32_t>::max());
  if (!wert) {
    throw UsageError(std::string(name) + " must be an unsigned 32-bit decimal number, not '" + std::string(text) + "'");
  }
  return static_cast<std::uint32_t>(*wert);
}

}  // namespace feldstamm::cli
