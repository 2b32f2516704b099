#pragma once

// feldpflege report: the HTML page of the built-in data over all years.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/feldpflege_cli/DataSet.h"

namespace feldstamm::feldpflege_cli {

// One form over all years: its fields as rows, the years as columns.
struct FormGrid {
  std::string formular;  // form name (Windows-1252)
  std::uint32_t sortId = 0;
  std::string unterfallart;                                 // its sub-case type's text (Windows-1252)
  std::map<std::string, std::map<int, FieldEntry>> felder;  // by field id (byte order), then by year

  // The form's number of fields in the year.
  std::size_t anzahl(int jahr) const;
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
  std::vector<int> jahre;           // ascending
  std::vector<FormGrid> formulare;  // in the order of the sub-case types and the forms' tables
  BuildInfo buildInfo;
};

// Every form of every sub-case type in every year, and this build's stand.
ReportData collectReport(const DataSet& bestand);

// What the page shows when it opens: every field, or only those that change.
enum class ReportView { all, changes };

// One self-contained HTML page (UTF-8, inline CSS and a small inline script,
// nothing loaded from elsewhere; it reads fully without the script): the
// build, the counts per year, a legend, the changes from year to year, per
// form a grid of fields by years whose cells show the format code, coloured
// by code, marked where the field is added, removed or its metadata changed
// against the year before, and per form a table of every field's metadata.
// A switch shows every field or only the changing ones; the script adds a
// search by field id. The print style keeps the colours.
std::string reportHtml(const ReportData& daten, ReportView ansicht = ReportView::all);

}  // namespace feldstamm::feldpflege_cli
