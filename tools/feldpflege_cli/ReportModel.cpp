#include "tools/feldpflege_cli/ReportModel.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace feldstamm::feldpflege_cli {
namespace {

// A change of one field from the year before, with the columns that differ.
std::optional<FieldChange> changeFrom(const FieldEntry* alt, const FieldEntry* neu) {
  const auto art = changeKind(alt, neu);
  if (!art) {
    return std::nullopt;
  }
  if (*art == ChangeKind::changed) {
    return compareFields({*alt}, {*neu}).front();
  }
  return FieldChange{*art, neu != nullptr ? *neu : *alt, {}};
}

}  // namespace

std::string formatOf(const FieldEntry& e) { return e.meta ? e.meta->format : std::string(); }

std::map<std::string, std::size_t> formatCodes(const ReportData& report) {
  std::map<std::string, std::size_t> codes;
  for (const FormGrid& grid : report.forms) {
    for (const auto& [kennung, jahre] : grid.fields) {
      for (const auto& [jahr, eintrag] : jahre) {
        ++codes[formatOf(eintrag)];
      }
    }
  }
  return codes;
}

bool noneChanges(const std::vector<GridRow>& zeilen) {
  return std::none_of(zeilen.begin(), zeilen.end(), [](const GridRow& z) { return z.hasChange(); });
}

std::vector<GridRow> gridRows(const ReportData& report, const FormGrid& grid, std::size_t& ids) {
  std::vector<GridRow> zeilen;
  for (const auto& [kennung, jahre] : grid.fields) {
    GridRow row{kennung, {}, {}, {}, {}};
    const FieldEntry* previous = nullptr;
    for (std::size_t i = 0; i < report.years.size(); ++i) {
      const int jahr = report.years[i];
      const auto found = jahre.find(jahr);
      const FieldEntry* now = found == jahre.end() ? nullptr : &found->second;
      row.entries.push_back(now);
      row.changes.push_back(i == 0 ? std::nullopt : changeFrom(previous, now));
      row.runIndex.push_back(row.runs.size());
      if (now != nullptr) {
        if (previous != nullptr && previous->meta == now->meta) {
          row.runs.back().to = jahr;
        } else {
          row.runs.push_back({jahr, jahr, now, "m" + std::to_string(++ids)});
        }
        row.runIndex.back() = row.runs.size() - 1;
      }
      previous = now;
    }
    zeilen.push_back(std::move(row));
  }
  return zeilen;
}

std::vector<std::pair<int, FieldChange>> yearToYearChanges(const ReportData& report) {
  std::vector<std::pair<int, FieldChange>> list;
  for (std::size_t i = 1; i < report.years.size(); ++i) {
    std::vector<FieldEntry> alt;
    std::vector<FieldEntry> neu;
    for (const FormGrid& grid : report.forms) {
      for (const auto& [kennung, jahre] : grid.fields) {
        if (const auto found = jahre.find(report.years[i - 1]); found != jahre.end()) {
          alt.push_back(found->second);
        }
        if (const auto found = jahre.find(report.years[i]); found != jahre.end()) {
          neu.push_back(found->second);
        }
      }
    }
    for (FieldChange& a : compareFields(alt, neu)) {
      list.emplace_back(report.years[i], std::move(a));
    }
  }
  return list;
}

bool GridRow::hasChange() const {
  return std::any_of(changes.begin(), changes.end(), [](const auto& w) { return w.has_value(); });
}

std::size_t FormGrid::count(int jahr) const {
  return static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [jahr](const auto& field) { return field.second.count(jahr) == 1; }));
}

ReportData collectReport(const DataSet& data) {
  ReportData report{data.getYears(), {}, getBuildInfo()};
  for (const Unterfallart& unterfallart : data.getUnterfallArten()) {
    for (const int jahr : report.years) {
      for (FieldEntry& eintrag : data.findFields(unterfallart, jahr)) {
        auto grid = std::find_if(report.forms.begin(), report.forms.end(), [&](const FormGrid& r) {
          return r.form == eintrag.form && r.sortId == eintrag.sortId;
        });
        if (grid == report.forms.end()) {
          report.forms.push_back({eintrag.form, eintrag.sortId, unterfallart.getText().str(), {}});
          grid = std::prev(report.forms.end());
        }
        const std::string kennung = eintrag.fieldId;
        grid->fields[kennung].emplace(jahr, std::move(eintrag));
      }
    }
  }
  return report;
}

}  // namespace feldstamm::feldpflege_cli
