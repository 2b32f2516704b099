#pragma once

// feldpflege's output: each command's answer as aligned columns, JSON or CSV.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/Report.h"

namespace feldstamm::feldpflege_cli {

enum class OutputFormat { table, json, csv };

// A command's answer in both shapes: one JSON object, and rows of UTF-8
// cells whose first row names the columns (for the table and CSV).
// NOLINTNEXTLINE(bugprone-exception-escape): its implicit members are those of nlohmann::json and std::vector
struct Result {
  nlohmann::ordered_json json;
  std::vector<std::vector<std::string>> rows;
};

// The answer as the format asks: aligned columns, one JSON object on one
// line, or CSV (RFC 4180 quoting, LF line ends); always ending in a newline.
std::string render(const Result& result, OutputFormat format);

// Rows as CSV: a cell with a comma, quote or line break is quoted, its
// quotes doubled.
std::string csv(const std::vector<std::vector<std::string>>& lines);

// Sub-case type and field ids are written as given (UTF-8), everything from
// the tables converted from Windows-1252.
Result listResult(const std::string& unterfallart, int year, const std::vector<FieldEntry>& fields);
Result diffResult(const std::string& unterfallart, int firstYear, int secondYear,
                  const std::vector<FieldChange>& fieldChanges);
// Every form's changes from year to year, JAHR1 to JAHR2: a diff per step,
// its rows led by the later year.
Result changesResult(int firstYear, int secondYear, const std::vector<YearChange>& changes);
Result historyResult(const std::string& fieldId, const std::vector<HistoryYear>& years);
// The counts per year and form of a written report.
Result countsResult(const std::string& fileName, const ReportData& report);

}  // namespace feldstamm::feldpflege_cli
