/*
 * Writes the report's model as one HTML page into a string stream. reportHtml first derives the
 * format codes and the grid rows of all forms, then calls the writers in page order: colours,
 * counts, legend, changes, grids, metadata tables. The sorted code map is shared by the style
 * rules, the legend and the grid cells, so a code has the same colour class everywhere. The rows
 * are shared too, because the links in the grid cells point at ids that the metadata tables write.
 * Text from the tables is Windows-1252 and passes through utf8 and then html on its way to the
 * page.
 */
#include "tools/feldpflege_cli/Report.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <sstream>

#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/Columns.h"
#include "tools/feldpflege_cli/ReportFiles.h"

namespace feldstamm::feldpflege_cli {
namespace {

// Colours of the format codes, given to the codes in their sorted order;
// background first, then text.
constexpr std::array<std::pair<const char*, const char*>, 8> palette = {{
    {"#4e79a7", "#ffffff"},
    {"#f28e2b", "#1d1d1d"},
    {"#59a14f", "#ffffff"},
    {"#e15759", "#ffffff"},
    {"#76b7b2", "#1d1d1d"},
    {"#edc948", "#1d1d1d"},
    {"#b07aa1", "#ffffff"},
    {"#9c755f", "#ffffff"},
}};
// Shared by the codes beyond the palette: with ten codes, those at positions 8 and 9 both look
// like this.
constexpr std::pair<const char*, const char*> otherColours = {"#bab0ac", "#1d1d1d"};

// Makes text fit for element content and for quoted attributes, so a<b becomes a&lt;b. It works
// byte by byte, which leaves UTF-8 intact, as the bytes of a multi-byte character are never one of
// these five. Escaping twice would show the entities themselves, so each text goes through here
// once.
std::string html(const std::string& text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      case '\'': result += "&#39;"; break;
      default: result += c;
    }
  }
  return result;
}

// Plain text with real line breaks, one line per metadata column; the caller escapes it for the
// title attribute.
std::string tooltip(const FieldEntry& e, int year) {
  std::string text = utf8(e.form) + " " + std::to_string(year) + ", field " + utf8(e.fieldId);
  if (!e.meta) {
    return text + ": no Kennzahl record";
  }
  for (const Column& column : metaColumns()) {
    text += "\n" + std::string(column.name) + ": " + asCell(column.value(e));
  }
  return text;
}

// "2003" or "2003-2007".
std::string yearSpan(int fromYear, int to) {
  return fromYear == to ? std::to_string(fromYear) : std::to_string(fromYear) + "&ndash;" + std::to_string(to);
}

// What a changed field's columns became, as "maxLaenge 13 → 14".
std::string changeText(const FieldChange& a) {
  // The result is finished HTML: names and values are escaped here and the arrow is an entity, so
  // the caller writes it as it is.
  std::string text;
  for (const ValueChange& w : a.differences) {
    text +=
        (text.empty() ? "" : ", ") + html(w.column) + " " + html(asCell(w.before)) + " &rarr; " + html(asCell(w.after));
  }
  return text;
}

// The short form of an entry's metadata in the list of changes.
std::string shortMeta(const FieldEntry& e) {
  // Like changeText, this returns escaped HTML that must not be escaped again.
  if (!e.meta) {
    return "no Kennzahl record";
  }
  return "format " + html(utf8(e.meta->format)) + ", maxLaenge " + std::to_string(e.meta->maxLaenge);
}

// A row's changes in words: "added in 2010", "removed in 2005", "changed in
// 2007 (maxLaenge)".
std::string historyText(const ReportData& report, const GridRow& row) {
  std::string text;
  for (std::size_t i = 0; i < report.years.size(); ++i) {
    // Years without a change add nothing, the first year among them, since gridRows gives it no
    // predecessor to differ from.
    if (!row.changes[i]) {
      continue;
    }
    const std::string year = std::to_string(report.years[i]);
    // The separator goes in front of every part but the first, as in "added in 2004; removed in
    // 2007".
    text += text.empty() ? "" : "; ";
    switch (row.changes[i]->kind) {
      case ChangeKind::added: text += "added in " + year; break;
      case ChangeKind::removed: text += "removed in " + year; break;
      case ChangeKind::changed: {
        std::string columns;
        for (const ValueChange& w : row.changes[i]->differences) {
          columns += columns.empty() ? "" : ", ";
          columns += html(w.column);
        }
        text.append("changed in ").append(year).append(" (").append(columns).append(")");
        break;
      }
    }
  }
  return text;
}

