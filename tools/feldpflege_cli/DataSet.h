#pragma once

// feldpflege's view of the built-in data: the fields and their Kennzahl metadata
// by year and form, read through the plug-in's tables.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/interface/Unterfallart.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace feldstamm::feldpflege_cli {

// What the Kennzahl table says about a field in a year. Texts are
// Windows-1252, as the tables hold them.
struct Metadata {
  std::string kennzahl;  // as the table gives it ("9" for the field 09)
  std::string format;    // one-character format code
  int maxLaenge = 0;     // the maximum length the host receives
  bool hatFuehrende0 = false;
  std::string sachbereich;
  std::int32_t zeilenindex = 0;
  std::int32_t lfdNrBis = 0;  // highest running form number the base record serves

  bool operator==(const Metadata&) const = default;
};

// One field of one form in one year.
struct FieldEntry {
  std::string form;              // form name, as in "USt1A"
  std::uint32_t sortId = 0;      // the form's sort id
  std::string fieldId;           // field id, as in "09"
  std::optional<Metadata> meta;  // none when the Kennzahl table has no record for it

  bool operator==(const FieldEntry&) const = default;
};

// The plug-in's built-in data as its own tables answer it. Nothing here
// knows a year, form or field of its own: all of it comes from the lookups.
class DataSet {
 public:
  DataSet();

  // Every year in which some sub-case type has a form, ascending.
  std::vector<int> getYears() const;
  // The sub-case types of all forms, in their own order.
  std::vector<Unterfallart> getUnterfallArten() const;
  // The known sub-case type that the Windows-1252 text names, if any.
  std::optional<Unterfallart> findUnterfallart(const std::string& text) const;

  // The fields of the sub-case type's forms in the year: form by form in the
  // table's order, within a form in ascending byte order of the field id
  // (the order the forms list them in).
  std::vector<FieldEntry> findFields(const Unterfallart& unterfallart, int year) const;
  // The fields of every sub-case type's forms in the year, sub-case type by
  // sub-case type in their own order, each as findFields gives them.
  std::vector<FieldEntry> findAllFields(int year) const;
  // The field on every form that has it in the year, USt1H before USt1A.
  std::vector<FieldEntry> findField(const std::string& fieldId, int year) const;

 private:
  FieldEntry entry(const Veranlagungszeitraum& vz, const KovaString& form, std::uint32_t sortId,
                   const KovaString& fieldId) const;
  std::optional<Metadata> metadata(const Veranlagungszeitraum& vz, const KovaString& fieldId) const;

  FeldTabelle fieldTable;
  KennzahlTabelle kennzahlTable;
  FormularTabelle formTable;
};

}  // namespace feldstamm::feldpflege_cli
