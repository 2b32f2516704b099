#pragma once

// feldpflege report: the HTML page of the built-in data over all years,
// written from the report's model (ReportModel.h).

#include <string>

#include "tools/feldpflege_cli/ReportModel.h"

namespace feldstamm::feldpflege_cli {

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
std::string reportHtml(const ReportData& report, ReportView ansicht = ReportView::all);

}  // namespace feldstamm::feldpflege_cli
