#pragma once

// feldpflege diff, changes and history: how the fields differ between years.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "tools/feldpflege_cli/DataSet.h"

namespace feldstamm::feldpflege_cli {

// A column of a field whose value differs between two years.
struct ValueChange {
  std::string column;             // the column's output name
  nlohmann::ordered_json before;  // its value in the first year
  nlohmann::ordered_json after;   // its value in the second year
};

enum class ChangeKind { added, removed, changed };

// One field that two years' lists do not have alike. A field is the pair of
// form and field id, so a field that moves to another form is removed from
// the one and added to the other.
struct FieldChange {
  ChangeKind kind;
  FieldEntry entry;                      // the second year's entry; the first year's for a removed one
  std::vector<ValueChange> differences;  // for a changed field, every column that differs
};

// What became of a field from one year to the next, given its entry in each
// (null where the form does not have it that year): none when it is alike in
// both or in neither.
std::optional<ChangeKind> changeKind(const FieldEntry* older, const FieldEntry* newer);

// The differences from `alt` to `neu`: the removed fields in the order of
// `alt`, then the added and the changed ones in the order of `neu`.
std::vector<FieldChange> compareFields(const std::vector<FieldEntry>& older, const std::vector<FieldEntry>& newer);

// The differences of all forms from one year to the next.
struct YearChange {
  int fromYear;
  int toYear;
  std::vector<FieldChange> changes;  // as compareFields gives them
};

// Every form's changes from each of the years to the next one, in their
// order (none for fewer than two years).
std::vector<YearChange> yearChanges(const DataSet& data, const std::vector<int>& years);

// One year of a field's history.
struct HistoryYear {
  int year;
  std::vector<FieldEntry> entries;  // one per form that has the field; empty in a year without it
  bool changed;                     // forms or metadata differ from the year before (never in the first)
};

// The field in each of the years, as the DataSet answers for it.
std::vector<HistoryYear> history(const DataSet& data, const std::string& fieldId, const std::vector<int>& years);

}  // namespace feldstamm::feldpflege_cli
