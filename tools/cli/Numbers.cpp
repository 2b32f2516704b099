/*
 * Turns an argument's digits into a number, or throws a UsageError that names the argument and
 * quotes its text; both readers share readDigits and set their own range.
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

// Reads decimal digits into an unsigned value no larger than `atMost`;
// nullopt for anything else (empty, a sign, another character, too large).
std::optional<std::uint64_t> readDigits(std::string_view digits_, std::uint64_t atMost) {
  if (digits_.empty() || !std::all_of(digits_.begin(), digits_.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  // 4294967296 still fits 64 bits and is then refused by atMost; a number too large even for those
  // sets error.
  const auto [end_, error] = std::from_chars(digits_.data(), digits_.data() + digits_.size(), value);
  if (error != std::errc() || end_ != digits_.data() + digits_.size() || value > atMost) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int readYear(std::string_view text, std::string_view name) {
  const auto value = readDigits(text, 9999);
  // The length is checked on the text, as the value hides leading zeros: 02010 would pass as 2010.
  // 0999 has four digits but is below 1000.
  if (text.size() != 4 || !value || *value < 1000) {
    throw UsageError(std::string(name) + " must be a year of four digits such as 2010, not '" + std::string(text) +
                     "'");
  }
  return static_cast<int>(*value);
}

std::uint32_t readUint32(std::string_view text, std::string_view name) {
  const auto value = readDigits(text, std::numeric_limits<std::uint32_t>::max());
  if (!value) {
    throw UsageError(std::string(name) + " must be an unsigned 32-bit decimal number, not '" + std::string(text) + "'");
  }
  // The limit given to readDigits keeps this cast from losing anything.
  return static_cast<std::uint32_t>(*value);
}

}  // namespace feldstamm::cli
