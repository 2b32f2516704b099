/*
 * Answers questions about years, sub-case types and fields by joining three tables. The form table
 * gives the forms of a year and sub-case type, the field table the field ids on such a form, and
 * the Kennzahl table the metadata of a field. findFields goes from forms to fields, findField from
 * one field to its forms; both build their results through entry(), which adds the metadata. The
 * object keeps no state besides the tables.
 */
#include "tools/feldpflege_cli/DataSet.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "data/Jahre.h"
#include "host/interface/KovaFormular.h"

namespace feldstamm::feldpflege_cli {
namespace {

Veranlagungszeitraum period(int year) { return Veranlagungszeitraum(year, daten::jahresFormat); }

}  // namespace

DataSet::DataSet() = default;

std::vector<int> DataSet::getYears() const {
  // The set drops years that several sub-case types share and sorts the rest: 2005, 2004 and again
  // 2005 become 2004, 2005. Callers use front() and back() as the first and last year.
  std::set<int> years;
  for (const Unterfallart& unterfallart : formTable.getUnterfallArten()) {
    for (const Veranlagungszeitraum& vz : formTable.getSupportedVeranlagungszeitraeume(unterfallart)) {
      years.insert(vz.getJahr());
    }
  }
  return {years.begin(), years.end()};
}

std::vector<Unterfallart> DataSet::getUnterfallArten() const {
  const auto kinds = formTable.getUnterfallArten();
  return {kinds.begin(), kinds.end()};
}

std::optional<Unterfallart> DataSet::findUnterfallart(const std::string& text) const {
  const Unterfallart wanted(text.c_str());
  for (const Unterfallart& known : formTable.getUnterfallArten()) {
    if (known == wanted) {
      return known;
    }
  }
  return std::nullopt;
}

std::vector<FieldEntry> DataSet::findFields(const Unterfallart& unterfallart, int year) const {
  const Veranlagungszeitraum vz = period(year);
  std::vector<FieldEntry> fields;
  for (const Formular& form : formTable.findByJahrAndUnterfallArt(vz, unterfallart)) {
    const unsigned long value1 = form.getWert1();
    const unsigned long value2 = form.getWert2();
    // The field lookup takes the host's form type, so the form's name, sort id and both values are
    // carried over into one.
    const kova::common::Formular hostFormular(vz, unterfallart, form.getVordruckName(), form.getSortId(), value1,
                                              value2);
    auto ids = fieldTable.findFelderByJahrAndVordruckIndex(vz, hostFormular);
    // Ids are compared as text, not as numbers: "100" comes before "20" because '1' is less than
    // '2'.
    std::sort(ids.begin(), ids.end(), [](const KovaString& a, const KovaString& b) { return a.str() < b.str(); });
    for (const KovaString& fieldKey : ids) {
      fields.push_back(entry(vz, form.getVordruckName(), form.getSortId(), fieldKey));
    }
  }
  return fields;
}

std::vector<FieldEntry> DataSet::findAllFields(int year) const {
  std::vector<FieldEntry> fields;
  for (const Unterfallart& unterfallart : getUnterfallArten()) {
    auto part = findFields(unterfallart, year);
    fields.insert(fields.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return fields;
}

std::vector<FieldEntry> DataSet::findField(const std::string& fieldId, int year) const {
  const Veranlagungszeitraum vz = period(year);
  std::vector<FieldEntry> fields;
  // The lookup yields pairs of field key and sort id; the form's name has to be found from the
  // sort id. With no pairs the result is empty, not an error.
  for (const auto& [fieldKey, sortId] : fieldTable.findVordruckSortIdByFeldkennung(vz, {KovaString(fieldId)})) {
    const auto id = static_cast<std::uint32_t>(sortId);
    fields.push_back(entry(vz, formTable.findVordruckNameByJahrAndSortId(vz, id), id, fieldKey));
  }
  return fields;
}

FieldEntry DataSet::entry(const Veranlagungszeitraum& vz, const KovaString& form, std::uint32_t sortId,
                          const KovaString& fieldId) const {
  return {form.str(), sortId, fieldId.str(), metadata(vz, fieldId)};
}

// The lookup takes the year, running number 1 and the field id, but no form. A field on two forms
// therefore gets the same metadata on both.
std::optional<Metadata> DataSet::metadata(const Veranlagungszeitraum& vz, const KovaString& fieldId) const {
  const std::uint32_t lfdNr = 1;
  const auto kennzahlen = kennzahlTable.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, fieldId);
  if (kennzahlen.empty()) {
    return std::nullopt;
  }
  const Kennzahl& k = kennzahlen.front();
  // The values fill Metadata by position, so their order must follow its declaration. lfdNrBis
  // comes from a lookup of its own, not from the record.
  return Metadata{k.getKennzahl(),
                  k.getFormat(),
                  k.getMaxLaenge(),
                  k.getHatFuehrende0(),
                  k.getSachbereich(),
                  k.getZeilenindex(),
                  kennzahlTable.findMaxLfNrByJahrFeld(vz, fieldId)};
}

}  // namespace feldstamm::feldpflege_cli
