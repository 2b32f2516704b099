#pragma once

// The two forms of the built-in data, USt1H and USt1A, as every year has them.

#include <cstdint>
#include <string_view>

namespace feldstamm::daten {

// The identity of a form, the same in every year: its name, the sub-case type
// it belongs to, its sort id (by which the field data marks its fields) and
// the two further numbers that the form data passes on to the host.
struct Vordruck {
  std::string_view name;
  std::int32_t unterfallArt;
  std::uint32_t sortId;
  std::int32_t wert1;
  std::int32_t wert2;
};

inline constexpr Vordruck ust1h{"USt1H", 57, 57001, 1, 0};
inline constexpr Vordruck ust1a{"USt1A", 58, 58001, 1, 0};

// Both forms in the order of the form data within a year and of the field
// data's pool: USt1H, then USt1A, in the order of their lines above. The
// build compares each with the identity that data/Vordruckkennungen.h fixes
// for it and names the line of a form that differs.
inline constexpr Vordruck vordrucke[] = {ust1h, ust1a};

}  // namespace feldstamm::daten