// Writes one rule per code, named by the code's position in the sorted map; colourIndex computes
// the same position for the cells. Class names thus never contain the code itself, which may be
// empty or hold characters that CSS does not allow.
void writeColours(std::ostringstream& out, const std::map<std::string, std::size_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& [background, foreground] = i < palette.size() ? palette[i] : otherColours;
    out << ".f" << i << " { background-color: " << background << "; color: " << foreground << "; }\n";
  }
}

// The code has to be a key of the map. For an unknown one find gives end, and the result would be
// the map's size, a class without a rule. Entries of the same report always qualify, as
// formatCodes counted them. With the codes "", "A" and "B", "B" gives 2 and so class f2.
std::size_t colourIndex(const std::map<std::string, std::size_t>& codes, const std::string& code) {
  return static_cast<std::size_t>(std::distance(codes.begin(), codes.find(code)));
}

void writeCounts(std::ostringstream& out, const ReportData& report) {
  out << "<section class=\"karte\"><h2>Fields per year</h2>\n<table class=\"zaehlung\" id=\"zaehlung\">"
      << "<thead><tr><th>year</th>";
  for (const FormGrid& grid : report.forms) {
    out << "<th>" << html(utf8(grid.form)) << "</th>";
  }
  out << "<th>all</th></tr></thead><tbody>\n";
  for (const int year : report.years) {
    // Starts again for each year, so the last column adds up one row across the forms.
    std::size_t sum = 0;
    out << "<tr data-jahr=\"" << year << "\"><td>" << year << "</td>";
    for (const FormGrid& grid : report.forms) {
      sum += grid.count(year);
      out << "<td>" << grid.count(year) << "</td>";
    }
    out << "<td class=\"gesamt\">" << sum << "</td></tr>\n";
  }
  out << "</tbody></table></section>\n";
}

// A count as the page shows it: of every field, or of the changing ones
// only, whichever view is on.
std::string bothCounts(std::size_t all, std::size_t inChanges) {
  return "<span class=\"zahl-alle\">" + std::to_string(all) + "</span><span class=\"zahl-aenderungen\">" +
         std::to_string(inChanges) + "</span>";
}

// `inAenderungen`: the cells of each code in the rows of changing fields.
void writeLegend(std::ostringstream& out, const std::map<std::string, std::size_t>& codes,
                 const std::map<std::string, std::size_t>& inChanges) {
  out << "<section class=\"karte\" id=\"legende\"><h2>Legend</h2>\n<div class=\"legende\">\n";
  for (const auto& [code, fieldCount] : codes) {
    const std::string name = code.empty() ? "none" : html(utf8(code));
    // A code that occurs only in rows without a change is missing from this map and counts as 0.
    const auto changed = inChanges.find(code);
    // Entries without a format share the empty code: the swatch stays blank, like their cells in
    // the grid, and the words beside it say "none".
    out << "<span class=\"z f" << colourIndex(codes, code) << "\">" << (code.empty() ? "" : name)
        << "</span><span>format " << name << " <span class=\"anzahl\">("
        << bothCounts(fieldCount, changed == inChanges.end() ? 0 : changed->second) << " cells)</span></span>\n";
  }
  out << "</div>\n<div class=\"marken\">\n"
      << "<span class=\"z leer\">&middot;</span><span>not on the form that year</span>\n"
      << "<span class=\"z f0 neu\"></span><span>added: not on the form the year before</span>\n"
      << "<span class=\"z leer entfallen\">&times;</span><span>removed: on the form only the year before</span>\n"
      << "<span class=\"z f0 geaendert\"></span><span>changed: metadata differ from the year before</span>\n"
      << "</div>\n<p class=\"hinweis\">Beside each row: when the field came, went or changed.<br>"
      << "A cell leads to its metadata in the tables below.</p></section>\n";
}

