/*
 * Finds what differs between the field entries of different years. An entry is matched by form and
 * field id together, and a matched pair is compared column by column through listColumns().
 * yearChanges() applies this comparison to neighbouring years, while history() follows one field
 * id and compares whole entries.
 */
#include "tools/feldpflege_cli/Changes.h"

#include <algorithm>

#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {
namespace {

// The pointer leads into `list`, so it holds only while that vector is unchanged. Where several
// entries match, the first one counts.
const FieldEntry* lookup(const std::vector<FieldEntry>& list, const FieldEntry& wanted) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const FieldEntry& e) {
    return e.form == wanted.form && e.fieldId == wanted.fieldId;
  });
  return found == list.end() ? nullptr : &*found;
}

// Empty when all the columns agree, which the callers take as unchanged; a difference that no
// column shows is not reported.
std::vector<ValueChange> changesBetween(const FieldEntry& older, const FieldEntry& newer) {
  std::vector<ValueChange> changes;
  for (const Column& column : listColumns()) {
    auto previous = column.value(older);
    auto newValue = column.value(newer);
    if (previous != newValue) {
      changes.push_back({column.name, std::move(previous), std::move(newValue)});
    }
  }
  return changes;
}

}  // namespace

// A null pointer means that the field is absent in that year; absent in both is no change.
std::optional<ChangeKind> changeKind(const FieldEntry* older, const FieldEntry* newer) {
  if (older == nullptr) {
    return newer == nullptr ? std::nullopt : std::optional(ChangeKind::added);
  }
  if (newer == nullptr) {
    return ChangeKind::removed;
  }
  return changesBetween(*older, *newer).empty() ? std::nullopt : std::optional(ChangeKind::changed);
}

std::vector<FieldChange> compareFields(const std::vector<FieldEntry>& older, const std::vector<FieldEntry>& newer) {
  std::vector<FieldChange> fieldChanges;
  // Removed fields come first, in the older list's order; added and changed ones follow in the
  // newer list's order.
  for (const FieldEntry& entry : older) {
    if (lookup(newer, entry) == nullptr) {
      fieldChanges.push_back({ChangeKind::removed, entry, {}});
    }
  }
  for (const FieldEntry& entry : newer) {
    const FieldEntry* previous = lookup(older, entry);
    if (previous == nullptr) {
      fieldChanges.push_back({ChangeKind::added, entry, {}});
    } else if (auto changes = changesBetween(*previous, entry); !changes.empty()) {
      // The entry kept is the newer one; older values survive only in `changes`.
      fieldChanges.push_back({ChangeKind::changed, entry, std::move(changes)});
    }
  }
  return fieldChanges;
}

std::vector<YearChange> yearChanges(const DataSet& data, const std::vector<int>& years) {
  std::vector<YearChange> result;
  if (years.empty()) {
    return result;
  }
  std::vector<FieldEntry> previous = data.findAllFields(years.front());
  // Each step pairs a year with the one before it in `years`: 2020, 2021, 2023 give 2020-2021 and
  // 2021-2023. A single year gives no step.
  for (std::size_t i = 1; i < years.size(); ++i) {
    std::vector<FieldEntry> now = data.findAllFields(years[i]);
    result.push_back({years[i - 1], years[i], compareFields(previous, now)});
    // Moved on only after the comparison, so that each year is fetched just once.
    previous = std::move(now);
  }
  return result;
}

std::vector<HistoryYear> history(const DataSet& data, const std::string& fieldId, const std::vector<int>& years) {
  std::vector<HistoryYear> result;
  for (const int year : years) {
    auto fieldEntries = data.findField(fieldId, year);
    // Worked out before `fieldEntries` is moved away. The first year is never marked; a year
    // without the field still gets a row, and counts as changed if the year before had entries.
    const bool changed = !result.empty() && result.back().entries != fieldEntries;
    result.push_back({year, std::move(fieldEntries), changed});
  }
  return result;
}

}  // namespace feldstamm::feldpflege_cli
