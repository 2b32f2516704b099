#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// Compile-time helpers of the built-in data, and the one way to read its
// fixed-width texts back.
namespace feldstamm::daten {

// Copies `text` into a NUL-filled field, leaving room for the terminating NUL.
template <std::size_t N>
constexpr void kopiereText(char (&ziel)[N], std::string_view text) {
  for (std::size_t i = 0; i < text.size() && i + 1 < N; ++i) {
    ziel[i] = text[i];
  }
}

// Writes `zahl` as `ziffern` decimal digits from position `stelle` on.
template <std::size_t N>
constexpr void schreibeZahl(char (&ziel)[N], std::size_t stelle, std::int32_t zahl, std::size_t ziffern) {
  for (std::size_t i = ziffern; i > 0; --i, zahl /= 10) {
    ziel[stelle + i - 1] = static_cast<char>('0' + zahl % 10);
  }
}

// A text field of a record up to its first NUL, never beyond the field.
template <std::size_t N>
constexpr std::string_view textVon(const char (&feld)[N]) {
  const char* ende = std::find(std::begin(feld), std::end(feld), '\0');
  return std::string_view(feld, static_cast<std::size_t>(ende - feld));
}

// A record of a pool together with the years whose lists point to it.
template <typename Satz>
struct MitJahren {
  Satz satz;             // the record the lists point to
  std::int32_t vonJahr;  // first year that lists it
  std::int32_t bisJahr;  // last year that lists it
};

template <typename Satz>
constexpr bool imJahr(const MitJahren<Satz>& m, std::int32_t jahr) {
  return m.vonJahr <= jahr && jahr <= m.bisJahr;
}

// Number of records of the pool that the year lists and `gehoertDazu` accepts.
template <typename Pool, typename Auswahl>
constexpr std::int32_t anzahlIm(const Pool& pool, std::int32_t jahr, Auswahl gehoertDazu) {
  std::int32_t anzahl = 0;
  for (const auto& m : pool) {
    if (imJahr(m, jahr) && gehoertDazu(m.satz)) {
      ++anzahl;
    }
  }
  return anzahl;
}

// Number of entries of the lists of all years together.
template <typename Pool, typename Auswahl>
constexpr std::size_t anzahlAllerEintraege(const Pool& pool, std::int32_t vonJahr, std::int32_t bisJahr,
                                           Auswahl gehoertDazu) {
  std::size_t anzahl = 0;
  for (std::int32_t jahr = vonJahr; jahr <= bisJahr; ++jahr) {
    anzahl += static_cast<std::size_t>(anzahlIm(pool, jahr, gehoertDazu));
  }
  return anzahl;
}

// Accepts every record.
inline constexpr auto alle = [](const auto&) { return true; };

}  // namespace feldstamm::daten
