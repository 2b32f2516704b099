#pragma once

#include <cstdint>

// The counts that the built-in data must come to, written apart from its rows
// on purpose: the build counts what data/Jahre.h, data/Vordrucke.h and
// data/FeldListe.h make and compares it with these, so that a change of the
// rows that was not meant shows as a count that differs. A keeper who changes
// the rows on purpose writes here the numbers that the build names.
namespace feldstamm::daten {

// The records of a year's Kennzahl list: the rows of the field list that
// list the year.
struct KennzahlAnzahl {
  std::int32_t jahr;
  std::int32_t saetze;
};

// The entries of a year's field list of each form: the rows of the field
// list that list the year and are on the form.
struct FeldAnzahl {
  std::int32_t jahr;
  std::int32_t ust1a;
  std::int32_t ust1h;
};

// clang-format off
// jahr, saetze
inline constexpr KennzahlAnzahl erwarteteKennzahlSaetze[] = {
    {2002, 95}, {2003, 96}, {2004, 96}, {2005, 99}, {2006, 100}, {2007, 100}, {2008, 100}, {2009, 100}, {2010, 103},
};

// jahr, ust1a, ust1h
inline constexpr FeldAnzahl erwarteteFeldEintraege[] = {
    {2002, 94, 60}, {2003, 95, 60}, {2004, 95, 60}, {2005, 98, 60}, {2006, 99, 60},
    {2007, 99, 60}, {2008, 99, 60}, {2009, 99, 60}, {2010, 102, 60},
};
// clang-format on

// The Kennzahl records of all years: one for each row of the field list.
inline constexpr std::int32_t erwarteteKennzahlPool = 109;
// The field records of each form: one for each field id on the form.
inline constexpr std::int32_t erwarteteFeldSaetzeUst1a = 108;
inline constexpr std::int32_t erwarteteFeldSaetzeUst1h = 60;
// The field entries of all years and forms together.
inline constexpr std::int32_t erwarteteFeldEintraegeAllerJahre = 1420;
// The forms of all years: each form in each year.
inline constexpr std::int32_t erwarteteFormulare = 18;

}  // namespace feldstamm::daten
