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

std::map<std::string, std::size_t> formatCodes(const ReportData& daten) {
  std::map<std::string, std::size_t> codes;
  for (const FormGrid& raster : daten.formulare) {
    for (const auto& [kennung, jahre] : raster.felder) {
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

std::vector<GridRow> gridRows(const ReportData& daten, const FormGrid& raster, std::size_t& ids) {
  std::vector<GridRow> zeilen;
  for (const auto& [kennung, jahre] : raster.felder) {
    GridRow zeile{kennung, {}, {}, {}, {}};
    const FieldEntry* vorher = nullptr;
    for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
      const int jahr = daten.jahre[i];
      const auto fund = jahre.find(jahr);
      const FieldEntry* jetzt = fund == jahre.end() ? nullptr : &fund->second;
      zeile.eintraege.push_back(jetzt);
      zeile.wechsel.push_back(i == 0 ? std::nullopt : changeFrom(vorher, jetzt));
      zeile.runIndex.push_back(zeile.runs.size());
      if (jetzt != nullptr) {
        if (vorher != nullptr && vorher->meta == jetzt->meta) {
          zeile.runs.back().bis = jahr;
        } else {
          zeile.runs.push_back({jahr, jahr, jetzt, "m" + std::to_string(++ids)});
        }
        zeile.runIndex.back() = zeile.runs.size() - 1;
      }
      vorher = jetzt;
    }
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

std::vector<std::pair<int, FieldChange>> yearToYearChanges(const ReportData& daten) {
  std::vector<std::pair<int, FieldChange>> liste;
  for (std::size_t i = 1; i < daten.jahre.size(); ++i) {
    std::vector<FieldEntry> alt;
    std::vector<FieldEntry> neu;
    for (const FormGrid& raster : daten.formulare) {
      for (const auto& [kennung, jahre] : raster.felder) {
        if (const auto fund = jahre.find(daten.jahre[i - 1]); fund != jahre.end()) {
          alt.push_back(fund->second);
        }
        if (const auto fund = jahre.find(daten.jahre[i]); fund != jahre.end()) {
          neu.push_back(fund->second);
        }
      }
    }
    for (FieldChange& a : compareFields(alt, neu)) {
      liste.emplace_back(daten.jahre[i], std::move(a));
    }
  }
  return liste;
}

bool GridRow::hasChange() const {
  return std::any_of(wechsel.begin(), wechsel.end(), [](const auto& w) { return w.has_value(); });
}

std::size_t FormGrid::anzahl(int jahr) const {
  return static_cast<std::size_t>(
      std::count_if(felder.begin(), felder.end(), [jahr](const auto& feld) { return feld.second.count(jahr) == 1; }));
}

ReportData collectReport(const DataSet& bestand) {
  ReportData daten{bestand.getYears(), {}, getBuildInfo()};
  for (const Unterfallart& unterfallart : bestand.getUnterfallArten()) {
    for (const int jahr : daten.jahre) {
      for (FieldEntry& eintrag : bestand.findFields(unterfallart, jahr)) {
        auto raster = std::find_if(daten.formulare.begin(), daten.formulare.end(), [&](const FormGrid& r) {
          return r.formular == eintrag.formular && r.sortId == eintrag.sortId;
        });
        if (raster == daten.formulare.end()) {
          daten.formulare.push_back({eintrag.formular, eintrag.sortId, unterfallart.getText().str(), {}});
          raster = std::prev(daten.formulare.end());
        }
        const std::string kennung = eintrag.feldkennung;
        raster->felder[kennung].emplace(jahr, std::move(eintrag));
      }
    }
  }
  return daten;
}

}  // namespace feldstamm::feldpflege_cli
