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
constexpr std::pair<const char*, const char*> otherColours = {"#bab0ac", "#1d1d1d"};

std::string html(const std::string& text) {
  std::string ergebnis;
  for (const char c : text) {
    switch (c) {
      case '&': ergebnis += "&amp;"; break;
      case '<': ergebnis += "&lt;"; break;
      case '>': ergebnis += "&gt;"; break;
      case '"': ergebnis += "&quot;"; break;
      case '\'': ergebnis += "&#39;"; break;
      default: ergebnis += c;
    }
  }
  return ergebnis;
}

std::string tooltip(const FieldEntry& e, int jahr) {
  std::string text = utf8(e.formular) + " " + std::to_string(jahr) + ", field " + utf8(e.feldkennung);
  if (!e.meta) {
    return text + ": no Kennzahl record";
  }
  for (const Column& spalte : metaColumns()) {
    text += "\n" + std::string(spalte.name) + ": " + asCell(spalte.wert(e));
  }
  return text;
}

// "2003" or "2003-2007".
std::string yearSpan(int von, int bis) {
  return von == bis ? std::to_string(von) : std::to_string(von) + "&ndash;" + std::to_string(bis);
}

// What a changed field's columns became, as "maxLaenge 13 → 14".
std::string changeText(const FieldChange& a) {
  std::string text;
  for (const ValueChange& w : a.wechsel) {
    text += (text.empty() ? "" : ", ") + html(w.spalte) + " " + html(asCell(w.alt)) + " &rarr; " + html(asCell(w.neu));
  }
  return text;
}

// The short form of an entry's metadata in the list of changes.
std::string shortMeta(const FieldEntry& e) {
  if (!e.meta) {
    return "no Kennzahl record";
  }
  return "format " + html(utf8(e.meta->format)) + ", maxLaenge " + std::to_string(e.meta->maxLaenge);
}

// A row's changes in words: "added in 2010", "removed in 2005", "changed in
// 2007 (maxLaenge)".
std::string historyText(const ReportData& daten, const GridRow& zeile) {
  std::string text;
  for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
    if (!zeile.wechsel[i]) {
      continue;
    }
    const std::string jahr = std::to_string(daten.jahre[i]);
    text += text.empty() ? "" : "; ";
    switch (zeile.wechsel[i]->art) {
      case ChangeKind::added: text += "added in " + jahr; break;
      case ChangeKind::removed: text += "removed in " + jahr; break;
      case ChangeKind::changed: {
        std::string spalten;
        for (const ValueChange& w : zeile.wechsel[i]->wechsel) {
          spalten += spalten.empty() ? "" : ", ";
          spalten += html(w.spalte);
        }
        text.append("changed in ").append(jahr).append(" (").append(spalten).append(")");
        break;
      }
    }
  }
  return text;
}

void writeColours(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& [hinten, vorne] = i < palette.size() ? palette[i] : otherColours;
    aus << ".f" << i << " { background-color: " << hinten << "; color: " << vorne << "; }\n";
  }
}

std::size_t colourIndex(const std::map<std::string, std::size_t>& codes, const std::string& code) {
  return static_cast<std::size_t>(std::distance(codes.begin(), codes.find(code)));
}

void writeCounts(std::ostringstream& aus, const ReportData& daten) {
  aus << "<section class=\"karte\"><h2>Fields per year</h2>\n<table class=\"zaehlung\" id=\"zaehlung\">"
      << "<thead><tr><th>year</th>";
  for (const FormGrid& raster : daten.formulare) {
    aus << "<th>" << html(utf8(raster.formular)) << "</th>";
  }
  aus << "<th>all</th></tr></thead><tbody>\n";
  for (const int jahr : daten.jahre) {
    std::size_t summe = 0;
    aus << "<tr data-jahr=\"" << jahr << "\"><td>" << jahr << "</td>";
    for (const FormGrid& raster : daten.formulare) {
      summe += raster.anzahl(jahr);
      aus << "<td>" << raster.anzahl(jahr) << "</td>";
    }
    aus << "<td class=\"gesamt\">" << summe << "</td></tr>\n";
  }
  aus << "</tbody></table></section>\n";
}

