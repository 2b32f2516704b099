#include "tables/FeldTabelle.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <span>
#include <string_view>

#include "data/Bauhelfer.h"
#include "host/schnittstelle/StringUtil.h"

namespace feldstamm {

FeldIndex feldIndex;

namespace {

const char* const klassenText = "FeldTabelle()";

// The record's field id up to its first NUL, never beyond its field.
KovaString kennungVon(const t_feld& feld) {
  const std::string_view text = daten::textVon(feld.Feldkennung);
  return KovaString(text.data(), text.size());
}

// Field ids compare as their whole fixed-width fields, which are NUL-filled
// beyond the text: the same order as the texts, without looking for the NUL.
int vergleiche(const t_feld* a, const t_feld* b) {
  return std::memcmp(a->Feldkennung, b->Feldkennung, sizeof a->Feldkennung);
}

// How many different field ids the complete list holds, so that the year's
// map is reserved for exactly that many. The list is the forms' lists one
// after the other, each in ascending order: the two runs are counted as one
// merged run. Any other list is counted as if every entry were different,
// which reserves more than needed but never too little.
std::size_t verschiedeneKennungen(std::span<const t_feld* const> felder) {
  std::size_t grenze = 1;
  while (grenze < felder.size() && vergleiche(felder[grenze - 1], felder[grenze]) < 0) {
    ++grenze;
  }
  const auto erste = felder.first(std::min(grenze, felder.size()));
  const auto zweite = felder.subspan(erste.size());
  for (std::size_t i = 1; i < zweite.size(); ++i) {
    if (vergleiche(zweite[i - 1], zweite[i]) >= 0) {
      return felder.size();
    }
  }
  std::size_t gleiche = 0;
  for (std::size_t a = 0, b = 0; a < erste.size() && b < zweite.size();) {
    const int ordnung = vergleiche(erste[a], zweite[b]);
    gleiche += ordnung == 0 ? 1 : 0;
    a += ordnung <= 0 ? 1 : 0;
    b += ordnung >= 0 ? 1 : 0;
  }
  return felder.size() - gleiche;
}

std::size_t anzahlVon(std::int32_t anzahl) { return static_cast<std::size_t>(std::max<std::int32_t>(anzahl, 0)); }

// Appends every entry of every year's complete list to its year's and field
// id's list, in stored order; the per-form lists are not needed for that.
// Each year's map has its buckets before the first entry, so no key's hash
// code is computed more than once.
void fuelle(const t_feld_daten& daten, FeldIndex& index) {
  index.reserve(anzahlVon(daten.anzahlJahre));
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& jahr = daten.jahre[i];
    FeldkennungIndex& felder = index[jahr.jahr];
    felder.reserve(verschiedeneKennungen(std::span(jahr.felder, anzahlVon(jahr.anzahlFelder))));
    for (std::int32_t k = 0; k < jahr.anzahlFelder; ++k) {
      const t_feld* feld = jahr.felder[k];
      felder[kennungVon(*feld)].push_back(feld);
    }
  }
}

}  // namespace

FeldTabelle::FeldTabelle() : FeldTabelle(*getFeldDaten(), feldIndex) {}

FeldTabelle::FeldTabelle(const t_feld_daten& daten, FeldIndex& index) : index(&index) {
  holeLogger("FeldTabelle");
  beginConstruct(klassenText);
  fuelleEinmal(daten);
  endConstruct(klassenText);
}

FeldTabelle::~FeldTabelle() {
  beginDestruct(klassenText);
  endDestruct(klassenText);
}

// Every table shares its index with every other table on the same index, so
// only the first one fills it; the lock keeps two first constructions from
// both filling. A fill that fails leaves the index empty again, so that the
// next construction starts over instead of finding half the data.
void FeldTabelle::fuelleEinmal(const t_feld_daten& daten) {
  static std::mutex fuellSperre;
  const std::lock_guard sperre(fuellSperre);
  if (!index->empty()) {
    return;
  }
  try {
    fuelle(daten, *index);
  } catch (...) {
    index->clear();
    throw;
  }
}

const FeldkennungIndex* FeldTabelle::felderDesJahres(int jahr) const {
  const auto found = index->find(jahr);
  return found == index->end() ? nullptr : &found->second;
}

void FeldTabelle::haengePaareAn(const FeldkennungIndex& felder, const KovaString& kennung, FeldSortIdListe& result) {
  const auto found = felder.find(kennung);
  if (found == felder.end()) {
    return;
  }
  for (const t_feld* feld : found->second) {
    result.emplace_back(kennungVon(*feld), static_cast<std::int32_t>(feld->sortId));
  }
}

std::vector<KovaString> FeldTabelle::findFelderByJahrAndVordruckIndex(const Veranlagungszeitraum& vz,
                                                                      const kova::common::Formular& formular) const {
  beginMethod("findFelderByJahrAndVordruckIndex");
  std::vector<KovaString> result;
  if (const FeldkennungIndex* felder = felderDesJahres(vz.getJahr())) {
    for (const auto& [kennung, liste] : *felder) {
      for (const t_feld* feld : liste) {
        if (static_cast<unsigned long>(feld->sortId) == formular.getSortId()) {
          result.push_back(kennung);
        }
      }
    }
  }
  endMethod("findFelderByJahrAndVordruckIndex");
  return result;
}

kova::common::KovaHashmap<FeldJahrKey, Feld, FeldJahrKey> FeldTabelle::findFelderByJahrAndFeldkennungen(
    const Veranlagungszeitraum& vz, const FeldSortIdListe& paare) const {
  kova::common::KovaHashmap<FeldJahrKey, Feld, FeldJahrKey> result;
  const FeldkennungIndex* felder = felderDesJahres(vz.getJahr());
  if (felder == nullptr) {
    return result;
  }
  const KovaString jahrText = int2String(vz.getJahr());
  for (const auto& [kennung, sortId] : paare) {
    const auto found = felder->find(kennung);
    if (found == felder->end()) {
      continue;
    }
    for (const t_feld* feld : found->second) {
      // Compared as signed 64-bit, so no sort id can match a different one.
      if (static_cast<std::int64_t>(feld->sortId) == sortId) {
        Feld eintrag(jahrText, kennungVon(*feld));
        eintrag.setVordruckSortId(static_cast<std::int32_t>(feld->sortId));
        result.insert_or_assign(eintrag.getKey(), eintrag);
      }
    }
  }
  return result;
}

}  // namespace feldstamm
