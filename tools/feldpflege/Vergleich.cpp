/*
 * Works out how fields differ between years. vergleiche matches the entries of two lists by form
 * and field id and has wechselZwischen compare the matched ones column by column; jahreswechsel
 * repeats this for neighbouring years. historie follows a single field instead and compares whole
 * entry lists.
 */
#include "tools/feldpflege/Vergleich.h"

#include <algorithm>

#include "tools/feldpflege/Spalten.h"

namespace feldstamm::pflege {
namespace {

// Null when the list lacks the field; if it occurs twice, the first entry counts. The pointer
// leads into liste and holds only while that list is unchanged.
const FeldEintrag* finde(const std::vector<FeldEintrag>& liste, const FeldEintrag& gesucht) {
  const auto fund = std::find_if(liste.begin(), liste.end(), [&](const FeldEintrag& e) {
    return e.formular == gesucht.formular && e.feldkennung == gesucht.feldkennung;
  });
  return fund == liste.end() ? nullptr : &*fund;
}

// Compares the JSON values of all list columns. A maxLaenge going from 5 to 6 gives one
// Wertwechsel with 5 and 6; metadata present on one side only makes every metadata column differ,
// as null never equals a value.
std::vector<Wertwechsel> wechselZwischen(const FeldEintrag& alt, const FeldEintrag& neu) {
  std::vector<Wertwechsel> wechsel;
  for (const Spalte& spalte : listenSpalten()) {
    auto vorher = spalte.wert(alt);
    auto nachher = spalte.wert(neu);
    if (vorher != nachher) {
      wechsel.push_back({spalte.name, std::move(vorher), std::move(nachher)});
    }
  }
  return wechsel;
}

}  // namespace

// Expects both entries to be of the same field, as only their values are compared, and tells of a
// change without saying which columns.
std::optional<Aenderungsart> aenderungsart(const FeldEintrag* alt, const FeldEintrag* neu) {
  if (alt == nullptr) {
    return neu == nullptr ? std::nullopt : std::optional(Aenderungsart::hinzu);
  }
  if (neu == nullptr) {
    return Aenderungsart::entfallen;
  }
  return wechselZwischen(*alt, *neu).empty() ? std::nullopt : std::optional(Aenderungsart::geaendert);
}

// Two passes fix the order of the result: the first finds what only alt has, the second walks neu
// for new and changed fields. Entries are copied, so the result does not depend on the lists.
std::vector<Feldaenderung> vergleiche(const std::vector<FeldEintrag>& alt, const std::vector<FeldEintrag>& neu) {
  std::vector<Feldaenderung> aenderungen;
  for (const FeldEintrag& eintrag : alt) {
    if (finde(neu, eintrag) == nullptr) {
      aenderungen.push_back({Aenderungsart::entfallen, eintrag, {}});
    }
  }
  for (const FeldEintrag& eintrag : neu) {
    const FeldEintrag* vorher = finde(alt, eintrag);
    if (vorher == nullptr) {
      aenderungen.push_back({Aenderungsart::hinzu, eintrag, {}});
    } else if (auto wechsel = wechselZwischen(*vorher, eintrag); !wechsel.empty()) {
      aenderungen.push_back({Aenderungsart::geaendert, eintrag, std::move(wechsel)});
    }
  }
  return aenderungen;
}

std::vector<Jahreswechsel> jahreswechsel(const Bestand& bestand, const std::vector<int>& jahre) {
  std::vector<Jahreswechsel> ergebnis;
  if (jahre.empty()) {
    return ergebnis;
  }
  // Each year is fetched once and kept for the next step, so three years take three queries and
  // give two comparisons. The check above protects front().
  std::vector<FeldEintrag> vorher = bestand.findAlleFelder(jahre.front());
  for (std::size_t i = 1; i < jahre.size(); ++i) {
    std::vector<FeldEintrag> jetzt = bestand.findAlleFelder(jahre[i]);
    ergebnis.push_back({jahre[i - 1], jahre[i], vergleiche(vorher, jetzt)});
    // Only after the comparison, since jetzt is empty or unspecified once moved from.
    vorher = std::move(jetzt);
  }
  return ergebnis;
}

std::vector<Historienjahr> historie(const Bestand& bestand, const std::string& feldkennung,
                                    const std::vector<int>& jahre) {
  std::vector<Historienjahr> ergebnis;
  for (const int jahr : jahre) {
    auto eintraege = bestand.findFeld(feldkennung, jahr);
    // Has to be worked out before eintraege is moved into the result. The lists are compared in
    // order, and the first year has nothing before it, so it counts as unchanged.
    const bool geaendert = !ergebnis.empty() && ergebnis.back().eintraege != eintraege;
    ergebnis.push_back({jahr, std::move(eintraege), geaendert});
  }
  return ergebnis;
}

}  // namespace feldstamm::pflege
