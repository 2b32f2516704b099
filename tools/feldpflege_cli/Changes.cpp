/*
 * Finds the differences between years at two levels. compareFields pairs the entries of two lists
 * by form and field id and reports what is missing, new or different, and yearChanges applies it
 * to each pair of neighbouring years. history looks at one field id and marks the years whose
 * entries are not those of the year before.
 */
#include "tools/feldpflege_cli/Changes.h"

#include <algorithm>

#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {
namespace {

// A linear search, so compareFields takes time in proportion to the product of both list lengths.
// The result points into liste and must not outlive it.
const FieldEntry* lookup(const std::vector<FieldEntry>& liste, const FieldEntry& gesucht) {
  const auto fund = std::find_if(liste.begin(), liste.end(), [&](const FieldEntry& e) {
    return e.formular == gesucht.formular && e.feldkennung == gesucht.feldkennung;
  });
  return fund == liste.end() ? nullptr : &*fund;
}

// Goes through the same columns that the list shows, so a new column in that table is compared
// without a change here. A format going from "A" to "B" yields one ValueChange holding both
// values.
std::vector<ValueChange> changesBetween(const FieldEntry& alt, const FieldEntry& neu) {
  std::vector<ValueChange> wechsel;
  for (const Column& spalte : listColumns()) {
    auto vorher = spalte.wert(alt);
    auto nachher = spalte.wert(neu);
    if (vorher != nachher) {
      wechsel.push_back({spalte.name, std::move(vorher), std::move(nachher)});
    }
  }
  return wechsel;
}

}  // namespace

// The null cases are settled first, because changesBetween needs two real entries. The caller has
// to pass entries of one and the same field; this is not checked.
std::optional<ChangeKind> changeKind(const FieldEntry* alt, const FieldEntry* neu) {
  if (alt == nullptr) {
    return neu == nullptr ? std::nullopt : std::optional(ChangeKind::added);
  }
  if (neu == nullptr) {
    return ChangeKind::removed;
  }
  return changesBetween(*alt, *neu).empty() ? std::nullopt : std::optional(ChangeKind::changed);
}

std::vector<FieldChange> compareFields(const std::vector<FieldEntry>& alt, const std::vector<FieldEntry>& neu) {
  std::vector<FieldChange> aenderungen;
  for (const FieldEntry& eintrag : alt) {
    if (lookup(neu, eintrag) == nullptr) {
      // The old entry is stored, as there is no new one; the list of changed columns stays empty
      // here and for added fields.
      aenderungen.push_back({ChangeKind::removed, eintrag, {}});
    }
  }
  for (const FieldEntry& eintrag : neu) {
    const FieldEntry* vorher = lookup(alt, eintrag);
    if (vorher == nullptr) {
      aenderungen.push_back({ChangeKind::added, eintrag, {}});
    } else if (auto wechsel = changesBetween(*vorher, eintrag); !wechsel.empty()) {
      // Reached only when at least one column differs, so a changed field never has an empty list,
      // and fields alike in both years leave no trace.
      aenderungen.push_back({ChangeKind::changed, eintrag, std::move(wechsel)});
    }
  }
  return aenderungen;
}

// With 2008, 2009 and 2010 the steps are 2008 to 2009 and 2009 to 2010. A single year skips the
// loop and gives an empty result, like no year at all.
std::vector<YearChange> yearChanges(const DataSet& bestand, const std::vector<int>& jahre) {
  std::vector<YearChange> ergebnis;
  if (jahre.empty()) {
    return ergebnis;
  }
  std::vector<FieldEntry> vorher = bestand.findAllFields(jahre.front());
  for (std::size_t i = 1; i < jahre.size(); ++i) {
    std::vector<FieldEntry> jetzt = bestand.findAllFields(jahre[i]);
    ergebnis.push_back({jahre[i - 1], jahre[i], compareFields(vorher, jetzt)});
    // This year's list becomes the earlier one of the next step, which saves fetching it again;
    // the changes already stored hold copies.
    vorher = std::move(jetzt);
  }
  return ergebnis;
}

std::vector<HistoryYear> history(const DataSet& bestand, const std::string& feldkennung,
                                 const std::vector<int>& jahre) {
  std::vector<HistoryYear> ergebnis;
  for (const int jahr : jahre) {
    auto eintraege = bestand.findField(feldkennung, jahr);
    // Compares with the last stored year, so it must run before the push. A field that vanishes is
    // marked in the first year without it, and not again while it stays away.
    const bool geaendert = !ergebnis.empty() && ergebnis.back().eintraege != eintraege;
    ergebnis.push_back({jahr, std::move(eintraege), geaendert});
  }
  return ergebnis;
}

}  // namespace feldstamm::feldpflege_cli