// The changes from year to year of all forms, as feldpflege changes lists them.
void writeChanges(std::ostringstream& out, const ReportData& report) {
  out << "<section class=\"karte\" id=\"aenderungen\"><h2>Changes from year to year</h2>\n";
  const std::vector<std::pair<int, FieldChange>> list = yearToYearChanges(report);
  // With fewer than two years there is nothing to compare, so this branch covers that case as well
  // as data that never change.
  if (list.empty()) {
    out << "<p>No field came, went or changed";
    // front and back are undefined on an empty vector, so the span is named only when there are
    // years.
    if (!report.years.empty()) {
      out << " from " << report.years.front() << " to " << report.years.back();
    }
    out << ".</p></section>\n";
    return;
  }
  out << "<table class=\"liste\"><thead><tr><th>year</th><th>change</th><th>form</th><th>field</th>"
      << "<th>what</th></tr></thead><tbody>\n";
  for (const auto& [year, a] : list) {
    const FieldEntry& e = a.entry;
    out << "<tr data-feld=\"" << html(utf8(e.fieldId)) << "\" data-formular=\"" << html(utf8(e.form)) << "\"><td>"
        << year << "</td>";
    switch (a.kind) {
      case ChangeKind::added: out << "<td class=\"art-hinzu\">added</td>"; break;
      case ChangeKind::removed: out << "<td class=\"art-entfallen\">removed</td>"; break;
      case ChangeKind::changed: out << "<td class=\"art-geaendert\">changed</td>"; break;
    }
    out << "<td>" << html(utf8(e.form)) << "</td><td class=\"mono\">";
    // A changed field shows its differing columns before and after; one that came or went has no
    // counterpart to compare, so its own metadata stand here.
    out << html(utf8(e.fieldId)) << "</td><td>" << (a.kind == ChangeKind::changed ? changeText(a) : shortMeta(e))
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n";
  // The forms that no change names, said here too: printed, the changes-only
  // view gives them no page of their own.
  for (const FormGrid& grid : report.forms) {
    // Compared in the tables' own Windows-1252 bytes; conversion happens only on output.
    if (std::none_of(list.begin(), list.end(), [&](const auto& a) { return a.second.entry.form == grid.form; })) {
      out << "<p class=\"hinweis\">No field of " << html(utf8(grid.form)) << " came, went or changed.</p>\n";
    }
  }
  out << "</section>\n";
}

void writeGrid(std::ostringstream& out, const ReportData& report, const FormGrid& grid,
               const std::vector<GridRow>& lines, const std::map<std::string, std::size_t>& codes) {
  // Decided once for the whole form: it sets the section's class and adds the sentence that stands
  // in for the rows in the changes-only view.
  const bool withoutChanges = noneChanges(lines);
  out << "<section class=\"karte formular" << (withoutChanges ? " ohne-wechsel" : "") << "\"><h2>"
      << html(utf8(grid.form)) << " <small>sub-case type " << html(utf8(grid.unterfallart)) << ", sort id "
      << grid.sortId << "</small></h2>\n";
  if (withoutChanges) {
    out << "<p class=\"nur-aenderungen\">No field of this form came, went or changed.</p>\n";
  }
  out << "<table class=\"raster\" data-formular=\"" << html(utf8(grid.form)) << "\"><thead><tr><th></th>";
  for (const int year : report.years) {
    out << "<th class=\"jahr\">" << year << "</th>";
  }
  out << "<th></th></tr></thead><tbody>\n";
  for (const GridRow& row : lines) {
    // The class marks the whole row by whether the field changes in any year, so that a row is
    // kept or dropped as a unit and its unchanged years stay beside the changed one.
    out << "<tr data-feld=\"" << html(utf8(row.fieldId)) << "\" class=\"" << (row.hasChange() ? "wechsel" : "gleich")
        << "\"><th class=\"feld\">" << html(utf8(row.fieldId)) << "</th>";
    for (std::size_t i = 0; i < report.years.size(); ++i) {
      const int year = report.years[i];
      const auto& changes = row.changes[i];
      const FieldEntry* entry = row.entries[i];
      // Only the first year of absence gets the cross. A field present in 2002 and 2003 and
      // missing in 2004 and 2005 shows a cross in 2004 and a dot in 2005.
      if (entry == nullptr) {
        if (changes && changes->kind == ChangeKind::removed) {
          out << "<td class=\"z leer entfallen\" title=\"removed in " << year << "\">&times;</td>";
        } else {
          out << "<td class=\"z leer\">&middot;</td>";
        }
        continue;
      }
      // The colour class comes from the format code alone; the mark for added or changed is a
      // further class on top, so a marked cell keeps its code's colour.
      std::string cssClasses = "z f" + std::to_string(colourIndex(codes, formatOf(*entry)));
      if (changes && changes->kind == ChangeKind::added) {
        cssClasses += " neu";
      } else if (changes && changes->kind == ChangeKind::changed) {
        cssClasses += " geaendert";
      }
      // runIndex names a run only for years with an entry, which the continue above ensures. The
      // link leads to the metadata row of the run holding this year.
      out << "<td class=\"" << cssClasses << "\" title=\"" << html(tooltip(*entry, year)) << "\"><a href=\"#"
          << row.runs[row.runIndex[i]].id << "\">" << html(utf8(formatOf(*entry))) << "</a></td>";
    }
    // Written without html, because historyText has already escaped the column names.
    out << "<td class=\"verlauf\">" << historyText(report, row) << "</td></tr>\n";
  }
  out << "</tbody><tfoot><tr><td class=\"bez\">fields</td>";
  for (std::size_t i = 0; i < report.years.size(); ++i) {
    // Counts the fields present in this year that change in any year, not those that change in
    // this one. A field on the form from 2002 to 2004 that changed only in 2004 adds one to each
    // of the three years.
    const auto changing = static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [i](const GridRow& z) { return z.hasChange() && z.entries[i] != nullptr; }));
    out << "<td data-jahr=\"" << report.years[i] << "\">" << bothCounts(grid.count(report.years[i]), changing)
        << "</td>";
  }
  out << "<td></td></tr></tfoot></table></section>\n";
}

