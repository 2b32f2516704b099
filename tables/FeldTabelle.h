#pragma once

// The field table: which fields belong to which form in which year.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Bauhelfer.h"
#include "data/FeldDaten.h"
#include "host/interface/KovaFormular.h"
#include "host/interface/KovaHash.h"
#include "host/interface/KovaHashmap.h"
#include "host/interface/KovaString.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tables/DataTabelle.h"
#include "tables/Feld.h"
#include "tables/FeldJahrKey.h"

namespace feldstamm {

// The fields of a year, by field id: one pointer per form that has the field
// id in that year, in the order of the year's complete list (so USt1H before
// USt1A). The index owns the lists, not the records they point to.
using FeldListe = std::list<const t_feld*>;
using FeldkennungIndex = kova::common::KovaHashmap<KovaString, FeldListe, kova::common::hash<KovaString>>;
using FeldIndex = kova::common::KovaHashmap<int, FeldkennungIndex, kova::common::hash<int>>;

// The index of the built-in field data, one per process. It is built empty when
// the library is loaded, filled by the first FeldTabelle and then only read.
extern FeldIndex feldIndex;

// The text of the record's field id: up to its first NUL, never beyond its
// field.
inline std::string_view feldkennungTextVon(const t_feld& feld) { return daten::textVon(feld.Feldkennung); }
// That text as a host string.
KovaString feldkennungVon(const t_feld& feld);

// Pairs of field id and form sort id.
using FeldSortIdListe = std::list<std::pair<KovaString, std::int32_t>>;

// Which fields belong to which form in which year. Every lookup uses only the
// year of the period, matches field ids byte for byte and reports a miss by an
// empty result; no lookup changes the index.
//
// Construction fills the table's index only if it is still empty, under a lock
// shared by all tables, so any number of tables (also constructed at the same
// time) see exactly one copy of the data. Once constructed, any number of
// threads may look up concurrently.
class FeldTabelle : public DataTabelle {
 public:
  // The built-in field data, in the process-wide feldIndex.
  FeldTabelle();
  // The given data in the given index; both must outlive the table.
  FeldTabelle(const t_feld_daten& daten, FeldIndex& index);
  ~FeldTabelle() override;

  // For each field id of `feldkennungen`, an ordered set of field ids (or of
  // references to them), in the set's order, one pair per form that has it
  // in the year, USt1H (57001) before USt1A (58001). The set and the list
  // (through its allocator) may keep their nodes where they like: a caller
  // with a one-element set keeps both on the stack. The list is built where
  // the caller receives it, not moved there.
  template <typename Feldkennungen = std::set<KovaString>, typename Allokator = FeldSortIdListe::allocator_type>
  std::list<FeldSortIdListe::value_type, Allokator> findVordruckSortIdByFeldkennung(
      const Veranlagungszeitraum& vz, const Feldkennungen& feldkennungen,
      const Allokator& allokator = Allokator()) const {
    beginMethod(findVordruckSortIdText);
    std::list<FeldSortIdListe::value_type, Allokator> result(allokator);
    if (const FeldkennungIndex* felder = felderDesJahres(vz.getJahr())) {
      for (const KovaString& kennung : feldkennungen) {
        if (const auto found = felder->find(kennung); found != felder->end()) {
          for (const t_feld* feld : found->second) {
            // Each pair's field id is made in its node, not made aside and moved there.
            const std::string_view text = feldkennungTextVon(*feld);
            result.emplace_back(std::piecewise_construct, std::forward_as_tuple(text.data(), text.size()),
                                std::forward_as_tuple(static_cast<std::int32_t>(feld->sortId)));
          }
        }
      }
    }
    endMethod(findVordruckSortIdText);
    return result;
  }
  // The field ids of the year on the form with the sort id of `formular`, each
  // once, in the index's own order.
  std::vector<KovaString> findFelderByJahrAndVordruckIndex(const Veranlagungszeitraum& vz,
                                                           const kova::common::Formular& formular) const;
  // A Feld for each pair whose field id the year has on the pair's form. The
  // key holds no sort id, so of two pairs with the same field id the later one
  // wins. Does not log.
  kova::common::KovaHashmap<FeldJahrKey, Feld, FeldJahrKey> findFelderByJahrAndFeldkennungen(
      const Veranlagungszeitraum& vz, const FeldSortIdListe& paare) const;

 private:
  static constexpr const char* findVordruckSortIdText = "findVordruckSortIdByFeldkennung";

  void fuelleEinmal(const t_feld_daten& daten);
  // The year's fields, or null when the year has none (never inserts).
  const FeldkennungIndex* felderDesJahres(int jahr) const {
    const auto found = index->find(jahr);
    return found == index->end() ? nullptr : &found->second;
  }

  FeldIndex* index;  // the index this table fills and reads; never null
};

}  // namespace feldstamm
