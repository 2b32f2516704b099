#pragma once

// The built-in field data: which fields each form has in each year.

#include <cstdint>

namespace feldstamm {

// One field of one form, shared by every year in which the form has it.
struct t_feld {
  std::uint32_t sortId;  // sort id of the form: 57001 USt1H, 58001 USt1A
  char Feldkennung[32];  // field id such as "09" or "BERATER_PLZ", NUL-terminated and NUL-filled
};

// The field list of one form in one year.
struct t_feld_vordruck {
  char name[16];                // form name, "USt1A" or "USt1H", NUL-terminated and NUL-filled
  std::int32_t anzahlFelder;    // number of entries of `felder`
  const t_feld* const* felder;  // the form's fields, ascending byte order of the field id
};

// One assessment year.
struct t_feld_jahr {
  char jahrText[8];              // the year as text, as in "2002", NUL-terminated and NUL-filled
  std::int32_t jahr;             // the same year as a number
  std::int32_t anzahlVordrucke;  // number of entries of `vordrucke` (2)
  std::int32_t feldOffset;       // sum of `anzahlFelder` of all earlier years
  std::int32_t anzahlFelder;     // number of entries of `felder`
  const t_feld* const* felder;   // complete list: the USt1H list followed by the USt1A list
  t_feld_vordruck vordrucke[2];  // the per-form lists, USt1A first, then USt1H
};

// The root of the built-in field data.
struct t_feld_daten {
  std::int32_t anzahlJahre;  // number of year records (9)
  const t_feld_jahr* jahre;  // the first of `anzahlJahre` consecutive year records, ascending by year
};

// The one root of the built-in field data: the years of data/Jahre.h of the
// forms USt1H and USt1A. The data is constant and the root is initialised before any
// code runs, so every call, from any thread, returns the same complete root.
const t_feld_daten* getFeldDaten();

}  // namespace feldstamm