// Every field's metadata, a row per run of years in which they stay alike.
void writeMetadata(std::ostringstream& out, const FormGrid& grid, const std::vector<GridRow>& lines) {
  // The same test as in writeGrid, so a form's grid and its metadata table carry the same mark.
  const bool withoutChanges = noneChanges(lines);
  out << "<section class=\"karte metadaten" << (withoutChanges ? " ohne-wechsel" : "") << "\"><h2>Metadata of "
      << html(utf8(grid.form)) << "</h2>\n"
      << "<table class=\"liste\" data-formular=\"" << html(utf8(grid.form))
      << "\"><thead><tr><th class=\"mono\">field</th><th>years</th>";
  for (const Column& column : metaColumns()) {
    out << "<th>" << column.name << "</th>";
  }
  out << "</tr></thead><tbody>\n";
  for (const GridRow& row : lines) {
    for (const MetadataRun& running : row.runs) {
      // This id is the target of the links in the grid cells, so both must be written from the
      // same rows.
      out << "<tr id=\"" << running.id << "\" data-feld=\"" << html(utf8(row.fieldId)) << "\" class=\""
          << (row.hasChange() ? "wechsel" : "gleich") << "\"><th class=\"mono\">" << html(utf8(row.fieldId))
          << "</th><td>" << yearSpan(running.from, running.to) << "</td>";
      // The single cell spans all metadata columns, keeping the row as wide as the header. The
      // run's first entry speaks for all its years, as gridRows extends a run only while the
      // metadata are equal.
      if (!running.entry->meta) {
        out << "<td colspan=\"" << metaColumns().size() << "\">no Kennzahl record</td>";
      } else {
        for (const Column& column : metaColumns()) {
          out << "<td>" << html(asCell(column.value(*running.entry))) << "</td>";
        }
      }
      out << "</tr>\n";
    }
  }
  out << "</tbody></table></section>\n";
}

}  // namespace