// A count as the page shows it: of every field, or of the changing ones
// only, whichever view is on.
std::string bothCounts(std::size_t alle, std::size_t inAenderungen) {
  return "<span class=\"zahl-alle\">" + std::to_string(alle) + "</span><span class=\"zahl-aenderungen\">" +
         std::to_string(inAenderungen) + "</span>";
}

// `inAenderungen`: the cells of each code in the rows of changing fields.
void writeLegend(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes,
                 const std::map<std::string, std::size_t>& inAenderungen) {
  aus << "<section class=\"karte\" id=\"legende\"><h2>Legend</h2>\n<div class=\"legende\">\n";
  for (const auto& [code, anzahl] : codes) {
    const std::string name = code.empty() ? "none" : html(utf8(code));
    const auto geaendert = inAenderungen.find(code);
    aus << "<span class=\"z f" << colourIndex(codes, code) << "\">" << (code.empty() ? "" : name)
        << "</span><span>format " << name << " <span class=\"anzahl\">("
        << bothCounts(anzahl, geaendert == inAenderungen.end() ? 0 : geaendert->second) << " cells)</span></span>\n";
  }
  aus << "</div>\n<div class=\"marken\">\n"
      << "<span class=\"z leer\">&middot;</span><span>not on the form that year</span>\n"
      << "<span class=\"z f0 neu\"></span><span>added: not on the form the year before</span>\n"
      << "<span class=\"z leer entfallen\">&times;</span><span>removed: on the form only the year before</span>\n"
      << "<span class=\"z f0 geaendert\"></span><span>changed: metadata differ from the year before</span>\n"
      << "</div>\n<p class=\"hinweis\">Beside each row: when the field came, went or changed.<br>"
      << "A cell leads to its metadata in the tables below.</p></section>\n";
}

// The changes from year to year of all forms, as feldpflege changes lists them.
void writeChanges(std::ostringstream& aus, const ReportData& daten) {
  aus << "<section class=\"karte\" id=\"aenderungen\"><h2>Changes from year to year</h2>\n";
  const std::vector<std::pair<int, FieldChange>> liste = yearToYearChanges(daten);
  if (liste.empty()) {
    aus << "<p>No field came, went or changed";
    if (!daten.jahre.empty()) {
      aus << " from " << daten.jahre.front() << " to " << daten.jahre.back();
    }
    aus << ".</p></section>\n";
    return;
  }
  aus << "<table class=\"liste\"><thead><tr><th>year</th><th>change</th><th>form</th><th>field</th>"
      << "<th>what</th></tr></thead><tbody>\n";
  for (const auto& [jahr, a] : liste) {
    const FieldEntry& e = a.eintrag;
    aus << "<tr data-feld=\"" << html(utf8(e.feldkennung)) << "\" data-formular=\"" << html(utf8(e.formular))
        << "\"><td>" << jahr << "</td>";
    switch (a.art) {
      case ChangeKind::added: aus << "<td class=\"art-hinzu\">added</td>"; break;
      case ChangeKind::removed: aus << "<td class=\"art-entfallen\">removed</td>"; break;
      case ChangeKind::changed: aus << "<td class=\"art-geaendert\">changed</td>"; break;
    }
    aus << "<td>" << html(utf8(e.formular)) << "</td><td class=\"mono\">";
    aus << html(utf8(e.feldkennung)) << "</td><td>" << (a.art == ChangeKind::changed ? changeText(a) : shortMeta(e))
        << "</td></tr>\n";
  }
  aus << "</tbody></table>\n";
  // The forms that no change names, said here too: printed, the changes-only
  // view gives them no page of their own.
  for (const FormGrid& raster : daten.formulare) {
    if (std::none_of(liste.begin(), liste.end(),
                     [&](const auto& a) { return a.second.eintrag.formular == raster.formular; })) {
      aus << "<p class=\"hinweis\">No field of " << html(utf8(raster.formular)) << " came, went or changed.</p>\n";
    }
  }
  aus << "</section>\n";
}

