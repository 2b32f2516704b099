#include "tools/feldpflege_cli/Changes.h"

#include <algorithm>

#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {
namespace {

const FieldEntry* lookup(const std::vector<FieldEntry>& list, const FieldEntry& wanted) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const FieldEntry& e) {
    return e.form == wanted.form && e.fieldId == wanted.fieldId;
  });
  return found == list.end() ? nullptr : &*found;
}

std::vector<ValueChange> changesBetween(const FieldEntry& alt, const FieldEntry& neu) {
  std::vector<ValueChange> wechsel;
  for (const Column& spalte : listColumns()) {
    auto previous = spalte.value(alt);
    auto newValue = spalte.value(neu);
    if (previous != newValue) {
      wechsel.push_back({spalte.name, std::move(previous), std::move(newValue)});
    }
  }
  return wechsel;
}

}  // namespace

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
      aenderungen.push_back({ChangeKind::removed, eintrag, {}});
    }
  }
  for (const FieldEntry& eintrag : neu) {
    const FieldEntry* previous = lookup(alt, eintrag);
    if (previous == nullptr) {
      aenderungen.push_back({ChangeKind::added, eintrag, {}});
    } else if (auto wechsel = changesBetween(*previous, eintrag); !wechsel.empty()) {
      aenderungen.push_back({ChangeKind::changed, eintrag, std::move(wechsel)});
    }
  }
  return aenderungen;
}

std::vector<YearChange> yearChanges(const DataSet& data, const std::vector<int>& jahre) {
  std::vector<YearChange> ergebnis;
  if (jahre.empty()) {
    return ergebnis;
  }
  std::vector<FieldEntry> previous = data.findAllFields(jahre.front());
  for (std::size_t i = 1; i < jahre.size(); ++i) {
    std::vector<FieldEntry> now = data.findAllFields(jahre[i]);
    ergebnis.push_back({jahre[i - 1], jahre[i], compareFields(previous, now)});
    previous = std::move(now);
  }
  return ergebnis;
}

std::vector<HistoryYear> history(const DataSet& data, const std::string& feldkennung, const std::vector<int>& jahre) {
  std::vector<HistoryYear> ergebnis;
  for (const int jahr : jahre) {
    auto eintraege = data.findField(feldkennung, jahr);
    const bool geaendert = !ergebnis.empty() && ergebnis.back().entries != eintraege;
    ergebnis.push_back({jahr, std::move(eintraege), geaendert});
  }
  return ergebnis;
}

}  // namespace feldstamm::feldpflege_cli
