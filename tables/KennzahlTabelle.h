#pragma once

// The Kennzahl table: the fields' metadata by year, field name and running form
// number.

#include <cstdint>
#include <vector>

#include "data/KennzahlDaten.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaString.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tables/DataTabelle.h"
#include "tables/Kennzahl.h"

namespace feldstamm {

// The Kennzahl metadata of the fields by year, field name and running form
// number. The table holds no records of its own: it reads a data tree (years,
// per year its groups, per group a name-sorted array of record pointers) and
// copies out the records a lookup finds.
//
// Construction restores the name order of every group that has lost it, in
// place in the data's own arrays; a group already in order is only read, so
// constructions over correct data never write and may run at the same time.
// A construction that does sort must not overlap with any other use of the
// same data. Lookups only read.
class KennzahlTabelle : public DataTabelle {
 public:
  // The built-in data, of the years of data/Jahre.h.
  KennzahlTabelle();
  // The given data, which must outlive the table. Its directory entry i
  // belongs to the i-th supported year of getJahrIndex.
  explicit KennzahlTabelle(t_kennzahl_daten& daten);
  ~KennzahlTabelle() override;

  // The records of the period's year for that field name and running form
  // number. The base group (number 1) serves every number from 1 up to its
  // record's maxLfNr; a group of the asked number replaces what the base
  // group gave as soon as it holds the name. Number 0, or one above the base
  // record's maxLfNr, ends the search. Names match byte for byte, so no name
  // of 32 or more characters matches. Throws std::logic_error for a year that
  // is not supported (or that the data has no directory entry for).
  std::vector<Kennzahl> findAllByJahrFeldLfdNrVordruck(const Veranlagungszeitraum& vz,
                                                       const std::uint32_t& lfdNrVordruck,
                                                       const KovaString& feldName) const;
  // The highest running form number that the base group's record of that
  // field name serves in the period's year (the record's maxLfNr, as the
  // data holds it); 0 when the base group has no record of that name. Names
  // match and years are checked as in findAllByJahrFeldLfdNrVordruck, which
  // throws the same std::logic_error for a year that is not supported.
  std::int32_t findMaxLfNrByJahrFeld(const Veranlagungszeitraum& vz, const KovaString& feldName) const;
  // The Kennzahl of a record for the period and running number asked for.
  Kennzahl createKennzahl(const t_kennzahl& satz, const Veranlagungszeitraum& vz, std::uint32_t lfdNrVordruck) const;
  // Position of the year text among the four-digit years of data/Jahre.h,
  // from 0; throws
  // std::logic_error "Jahr: <text> wird nicht unterst\xFCtzt!" (Windows-1252)
  // for any other text.
  static int getJahrIndex(const KovaString& jahrText);

 private:
  void sortiereGruppen();
  // The groups of the year; throws like getJahrIndex.
  const t_kennzahl_jahr& jahrDaten(int jahr) const;

  t_kennzahl_daten* daten;  // the data tree read by the lookups; never null
};

// Copies the Kennzahl into the host's record, through its thirteen setters. An
// inserted-Kennzahl code other than blank, P, J, E and S leaves the record's
// earlier code in place.
void fillKennzahlMetaInformation(const Kennzahl& kennzahl, kova::data::KennzahlMetaInformation& info);

}  // namespace feldstamm
