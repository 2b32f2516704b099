#include "tables/FeldTabelle.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "data/Bauhelfer.h"
#include "host/interface/StringUtil.h"

namespace feldstamm {

FeldIndex feldIndex;

namespace {

const char* const klassenText = "FeldTabelle()";

// Eight bytes of a field as a number that orders like the bytes do.
std::uint64_t achtBytes(const char* text) {
  std::uint64_t wert = 0;
  std::memcpy(&wert, text, sizeof wert);
  if constexpr (std::endian::native == std::endian::little) {
    wert = __builtin_bswap64(wert);
  }
  return wert;
}

// Field ids compare as their whole fixed-width fields, which are NUL-filled
// beyond the text: the same order as the texts, without looking for the NUL.
// Eight bytes at a time, in line: the ids differ within their first few
// bytes, sooner than a call of the library's memcmp would return.
int vergleiche(const t_feld* a, const t_feld* b) {
  constexpr std::size_t breite = sizeof a->Feldkennung;
  static_assert(breite % sizeof(std::uint64_t) == 0, "the field is compared in whole words");
  for (std::size_t i = 0; i < breite; i += sizeof(std::uint64_t)) {
    const std::uint64_t x = achtBytes(a->Feldkennung + i);
    const std::uint64_t y = achtBytes(b->Feldkennung + i);
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  return 0;
}

using Felder = std::span<const t_feld* const>;

// The complete list split into the two forms' lists, each strictly ascending
// by its whole field, as the built-in data is; none for any other list.
struct ZweiLaeufe {
  Felder erste;
  Felder zweite;
};

std::optional<ZweiLaeufe> zweiLaeufeVon(Felder felder) {
  std::size_t grenze = std::min<std::size_t>(1, felder.size());
  while (grenze < felder.size() && vergleiche(felder[grenze - 1], felder[grenze]) < 0) {
    ++grenze;
  }
  const ZweiLaeufe laeufe{felder.first(grenze), felder.subspan(grenze)};
  for (std::size_t i = 1; i < laeufe.zweite.size(); ++i) {
    if (vergleiche(laeufe.zweite[i - 1], laeufe.zweite[i]) >= 0) {
      return std::nullopt;
    }
  }
  return laeufe;
}

// Walks the second run beside the first and calls `gemeinsam(a, b)` for each
// entry b of the second run whose field equals entry a of the first, and
// `neu(b)` for each other entry of the second run, in the second run's order.
template <typename Gemeinsam, typename Neu>
void gehePaarweise(const ZweiLaeufe& laeufe, Gemeinsam gemeinsam, Neu neu) {
  std::size_t a = 0;
  for (std::size_t b = 0; b < laeufe.zweite.size(); ++b) {
    int ordnung = -1;
    while (a < laeufe.erste.size() && (ordnung = vergleiche(laeufe.erste[a], laeufe.zweite[b])) < 0) {
      ++a;
    }
    if (a < laeufe.erste.size() && ordnung == 0) {
      gemeinsam(a, b);
    } else {
      neu(b);
    }
  }
}

// Appends each entry to its field id's list: one hash code and one lookup
// per entry. For any list that is not two runs.
void fuelleEinzeln(Felder felder, FeldkennungIndex& index) {
  index.reserve(felder.size());  // more than needed when ids repeat, never too little
  for (const t_feld* feld : felder) {
    index[feldkennungVon(*feld)].push_back(feld);
  }
}

// The same result for two runs, with one hash code and one lookup per field
// id rather than per entry: an entry of the second run whose field the first
// run has joins that entry's list, which the first pass keeps at hand. Field
// ids enter the map in the same order, and each list gets its pointers in
// the complete list's order, as entry by entry. Two fields that are not
// byte for byte equal are never taken as one; should their texts still be
// equal (bytes after the NUL differ), the lookup of the second finds the
// first, as entry by entry.
void fuelleLaeufe(const ZweiLaeufe& laeufe, FeldkennungIndex& index, std::vector<FeldListe*>& listen) {
  std::size_t gemeinsame = 0;
  gehePaarweise(
      laeufe, [&gemeinsame](std::size_t, std::size_t) { ++gemeinsame; }, [](std::size_t) {});
  index.reserve(laeufe.erste.size() + laeufe.zweite.size() - gemeinsame);
  listen.clear();
  listen.reserve(laeufe.erste.size());
  for (const t_feld* feld : laeufe.erste) {
    FeldListe& liste = index[feldkennungVon(*feld)];
    liste.push_back(feld);
    listen.push_back(&liste);
  }
  gehePaarweise(
      laeufe, [&](std::size_t a, std::size_t b) { listen[a]->push_back(laeufe.zweite[b]); },
      [&](std::size_t b) { index[feldkennungVon(*laeufe.zweite[b])].push_back(laeufe.zweite[b]); });
}

std::size_t anzahlVon(std::int32_t anzahl) { return static_cast<std::size_t>(std::max<std::int32_t>(anzahl, 0)); }

// Appends every entry of every year's complete list to its year's and field
// id's list, in stored order; the per-form lists are not needed for that.
// Each year's map has all its buckets before its first entry, so no entry
// is moved to another bucket on the way.
void fuelle(const t_feld_daten& daten, FeldIndex& index) {
  index.reserve(anzahlVon(daten.anzahlJahre));
  std::vector<FeldListe*> listen;  // the lists of a year's first run, reused year by year
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& jahr = daten.jahre[i];
    FeldkennungIndex& felder = index[jahr.jahr];
    const Felder alle(jahr.felder, anzahlVon(jahr.anzahlFelder));
    if (const std::optional<ZweiLaeufe> laeufe = zweiLaeufeVon(alle)) {
      fuelleLaeufe(*laeufe, felder, listen);
    } else {
      fuelleEinzeln(alle, felder);
    }
  }
}

}  // namespace

KovaString feldkennungVon(const t_feld& feld) {
  const std::string_view text = feldkennungTextVon(feld);
  return KovaString(text.data(), text.size());
}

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
        Feld eintrag(jahrText, feldkennungVon(*feld));
        eintrag.setVordruckSortId(static_cast<std::int32_t>(feld->sortId));
        result.insert_or_assign(eintrag.getKey(), eintrag);
      }
    }
  }
  return result;
}

}  // namespace feldstamm
