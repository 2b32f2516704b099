#include "tools/feldpflege_cli/FeldpflegeOutput.h"

#include <algorithm>

#include "tools/cli/TextTable.h"
#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {
namespace {

using nlohmann::ordered_json;

ordered_json entryJson(const FieldEntry& eintrag) {
  ordered_json object = ordered_json::object();
  for (const Column& spalte : listColumns()) {
    object[spalte.name] = spalte.value(eintrag);
  }
  return object;
}

std::vector<std::string> entryCells(const FieldEntry& eintrag) {
  std::vector<std::string> cells;
  for (const Column& spalte : listColumns()) {
    cells.push_back(asCell(spalte.value(eintrag)));
  }
  return cells;
}

std::vector<std::string> listHeader() {
  std::vector<std::string> header;
  for (const Column& spalte : listColumns()) {
    header.emplace_back(spalte.name);
  }
  return header;
}

const char* kindName(ChangeKind art) {
  switch (art) {
    case ChangeKind::added: return "added";
    case ChangeKind::removed: return "removed";
    case ChangeKind::changed: return "changed";
  }
  return "";
}

bool needsQuoting(const std::string& cell) { return cell.find_first_of(",\"\r\n") != std::string::npos; }

// The head of a diff's rows: the field's columns and what changed in one of them.
std::vector<std::string> diffHeader() {
  std::vector<std::string> header = {"change"};
  const auto columns = listHeader();
  header.insert(header.end(), columns.begin(), columns.end());
  header.insert(header.end(), {"column", "old", "new"});
  return header;
}

// A diff's rows: an added or removed field in one row with its entry, a
// changed one in a row per differing column, each with the later entry.
void diffRows(const std::vector<FieldChange>& aenderungen, const std::vector<std::string>& foreground,
              std::vector<std::vector<std::string>>& zeilen) {
  for (const FieldChange& a : aenderungen) {
    std::vector<std::string> row = foreground;
    row.emplace_back(kindName(a.kind));
    const auto cells = entryCells(a.entry);
    row.insert(row.end(), cells.begin(), cells.end());
    if (a.kind != ChangeKind::changed) {
      row.insert(row.end(), 3, "");
      zeilen.push_back(std::move(row));
      continue;
    }
    for (const ValueChange& w : a.differences) {
      std::vector<std::string> changeRow = row;
      changeRow.insert(changeRow.end(), {w.column, asCell(w.before), asCell(w.after)});
      zeilen.push_back(std::move(changeRow));
    }
  }
}

// The JSON of a diff's fields: added and removed with their entries, changed
// with the columns that differ.
void diffJson(const std::vector<FieldChange>& aenderungen, ordered_json& json) {
  ordered_json added = ordered_json::array();
  ordered_json removed = ordered_json::array();
  ordered_json geaendert = ordered_json::array();
  for (const FieldChange& a : aenderungen) {
    if (a.kind == ChangeKind::added) {
      added.push_back(entryJson(a.entry));
      continue;
    }
    if (a.kind == ChangeKind::removed) {
      removed.push_back(entryJson(a.entry));
      continue;
    }
    ordered_json wechsel = ordered_json::array();
    for (const ValueChange& w : a.differences) {
      wechsel.push_back({{"column", w.column}, {"old", w.before}, {"new", w.after}});
    }
    geaendert.push_back(
        {{"form", utf8(a.entry.form)}, {"field", utf8(a.entry.fieldId)}, {"changes", std::move(wechsel)}});
  }
  json["added"] = std::move(added);
  json["removed"] = std::move(removed);
  json["changed"] = std::move(geaendert);
}

}  // namespace

std::string csv(const std::vector<std::vector<std::string>>& zeilen) {
  std::string text;
  for (const auto& row : zeilen) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      if (!needsQuoting(row[i])) {
        text += row[i];
        continue;
      }
      text += '"';
      for (const char c : row[i]) {
        text += c;
        if (c == '"') {
          text += '"';
        }
      }
      text += '"';
    }
    text += '\n';
  }
  return text;
}

std::string render(const Result& ergebnis, OutputFormat format) {
  switch (format) {
    case OutputFormat::json: return ergebnis.json.dump() + "\n";
    case OutputFormat::csv: return csv(ergebnis.rows);
    case OutputFormat::table: break;
  }
  return cli::tabelle(ergebnis.rows);
}

