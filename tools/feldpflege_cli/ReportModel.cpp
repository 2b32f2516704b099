/*
 * Gathers the tables' answers into one grid per form and derives the page's views from it.
 * collectReport fills the model by sub-case type and year; gridRows then walks each field through
 * the years, comparing every year with the one before to find changes and runs of equal metadata.
 * yearToYearChanges compares whole years across all forms instead. The derived rows hold pointers
 * into the model, which must outlive them.
 */
#include "tools/feldpflege_cli/ReportModel.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace feldstamm::feldpflege_cli {
namespace {

// A change of one field from the year before, with the columns that differ.
std::optional<FieldChange> changeFrom(const FieldEntry* older, const FieldEntry* newer) {
  const auto art = changeKind(older, newer);
  if (!art) {
    return std::nullopt;
  }
  if (*art == ChangeKind::changed) {
    // Each list has one entry and changeKind has already found a difference, so front has an
    // element to return.
    return compareFields({*older}, {*newer}).front();
  }
  // A removed field has no newer entry, so the last one it had describes it.
  return FieldChange{*art, newer != nullptr ? *newer : *older, {}};
}

}  // namespace

std::string formatOf(const FieldEntry& e) { return e.meta ? e.meta->format : std::string(); }

std::map<std::string, std::size_t> formatCodes(const ReportData& report) {
  std::map<std::string, std::size_t> codes;
  for (const FormGrid& grid : report.forms) {
    for (const auto& [fieldId, years] : grid.fields) {
      for (const auto& [year, entry] : years) {
        // The index operator starts a new code at zero; a cell is one field in one year.
        ++codes[formatOf(entry)];
      }
    }
  }
  return codes;
}

bool noneChanges(const std::vector<GridRow>& lines) {
  return std::none_of(lines.begin(), lines.end(), [](const GridRow& z) { return z.hasChange(); });
}

std::vector<GridRow> gridRows(const ReportData& report, const FormGrid& grid, std::size_t& ids) {
  std::vector<GridRow> lines;
  for (const auto& [fieldId, years] : grid.fields) {
    GridRow row{fieldId, {}, {}, {}, {}};
    const FieldEntry* previous = nullptr;
    for (std::size_t i = 0; i < report.years.size(); ++i) {
      const int year = report.years[i];
      const auto found = years.find(year);
      const FieldEntry* now = found == years.end() ? nullptr : &found->second;
      row.entries.push_back(now);
      row.changes.push_back(i == 0 ? std::nullopt : changeFrom(previous, now));
      // A placeholder one past the last run, which keeps the vector aligned with the years; it is
      // replaced below when the year has an entry.
      row.runIndex.push_back(row.runs.size());
      if (now != nullptr) {
        // A gap ends a run even if the metadata return unchanged: present in 2002, 2003 and 2005
        // gives the runs 2002-2003 and 2005.
        if (previous != nullptr && previous->meta == now->meta) {
          row.runs.back().to = year;
        } else {
          row.runs.push_back({year, year, now, "m" + std::to_string(++ids)});
        }
        row.runIndex.back() = row.runs.size() - 1;
      }
      previous = now;
    }
    lines.push_back(std::move(row));
  }
  return lines;
}

std::vector<std::pair<int, FieldChange>> yearToYearChanges(const ReportData& report) {
  std::vector<std::pair<int, FieldChange>> list;
  // Starts at the second year, so no years or a single one give an empty list.
  for (std::size_t i = 1; i < report.years.size(); ++i) {
    std::vector<FieldEntry> older;
    std::vector<FieldEntry> newer;
    for (const FormGrid& grid : report.forms) {
      for (const auto& [fieldId, years] : grid.fields) {
        if (const auto found = years.find(report.years[i - 1]); found != years.end()) {
          older.push_back(found->second);
        }
        if (const auto found = years.find(report.years[i]); found != years.end()) {
          newer.push_back(found->second);
        }
      }
    }
    for (FieldChange& a : compareFields(older, newer)) {
      list.emplace_back(report.years[i], std::move(a));
    }
  }
  return list;
}

bool GridRow::hasChange() const {
  return std::any_of(changes.begin(), changes.end(), [](const auto& w) { return w.has_value(); });
}

std::size_t FormGrid::count(int year) const {
  return static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [year](const auto& field) { return field.second.count(year) == 1; }));
}

ReportData collectReport(const DataSet& data) {
  ReportData report{data.getYears(), {}, getBuildInfo()};
  for (const Unterfallart& unterfallart : data.getUnterfallArten()) {
    for (const int year : report.years) {
      for (FieldEntry& entry : data.findFields(unterfallart, year)) {
        // Name and sort id together identify a form; the same name under another sort id gets its
        // own grid.
        auto grid = std::find_if(report.forms.begin(), report.forms.end(),
                                 [&](const FormGrid& r) { return r.form == entry.form && r.sortId == entry.sortId; });
        if (grid == report.forms.end()) {
          report.forms.push_back({entry.form, entry.sortId, unterfallart.getText().str(), {}});
          // push_back may move the vector's elements, so the iterator is taken anew.
          grid = std::prev(report.forms.end());
        }
        // Copied first, because the entry is moved from in the next statement. emplace keeps the
        // entry already there if a field comes twice in one year.
        const std::string fieldId = entry.fieldId;
        grid->fields[fieldId].emplace(year, std::move(entry));
      }
    }
  }
  return report;
}

}  // namespace feldstamm::feldpflege_cli