void writeGrid(std::ostringstream& aus, const ReportData& daten, const FormGrid& raster,
               const std::vector<GridRow>& zeilen, const std::map<std::string, std::size_t>& codes) {
  const bool ohneWechsel = noneChanges(zeilen);
  aus << "<section class=\"karte formular" << (ohneWechsel ? " ohne-wechsel" : "") << "\"><h2>"
      << html(utf8(raster.formular)) << " <small>sub-case type " << html(utf8(raster.unterfallart)) << ", sort id "
      << raster.sortId << "</small></h2>\n";
  if (ohneWechsel) {
    aus << "<p class=\"nur-aenderungen\">No field of this form came, went or changed.</p>\n";
  }
  aus << "<table class=\"raster\" data-formular=\"" << html(utf8(raster.formular)) << "\"><thead><tr><th></th>";
  for (const int jahr : daten.jahre) {
    aus << "<th class=\"jahr\">" << jahr << "</th>";
  }
  aus << "<th></th></tr></thead><tbody>\n";
  for (const GridRow& zeile : zeilen) {
    aus << "<tr data-feld=\"" << html(utf8(zeile.kennung)) << "\" class=\""
        << (zeile.hasChange() ? "wechsel" : "gleich") << "\"><th class=\"feld\">" << html(utf8(zeile.kennung))
        << "</th>";
    for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
      const int jahr = daten.jahre[i];
      const auto& wechsel = zeile.wechsel[i];
      const FieldEntry* eintrag = zeile.eintraege[i];
      if (eintrag == nullptr) {
        if (wechsel && wechsel->art == ChangeKind::removed) {
          aus << "<td class=\"z leer entfallen\" title=\"removed in " << jahr << "\">&times;</td>";
        } else {
          aus << "<td class=\"z leer\">&middot;</td>";
        }
        continue;
      }
      std::string klassen = "z f" + std::to_string(colourIndex(codes, formatOf(*eintrag)));
      if (wechsel && wechsel->art == ChangeKind::added) {
        klassen += " neu";
      } else if (wechsel && wechsel->art == ChangeKind::changed) {
        klassen += " geaendert";
      }
      aus << "<td class=\"" << klassen << "\" title=\"" << html(tooltip(*eintrag, jahr)) << "\"><a href=\"#"
          << zeile.runs[zeile.runIndex[i]].id << "\">" << html(utf8(formatOf(*eintrag))) << "</a></td>";
    }
    aus << "<td class=\"verlauf\">" << historyText(daten, zeile) << "</td></tr>\n";
  }
  aus << "</tbody><tfoot><tr><td class=\"bez\">fields</td>";
  for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
    const auto wechselnde = static_cast<std::size_t>(std::count_if(
        zeilen.begin(), zeilen.end(), [i](const GridRow& z) { return z.hasChange() && z.eintraege[i] != nullptr; }));
    aus << "<td data-jahr=\"" << daten.jahre[i] << "\">" << bothCounts(raster.anzahl(daten.jahre[i]), wechselnde)
        << "</td>";
  }
  aus << "<td></td></tr></tfoot></table></section>\n";
}

// Every field's metadata, a row per run of years in which they stay alike.
void writeMetadata(std::ostringstream& aus, const FormGrid& raster, const std::vector<GridRow>& zeilen) {
  const bool ohneWechsel = noneChanges(zeilen);
  aus << "<section class=\"karte metadaten" << (ohneWechsel ? " ohne-wechsel" : "") << "\"><h2>Metadata of "
      << html(utf8(raster.formular)) << "</h2>\n"
      << "<table class=\"liste\" data-formular=\"" << html(utf8(raster.formular))
      << "\"><thead><tr><th class=\"mono\">field</th><th>years</th>";
  for (const Column& spalte : metaColumns()) {
    aus << "<th>" << spalte.name << "</th>";
  }
  aus << "</tr></thead><tbody>\n";
  for (const GridRow& zeile : zeilen) {
    for (const ProgramRun& lauf : zeile.runs) {
      aus << "<tr id=\"" << lauf.id << "\" data-feld=\"" << html(utf8(zeile.kennung)) << "\" class=\""
          << (zeile.hasChange() ? "wechsel" : "gleich") << "\"><th class=\"mono\">" << html(utf8(zeile.kennung))
          << "</th><td>" << yearSpan(lauf.von, lauf.bis) << "</td>";
      if (!lauf.eintrag->meta) {
        aus << "<td colspan=\"" << metaColumns().size() << "\">no Kennzahl record</td>";
      } else {
        for (const Column& spalte : metaColumns()) {
          aus << "<td>" << html(asCell(spalte.wert(*lauf.eintrag))) << "</td>";
        }
      }
      aus << "</tr>\n";
    }
  }
  aus << "</tbody></table></section>\n";
}

}  // namespace

