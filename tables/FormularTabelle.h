#pragma once

// The form table: the plug-in's forms by year, sort id, name and sub-case type.

#include <cstdint>
#include <list>
#include <set>
#include <vector>

#include "data/FormularDaten.h"
#include "host/interface/KovaHash.h"
#include "host/interface/KovaHashmap.h"
#include "host/interface/KovaString.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tables/DataTabelle.h"
#include "tables/Formular.h"
#include "tables/FormularKey.h"

// The hash functor of the form table's name index: the host's string hash
// of the whole string, under the name the table's interface gives it.
using StringKey = kova::common::hash<KovaString>;

namespace feldstamm {

// The forms of the plug-in by year: found by sort id, by name and by sub-case
// type. Every lookup uses only the year of the period (not its validity) and
// reports a miss by an empty or default result.
//
// Filled by the constructor and never changed afterwards, so any number of
// threads may look up concurrently; the only shared thing a lookup touches
// besides the table is the host's logger.
class FormularTabelle : public DataTabelle {
 public:
  // The built-in forms.
  FormularTabelle();
  // The forms of the given data, in its stored order.
  explicit FormularTabelle(const t_formular_daten& daten);
  ~FormularTabelle() override;

  // The form of the year with that sort id; a default Formular (flag set,
  // sort id 0, empty name) when there is none. In line, as the service asks
  // it once per form of a field on every form lookup.
  Formular findByJahrAndSortId(const Veranlagungszeitraum& vz, std::uint32_t sortId) const {
    beginMethod("findByJahrAndSortId");
    // The stored form copied once, or the default form for a miss: the same
    // result as a default form that the stored one is assigned to.
    const auto found = formulare.find(FormularKey(vz.getJahr(), sortId));
    Formular result = found == formulare.end() ? Formular() : Formular(found->second);
    endMethod("findByJahrAndSortId");
    return result;
  }
  // Its name; empty when there is none.
  KovaString findVordruckNameByJahrAndSortId(const Veranlagungszeitraum& vz, std::uint32_t sortId) const;
  // The sort id of the year's form with exactly that name (case matters); 0
  // when there is none.
  std::int32_t findSortIdByJahrAndVordruckName(const Veranlagungszeitraum& vz, const KovaString& name) const;
  // The year's forms of that sub-case type, in stored order.
  std::vector<Formular> findByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                                  const Unterfallart& unterfallArt) const;
  bool checkByJahrAndUnterfallArt(const Veranlagungszeitraum& vz, const Unterfallart& unterfallArt) const;
  // Whether any year has a form of that sub-case type.
  bool checkByUnterfallArt(const Unterfallart& unterfallArt) const;
  // One period ("YYYY") per form of that sub-case type, in the iteration
  // order of the year index; neither sorted nor de-duplicated.
  std::list<Veranlagungszeitraum> getSupportedVeranlagungszeitraeume(const Unterfallart& unterfallArt) const;
  // The sub-case types of all forms.
  std::set<Unterfallart> getUnterfallArten() const;

 private:
  void fuelle(const t_formular_daten& daten);
  // The year's forms, or null when the year has none (never inserts).
  const std::vector<Formular>* formulareDesJahres(std::int32_t jahr) const;

  kova::common::KovaHashmap<FormularKey, Formular, FormularKey> formulare;
  kova::common::KovaHashmap<int, std::vector<Formular>, kova::common::hash<int>> formulareJeJahr;
  kova::common::KovaHashmap<KovaString, Formular, StringKey> formulareJeName;
};

}  // namespace feldstamm
