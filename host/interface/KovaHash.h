#pragma once

// The host's interface: the string hash and the hash functors of the host's map.

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <string_view>

#include "host/interface/KovaString.h"

namespace kova::common {

// The host's string hash: each byte, taken as a signed 8-bit value (0x80 to
// 0xFF count as -128 to -1), is mixed into a 32-bit seed that starts at 0:
//   seed ^= (seed << 6) + (seed >> 2) + byte + 0x9E3779B9   (mod 2^32)
constexpr std::uint32_t stringHash(std::string_view text) {
  std::uint32_t seed = 0;
  for (const char c : text) {
    const auto byte = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    seed ^= (seed << 6) + (seed >> 2) + byte + 0x9E3779B9u;
  }
  return seed;
}

template <typename T>
struct hash;

// An integer hashes to its own 32 bits, read as unsigned.
template <>
struct hash<int> {
  std::uint32_t operator()(int value) const { return static_cast<std::uint32_t>(value); }
};

template <>
struct hash<KovaString> {
  std::uint32_t operator()(const KovaString& text) const { return stringHash(text.str()); }
};

}  // namespace kova::common
