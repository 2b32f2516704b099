/*
 * Builds a command's answer in two shapes at once, a JSON object and rows of cells, and lets
 * render pick one. Entries pass through listColumns() in both shapes, so their columns and order
 * agree. diffRows and diffJson serve the diff of two years as well as each step of changes. The
 * first row is the header, and the rows after it have as many cells as it has.
 */
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

#include <algorithm>

#include "tools/cli/TextTable.h"
#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {
namespace {

using nlohmann::ordered_json;

// A field without metadata keeps the metadata keys, with null as their value, so the objects of
// all entries have the same keys. ordered_json keeps them in column order.
ordered_json entryJson(const FieldEntry& entry) {
  ordered_json object = ordered_json::object();
  for (const Column& column : listColumns()) {
    object[column.name] = column.value(entry);
  }
  return object;
}

std::vector<std::string> entryCells(const FieldEntry& entry) {
  std::vector<std::string> cells;
  for (const Column& column : listColumns()) {
    cells.push_back(asCell(column.value(entry)));
  }
  return cells;
}

std::vector<std::string> listHeader() {
  std::vector<std::string> header;
  for (const Column& column : listColumns()) {
    header.emplace_back(column.name);
  }
  return header;
}

const char* kindName(ChangeKind art) {
  switch (art) {
    case ChangeKind::added: return "added";
    case ChangeKind::removed: return "removed";
    case ChangeKind::changed: return "changed";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new kind lacks its case.
  return "";
}

bool needsQuoting(const std::string& cell) { return cell.find_first_of(",\"\r\n") != std::string::npos; }

// The head of a diff's rows: the field's columns and what changed in one of them.
std::vector<std::string> diffHeader() {
  std::vector<std::string> header = {"change"};
  const auto columns = listHeader();
  // One cell for the change, ten for the entry and three for the difference: 14 columns, which
  // diffRows has to match.
  header.insert(header.end(), columns.begin(), columns.end());
  header.insert(header.end(), {"column", "old", "new"});
  return header;
}

// A diff's rows: an added or removed field in one row with its entry, a
// changed one in a row per differing column, each with the later entry.
void diffRows(const std::vector<FieldChange>& fieldChanges, const std::vector<std::string>& foreground,
              std::vector<std::vector<std::string>>& lines) {
  for (const FieldChange& a : fieldChanges) {
    // The leading cells are empty for a diff of two years and hold the later year for changes;
    // they must match what the caller put before diffHeader().
    std::vector<std::string> row = foreground;
    row.emplace_back(kindName(a.kind));
    const auto cells = entryCells(a.entry);
    row.insert(row.end(), cells.begin(), cells.end());
    if (a.kind != ChangeKind::changed) {
      // An added or removed field has no single differing column, so column, old and new stay
      // empty to keep the row's width.
      row.insert(row.end(), 3, "");
      lines.push_back(std::move(row));
      continue;
    }
    for (const ValueChange& w : a.differences) {
      // `row` is copied, not moved, because the next difference needs it again. A field with two
      // differing columns gives two rows that differ only in their last three cells.
      std::vector<std::string> changeRow = row;
      changeRow.insert(changeRow.end(), {w.column, asCell(w.before), asCell(w.after)});
      lines.push_back(std::move(changeRow));
    }
  }
}

// The JSON of a diff's fields: added and removed with their entries, changed
// with the columns that differ.
void diffJson(const std::vector<FieldChange>& fieldChanges, ordered_json& json) {
  // The three arrays are written even when empty, so a reader finds the keys in a diff without
  // changes too.
  ordered_json added = ordered_json::array();
  ordered_json removed = ordered_json::array();
  ordered_json changed = ordered_json::array();
  for (const FieldChange& a : fieldChanges) {
    if (a.kind == ChangeKind::added) {
      added.push_back(entryJson(a.entry));
      continue;
    }
    if (a.kind == ChangeKind::removed) {
      removed.push_back(entryJson(a.entry));
      continue;
    }
    ordered_json changes = ordered_json::array();
    for (const ValueChange& w : a.differences) {
      // The values stay JSON here, so numbers, booleans and null keep their types; only the rows
      // turn them into text with asCell.
      changes.push_back({{"column", w.column}, {"old", w.before}, {"new", w.after}});
    }
    changed.push_back(
        {{"form", utf8(a.entry.form)}, {"field", utf8(a.entry.fieldId)}, {"changes", std::move(changes)}});
  }
  json["added"] = std::move(added);
  json["removed"] = std::move(removed);
  json["changed"] = std::move(changed);
}

}  // namespace

std::string csv(const std::vector<std::vector<std::string>>& lines) {
  std::string text;
  for (const auto& row : lines) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      // Most cells need no quotes and go out unchanged; an empty cell leaves nothing between its
      // commas.
      if (!needsQuoting(row[i])) {
        text += row[i];
        continue;
      }
      text += '"';
      // Inside quotes only the quote itself is doubled: the cell a"b,c becomes "a""b,c", and line
      // breaks stay as they are.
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

std::string render(const Result& result, OutputFormat format) {
  switch (format) {
    // dump() without an indent writes one line and escapes line breaks within strings. It throws
    // on text that is not valid UTF-8, so table texts must have passed through utf8 before.
    case OutputFormat::json: return result.json.dump() + "\n";
    case OutputFormat::csv: return csv(result.rows);
    // The table leaves the switch for the return below, which also gives the function a result
    // after the last case.
    case OutputFormat::table: break;
  }
  return cli::textTable(result.rows);
}

Result listResult(const std::string& unterfallart, int year, const std::vector<FieldEntry>& fields) {
  Result result;
  // The JSON starts as null and becomes an object with its first key. Keys are written in the
  // order they are set here.
  result.json["unterfallart"] = unterfallart;
  result.json["jahr"] = year;
  // Counts entries, so a field that stands on two forms counts twice.
  result.json["count"] = fields.size();
  ordered_json list = ordered_json::array();
  result.rows.push_back(listHeader());
  for (const FieldEntry& entry : fields) {
    list.push_back(entryJson(entry));
    result.rows.push_back(entryCells(entry));
  }
  result.json["fields"] = std::move(list);
  return result;
}

Result diffResult(const std::string& unterfallart, int firstYear, int secondYear,
                  const std::vector<FieldChange>& fieldChanges) {
  Result result;
  result.json["unterfallart"] = unterfallart;
  result.json["jahr1"] = firstYear;
  result.json["jahr2"] = secondYear;
  diffJson(fieldChanges, result.json);
  result.rows.push_back(diffHeader());
  diffRows(fieldChanges, {}, result.rows);
  return result;
}

// With no steps the answer is still complete: an empty "years" array and the header row alone.
// runChanges relies on this when the data has no years.
Result changesResult(int firstYear, int secondYear, const std::vector<YearChange>& changes) {
  Result result;
  result.json["jahr1"] = firstYear;
  result.json["jahr2"] = secondYear;
  std::vector<std::string> header = {"year"};
  const auto columns = diffHeader();
  header.insert(header.end(), columns.begin(), columns.end());
  result.rows.push_back(std::move(header));
  ordered_json years = ordered_json::array();
  for (const YearChange& w : changes) {
    ordered_json step = {{"jahr1", w.fromYear}, {"jahr2", w.toYear}};
    diffJson(w.changes, step);
    years.push_back(std::move(step));
    // The step from 2004 to 2005 has rows that begin with 2005. A step without changes adds no
    // row, but still stands in the JSON with empty arrays.
    diffRows(w.changes, {std::to_string(w.toYear)}, result.rows);
  }
  result.json["years"] = std::move(years);
  return result;
}

Result historyResult(const std::string& fieldId, const std::vector<HistoryYear>& years) {
  Result result;
  result.json["field"] = fieldId;
  ordered_json list = ordered_json::array();
  std::vector<std::string> header = {"year", "changed"};
  const auto columns = listHeader();
  header.insert(header.end(), columns.begin(), columns.end());
  result.rows.push_back(std::move(header));
  for (const HistoryYear& year : years) {
    // A year in which three forms have the field gives three rows with the same year and mark, but
    // one JSON object with three forms.
    ordered_json forms = ordered_json::array();
    const std::string mark = year.changed ? "*" : "";
    for (const FieldEntry& entry : year.entries) {
      forms.push_back(entryJson(entry));
      std::vector<std::string> row = {std::to_string(year.year), mark};
      const auto cells = entryCells(entry);
      row.insert(row.end(), cells.begin(), cells.end());
      result.rows.push_back(std::move(row));
    }
    // A year without the field says so where its form would be: removed in
    // the year it went, not on any form in the others.
    if (year.entries.empty()) {
      std::vector<std::string> row = {std::to_string(year.year), mark, year.changed ? "removed" : "not on any form"};
      // The row has three cells so far; resize fills it with empty ones to the width of the
      // header, which is the first row.
      row.resize(result.rows.front().size());
      result.rows.push_back(std::move(row));
    }
    list.push_back({{"jahr", year.year}, {"changed", year.changed}, {"forms", std::move(forms)}});
  }
  result.json["years"] = std::move(list);
  return result;
}

Result countsResult(const std::string& file, const ReportData& report) {
  Result result;
  result.json["file"] = file;
  std::vector<std::string> header = {"year"};
  // Header, cells and sums go through report.forms in the same order, which keeps each count under
  // its form's name.
  for (const FormGrid& grid : report.forms) {
    header.push_back(utf8(grid.form));
  }
  header.emplace_back("all");
  result.rows.push_back(std::move(header));
  ordered_json list = ordered_json::array();
  for (const int year : report.years) {
    std::vector<std::string> row = {std::to_string(year)};
    ordered_json forms = ordered_json::object();
    std::size_t sum = 0;
    for (const FormGrid& grid : report.forms) {
      const std::size_t fieldCount = grid.count(year);
      // The sum is taken over the forms, so a field on two of them is counted in both. Counts of
      // 12 and 8 in 2007 give the row 2007, 12, 8, 20.
      sum += fieldCount;
      forms[utf8(grid.form)] = fieldCount;
      row.push_back(std::to_string(fieldCount));
    }
    row.push_back(std::to_string(sum));
    result.rows.push_back(std::move(row));
    // The JSON holds the counts as numbers under the form names, while the row holds them as text
    // by position.
    list.push_back({{"jahr", year}, {"forms", std::move(forms)}, {"all", sum}});
  }
  result.json["counts"] = std::move(list);
  return result;
}

}  // namespace feldstamm::feldpflege_cli
