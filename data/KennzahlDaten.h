#pragma once

// The built-in Kennzahl data: the metadata of the fields by year and running form
// number.

#include <cstdint>

namespace feldstamm {

// The metadata of one field, shared by every year that lists the field. The
// texts are NUL-terminated inside their fields.
struct t_kennzahl {
  char name[32];               // field name and search key, as in "09" or "BERATER_ORT"; at most 31 characters
  std::int32_t zeilenindex;    // line index of the field on the form
  char sachbereich[4];         // Sachbereich text ("1" for a Kennzahl field, empty for a header field)
  char untersachbereich[7];    // Untersachbereich text
  char kennzahl[4];            // the Kennzahl number as text, without a leading zero ("9" for "09")
  char format;                 // one-character format code ("C", "N", "P", "O", "J", "U", "%")
  std::int32_t hatFuehrende0;  // 1: the value keeps leading zeros; any other value: it does not
  char sonderDruck[11];        // Sonderdruck text
  char maxLaenge[5];           // maximum length as decimal text; may be empty
  char eingefKZ;               // one-character inserted-Kennzahl code (blank, P, J, E, S)
  char maxMZI[7];              // maximum MZI as decimal text
  std::int32_t maxLfNr;        // highest running form number for which this record holds
};

// The records that hold for one running form number of one year.
struct t_kennzahl_gruppe {
  char name[12];                  // the year, "_" and the running number in five digits, as in "2002_00001"
  std::int32_t lfdNr;             // running form number of the group; 1 is the base group
  std::int32_t anzahl;            // number of entries of `kennzahlen`
  const t_kennzahl** kennzahlen;  // ascending byte order of `name`; writable, so that the table can
                                  // restore that order in place if it was lost
};

// The groups of one year.
struct t_kennzahl_jahr {
  char jahrText[8];             // the year as text, as in "2002"
  std::int32_t anzahl;          // number of entries of `gruppen`
  t_kennzahl_gruppe** gruppen;  // the year's groups, the base group first
};

// One entry of the year directory. The table selects an entry by its
// position in the directory, not by these texts.
struct t_kennzahl_index {
  char jahrText[8];            // the year as text, as in "2002"
  std::int32_t jahr;           // the same year as a number
  t_kennzahl_jahr* jahrDaten;  // the groups of that year
};

// The root of the Kennzahl data.
struct t_kennzahl_daten {
  std::int32_t anzahl;      // number of directory entries
  t_kennzahl_index* jahre;  // the first of `anzahl` consecutive directory entries, in the order of the
                            // supported years of KennzahlTabelle::getJahrIndex
};

// The root of the built-in Kennzahl data: the years of data/Jahre.h in
// ascending order, each with its base group, whose pointer arrays are already
// in name order. The root is complete before any code runs, so every call
// returns the same root with the count of those years. Nothing changes it
// except a KennzahlTabelle that finds a group out of order, which the
// built-in data never is.
t_kennzahl_daten* getKennzahlDaten();

}  // namespace feldstamm
