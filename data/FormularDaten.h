#pragma once

// The built-in form data: the forms of each year.

#include <cstdint>

namespace feldstamm {

// One form of one assessment year, as built into the library.
struct t_formular {
  std::int32_t jahr;          // the assessment year
  char name[12];              // form name, NUL-terminated and NUL-filled
  std::int32_t unterfallArt;  // number of the sub-case type the form belongs to
  std::uint32_t sortId;       // the form's sort id; the field data marks fields with it
  std::int32_t wert1;         // further number, passed on into the host's form record
  std::int32_t wert2;         // second further number, passed on the same way
};

// The root of the built-in form data.
struct t_formular_daten {
  std::int32_t anzahl;          // number of records
  const t_formular* formulare;  // the first of `anzahl` consecutive records
};

// The one root of the built-in forms: one record for each form in each year
// of data/Jahre.h, years ascending and within each year first USt1H, then
// USt1A. The same root on
// every call; it is constant, so any thread may call this at any time.
const t_formular_daten* getFormularDaten();

}  // namespace feldstamm