std::string reportHtml(const ReportData& daten, ReportView ansicht) {
  const auto codes = formatCodes(daten);
  std::size_t ids = 0;
  std::vector<std::vector<GridRow>> raster;
  for (const FormGrid& formular : daten.formulare) {
    raster.push_back(gridRows(daten, formular, ids));
  }
  std::ostringstream aus;
  aus << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>feldstamm: fields of the forms by year</title>\n<style>\n"
      << reportStyle;
  writeColours(aus, codes);
  aus << "</style>\n</head>\n<body>\n<h1>Fields of the forms by year</h1>\n<p class=\"untertitel\">"
      << "Every field of every form";
  if (!daten.jahre.empty()) {
    aus << ", " << daten.jahre.front() << " to " << daten.jahre.back();
  }
  aus << ", as the plug-in&#39;s tables answer. Each cell shows the field&#39;s format code.</p>\n"
      << "<p class=\"stand\" id=\"stand\">Plug-in feldstamm, file version <b>" << html(daten.buildInfo.fileVersion)
      << "</b>, product version <b>" << html(daten.buildInfo.productVersion) << "</b>; ";
  if (daten.buildInfo.sourceDate.empty()) {
    aus << "the date of its sources is not known to this build.";
  } else {
    aus << "built from the sources of <b>" << html(daten.buildInfo.sourceDate) << "</b>.";
  }
  const bool changesOnly = ansicht == ReportView::changes;
  aus << "</p>\n<input type=\"radio\" name=\"ansicht\" class=\"ansicht-wahl\" id=\"ansicht-alle\""
      << (changesOnly ? "" : " checked") << ">\n"
      << "<input type=\"radio\" name=\"ansicht\" class=\"ansicht-wahl\" id=\"ansicht-aenderungen\""
      << (changesOnly ? " checked" : "") << ">\n"
      << "<div class=\"steuerung\"><span class=\"schalter\"><label for=\"ansicht-alle\">All fields</label>"
      << "<label for=\"ansicht-aenderungen\">Changes only</label></span>"
      << "<input type=\"search\" id=\"suche\" placeholder=\"Search a field id\" aria-label=\"Search a field id\" "
      << "hidden></div>\n<div class=\"inhalt\">\n<div class=\"karten\">\n";
  writeCounts(aus, daten);
  std::map<std::string, std::size_t> inAenderungen;
  for (const std::vector<GridRow>& zeilen : raster) {
    for (const GridRow& zeile : zeilen) {
      for (const FieldEntry* eintrag : zeile.eintraege) {
        if (zeile.hasChange() && eintrag != nullptr) {
          ++inAenderungen[formatOf(*eintrag)];
        }
      }
    }
  }
  writeLegend(aus, codes, inAenderungen);
  writeChanges(aus, daten);
  aus << "</div>\n";
  for (std::size_t i = 0; i < daten.formulare.size(); ++i) {
    writeGrid(aus, daten, daten.formulare[i], raster[i], codes);
  }
  for (std::size_t i = 0; i < daten.formulare.size(); ++i) {
    writeMetadata(aus, daten.formulare[i], raster[i]);
  }
  aus << "</div>\n<script>\n" << reportScript << "</script>\n</body>\n</html>\n";
  return aus.str();
}

}  // namespace feldstamm::feldpflege_cli
