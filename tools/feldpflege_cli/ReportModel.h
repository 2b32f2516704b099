#pragma once

// The model of feldpflege's report: every form's fields by year as the
// tables answer them, and what the page derives from them (the rows of a
// form's grid with their changes, the changes from year to year, the format
// codes). Report.h writes it as HTML.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/DataSet.h"

namespace feldstamm::feldpflege_cli {

// One form over all years: its fields as rows, the years as columns.
struct FormGrid {
  std::string form;  // form name (Windows-1252)
  std::uint32_t sortId = 0;
  std::string unterfallart;                                 // its sub-case type's text (Windows-1252)
  std::map<std::string, std::map<int, FieldEntry>> fields;  // by field id (byte order), then by year

  // The form's number of fields in the year.
  std::size_t count(int year) const;
};

// Which build a report shows: the plug-in's versions as its registration
// gives them, and the day of the sources it was built from.
struct BuildInfo {
  std::string fileVersion;     // as in "2010, 1, 28, 0"
  std::string productVersion;  // as in "11, 5, 10, 29969"
  std::string sourceDate;      // YYYY-MM-DD (UTC); empty when the build did not know it
};

// This build's: the versions from the plug-in's version header, the day from
// the build's configuration (SOURCE_DATE_EPOCH, else the last commit), never
// the time of building, so that two builds of one commit are alike.
BuildInfo getBuildInfo();

struct ReportData {
  std::vector<int> years;       // ascending
  std::vector<FormGrid> forms;  // in the order of the sub-case types and the forms' tables
  BuildInfo buildInfo;
};

// Every form of every sub-case type in every year, and this build's stand.
ReportData collectReport(const DataSet& data);

// The years of a field with the same entry, one row of its metadata table.
struct MetadataRun {
  int from;
  int to;
  const FieldEntry* entry;
  std::string id;  // the row's id in the page
};

// One field of a form over the years, as the page shows it.
struct GridRow {
  std::string fieldId;
  std::vector<const FieldEntry*> entries;           // per year; null where the form lacks the field
  std::vector<std::optional<FieldChange>> changes;  // per year, against the year before
  std::vector<std::size_t> runIndex;                // per year with an entry: its run in `runs`
  std::vector<MetadataRun> runs;

  // Whether the field changes in some year.
  bool hasChange() const;
};

// The rows of a form's grid, one per field in byte order of the field id.
// `ids` counts the metadata rows of the whole page, which each get the id
// "m<n>".
std::vector<GridRow> gridRows(const ReportData& report, const FormGrid& grid, std::size_t& ids);

// Whether no row changes in any year.
bool noneChanges(const std::vector<GridRow>& lines);

// An entry's format code; empty without a Kennzahl record.
std::string formatOf(const FieldEntry& e);

// The format codes that occur, sorted, each with the number of cells.
std::map<std::string, std::size_t> formatCodes(const ReportData& report);

// The changes of all forms from each year to the next, led by the later
// year, as feldpflege changes lists them.
std::vector<std::pair<int, FieldChange>> yearToYearChanges(const ReportData& report);

}  // namespace feldstamm::feldpflege_cli
