#pragma once

// The assessment years of the built-in data.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace feldstamm::daten {

// The assessment years of the built-in data, consecutive. The field, form and
// Kennzahl data, and the Kennzahl table's list of years, all follow from these
// two; a field that the data lists from the first year or up to the last one
// names them rather than the year itself.
inline constexpr std::int32_t erstesJahr = 2002;
inline constexpr std::int32_t letztesJahr = 2010;

inline constexpr std::size_t anzahlJahre = letztesJahr - erstesJahr + 1;
// The texts of a year hold exactly four digits.
static_assert(1000 <= erstesJahr && erstesJahr <= letztesJahr && letztesJahr <= 9999,
              "data/Jahre.h: erstesJahr and letztesJahr are years of four digits (1000-9999), erstesJahr no later "
              "than letztesJahr; write them so");

// The format of the period under which the plug-in gives the host a year of
// the data: the year alone, as four digits.
inline constexpr const char* jahresFormat = "YYYY";

// The year at a position of the years, from 0.
constexpr std::int32_t jahrAn(std::size_t position) { return erstesJahr + static_cast<std::int32_t>(position); }

// A year as four digits, NUL-terminated.
struct JahrText {
  char ziffern[5];
  constexpr std::string_view text() const { return {ziffern, 4}; }
};

constexpr JahrText jahrTextVon(std::int32_t jahr) {
  JahrText text{};
  for (std::size_t stelle = 4; stelle > 0; --stelle, jahr /= 10) {
    text.ziffern[stelle - 1] = static_cast<char>('0' + jahr % 10);
  }
  return text;
}

}  // namespace feldstamm::daten
