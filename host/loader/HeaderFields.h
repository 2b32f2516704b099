#pragma once

// The reading of a binary file's headers that the ELF and the PE checks
// share (ElfCheck.cpp, PeCheck.cpp): numbers of a given width and byte
// order, and whether a part of the file lies within it. Internal to the
// loader, not installed.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace feldstamm::loader::detail {

inline std::string asText(std::uint64_t wert) { return std::to_string(wert); }

// An unsigned little- or big-endian number of `breite` bytes at `stelle` of a
// header already read.
inline std::uint64_t zahl(std::span<const unsigned char> bytes, std::size_t stelle, std::size_t breite,
                          bool grossEndian) {
  std::uint64_t wert = 0;
  for (std::size_t i = 0; i < breite; ++i) {
    const unsigned char byte = bytes[stelle + (grossEndian ? i : breite - 1 - i)];
    wert = (wert << 8) | byte;
  }
  return wert;
}

// "ends at byte N, beyond the end of the file (M bytes)" or nullopt.
inline std::optional<std::string> jenseitsDesEndes(const std::string& was, std::uint64_t anfang, std::uint64_t laenge,
                                                   std::uint64_t groesse) {
  if (anfang <= groesse && laenge <= groesse - anfang) {
    return std::nullopt;
  }
  const std::string ende = laenge <= UINT64_MAX - anfang ? "at byte " + asText(anfang + laenge) : "beyond 2^64";
  return "truncated: " + was + " ends " + ende + ", the file has " + asText(groesse) + " bytes";
}

}  // namespace feldstamm::loader::detail