Result listResult(const std::string& unterfallart, int jahr, const std::vector<FieldEntry>& felder) {
  Result ergebnis;
  ergebnis.json["unterfallart"] = unterfallart;
  ergebnis.json["jahr"] = jahr;
  ergebnis.json["count"] = felder.size();
  ordered_json list = ordered_json::array();
  ergebnis.rows.push_back(listHeader());
  for (const FieldEntry& eintrag : felder) {
    list.push_back(entryJson(eintrag));
    ergebnis.rows.push_back(entryCells(eintrag));
  }
  ergebnis.json["fields"] = std::move(list);
  return ergebnis;
}

Result diffResult(const std::string& unterfallart, int jahr1, int jahr2, const std::vector<FieldChange>& aenderungen) {
  Result ergebnis;
  ergebnis.json["unterfallart"] = unterfallart;
  ergebnis.json["jahr1"] = jahr1;
  ergebnis.json["jahr2"] = jahr2;
  diffJson(aenderungen, ergebnis.json);
  ergebnis.rows.push_back(diffHeader());
  diffRows(aenderungen, {}, ergebnis.rows);
  return ergebnis;
}

Result changesResult(int jahr1, int jahr2, const std::vector<YearChange>& wechsel) {
  Result ergebnis;
  ergebnis.json["jahr1"] = jahr1;
  ergebnis.json["jahr2"] = jahr2;
  std::vector<std::string> header = {"year"};
  const auto columns = diffHeader();
  header.insert(header.end(), columns.begin(), columns.end());
  ergebnis.rows.push_back(std::move(header));
  ordered_json jahre = ordered_json::array();
  for (const YearChange& w : wechsel) {
    ordered_json step = {{"jahr1", w.fromYear}, {"jahr2", w.toYear}};
    diffJson(w.changes, step);
    jahre.push_back(std::move(step));
    diffRows(w.changes, {std::to_string(w.toYear)}, ergebnis.rows);
  }
  ergebnis.json["years"] = std::move(jahre);
  return ergebnis;
}

Result historyResult(const std::string& feldkennung, const std::vector<HistoryYear>& jahre) {
  Result ergebnis;
  ergebnis.json["field"] = feldkennung;
  ordered_json list = ordered_json::array();
  std::vector<std::string> header = {"year", "changed"};
  const auto columns = listHeader();
  header.insert(header.end(), columns.begin(), columns.end());
  ergebnis.rows.push_back(std::move(header));
  for (const HistoryYear& jahr : jahre) {
    ordered_json formulare = ordered_json::array();
    const std::string mark = jahr.changed ? "*" : "";
    for (const FieldEntry& eintrag : jahr.entries) {
      formulare.push_back(entryJson(eintrag));
      std::vector<std::string> row = {std::to_string(jahr.year), mark};
      const auto cells = entryCells(eintrag);
      row.insert(row.end(), cells.begin(), cells.end());
      ergebnis.rows.push_back(std::move(row));
    }
    // A year without the field says so where its form would be: removed in
    // the year it went, not on any form in the others.
    if (jahr.entries.empty()) {
      std::vector<std::string> row = {std::to_string(jahr.year), mark, jahr.changed ? "removed" : "not on any form"};
      row.resize(ergebnis.rows.front().size());
      ergebnis.rows.push_back(std::move(row));
    }
    list.push_back({{"jahr", jahr.year}, {"changed", jahr.changed}, {"forms", std::move(formulare)}});
  }
  ergebnis.json["years"] = std::move(list);
  return ergebnis;
}

Result countsResult(const std::string& file, const ReportData& report) {
  Result ergebnis;
  ergebnis.json["file"] = file;
  std::vector<std::string> header = {"year"};
  for (const FormGrid& grid : report.forms) {
    header.push_back(utf8(grid.form));
  }
  header.emplace_back("all");
  ergebnis.rows.push_back(std::move(header));
  ordered_json list = ordered_json::array();
  for (const int jahr : report.years) {
    std::vector<std::string> row = {std::to_string(jahr)};
    ordered_json formulare = ordered_json::object();
    std::size_t sum = 0;
    for (const FormGrid& grid : report.forms) {
      const std::size_t anzahl = grid.count(jahr);
      sum += anzahl;
      formulare[utf8(grid.form)] = anzahl;
      row.push_back(std::to_string(anzahl));
    }
    row.push_back(std::to_string(sum));
    ergebnis.rows.push_back(std::move(row));
    list.push_back({{"jahr", jahr}, {"forms", std::move(formulare)}, {"all", sum}});
  }
  ergebnis.json["counts"] = std::move(list);
  return ergebnis;
}

}  // namespace feldstamm::feldpflege_cli