std::string reportHtml(const ReportData& report, ReportView view) {
  const auto codes = formatCodes(report);
  // One counter runs through all forms, which keeps the ids unique in the page: if the first form
  // ends at m40, the next begins at m41.
  std::size_t ids = 0;
  std::vector<std::vector<GridRow>> grid;
  for (const FormGrid& form : report.forms) {
    // The rows point into the report's entries, so the report must stay alive and unchanged until
    // the page is written.
    grid.push_back(gridRows(report, form, ids));
  }
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>feldstamm: fields of the forms by year</title>\n<style>\n"
      << reportStyle;
  // Follows the fixed style sheet because the number of colour rules depends on the data; of rules
  // with equal specificity, the later one wins.
  writeColours(out, codes);
  out << "</style>\n</head>\n<body>\n<h1>Fields of the forms by year</h1>\n<p class=\"untertitel\">"
      << "Every field of every form";
  if (!report.years.empty()) {
    out << ", " << report.years.front() << " to " << report.years.back();
  }
  out << ", as the plug-in&#39;s tables answer. Each cell shows the field&#39;s format code.</p>\n"
      << "<p class=\"stand\" id=\"stand\">Plug-in feldstamm, file version <b>" << html(report.buildInfo.fileVersion)
      << "</b>, product version <b>" << html(report.buildInfo.productVersion) << "</b>; ";
  if (report.buildInfo.sourceDate.empty()) {
    out << "the date of its sources is not known to this build.";
  } else {
    out << "built from the sources of <b>" << html(report.buildInfo.sourceDate) << "</b>.";
  }
  // Exactly one of the two radio buttons starts checked, and their common name lets the browser
  // keep only one on. The search field is written hidden, as it is of use only with the script.
  const bool changesOnly = view == ReportView::changes;
  out << "</p>\n<input type=\"radio\" name=\"ansicht\" class=\"ansicht-wahl\" id=\"ansicht-alle\""
      << (changesOnly ? "" : " checked") << ">\n"
      << "<input type=\"radio\" name=\"ansicht\" class=\"ansicht-wahl\" id=\"ansicht-aenderungen\""
      << (changesOnly ? " checked" : "") << ">\n"
      << "<div class=\"steuerung\"><span class=\"schalter\"><label for=\"ansicht-alle\">All fields</label>"
      << "<label for=\"ansicht-aenderungen\">Changes only</label></span>"
      << "<input type=\"search\" id=\"suche\" placeholder=\"Search a field id\" aria-label=\"Search a field id\" "
      << "hidden></div>\n<div class=\"inhalt\">\n<div class=\"karten\">\n";
  writeCounts(out, report);
  std::map<std::string, std::size_t> inChanges;
  for (const std::vector<GridRow>& lines : grid) {
    for (const GridRow& row : lines) {
      for (const FieldEntry* entry : row.entries) {
        // Counts every cell of a changing row, not just the changed one: three years in format A
        // with one change of maxLaenge add 3 to A. Should the format itself change, each year
        // counts for its own code.
        if (row.hasChange() && entry != nullptr) {
          ++inChanges[formatOf(*entry)];
        }
      }
    }
  }
  writeLegend(out, codes, inChanges);
  writeChanges(out, report);
  out << "</div>\n";
  // grid was filled in the order of report.forms, so the same index names a form and its rows.
  for (std::size_t i = 0; i < report.forms.size(); ++i) {
    writeGrid(out, report, report.forms[i], grid[i], codes);
  }
  // A second loop, so that all grids come before the first metadata table.
  for (std::size_t i = 0; i < report.forms.size(); ++i) {
    writeMetadata(out, report.forms[i], grid[i]);
  }
  out << "</div>\n<script>\n" << reportScript << "</script>\n</body>\n</html>\n";
  return out.str();
}

}  // namespace feldstamm::feldpflege_cli
