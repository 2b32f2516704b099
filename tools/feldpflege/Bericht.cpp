/*
 * Builds the HTML report in two steps. sammleBericht() asks the data for the fields of each
 * sub-case type in each year and sorts them into one grid per form; berichtHtml() turns those
 * grids into the page. The map from formatCodes() ties the page together: a code's position in it
 * is the number of its CSS class, which the style rules, the legend and the cells must share.
 * Names and codes stay Windows-1252 in the grids and become UTF-8 on output.
 */
#include "tools/feldpflege/Bericht.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "tools/feldpflege/Spalten.h"

namespace feldstamm::pflege {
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
// For the codes past the palette's end, from the ninth on, which share this one colour.
constexpr std::pair<const char*, const char*> restfarbe = {"#bab0ac", "#1d1d1d"};

// Escapes text for element content and for attribute values in either kind of quotes. The single
// pass over the input means that an ampersand just written is not escaped again, and the bytes of
// a multi-byte UTF-8 character pass unchanged.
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

// A field without a record and one whose format is empty both give the empty code, so they share a
// colour and the legend's entry "none".
std::string formatVon(const FeldEintrag& e) { return e.meta ? e.meta->format : std::string(); }

// The format codes that occur, sorted, each with the number of cells.
std::map<std::string, std::size_t> formatCodes(const Berichtsdaten& daten) {
  std::map<std::string, std::size_t> codes;
  for (const Formularraster& raster : daten.formulare) {
    for (const auto& [kennung, jahre] : raster.felder) {
      for (const auto& [jahr, eintrag] : jahre) {
        ++codes[formatVon(eintrag)];
      }
    }
  }
  return codes;
}

// Gives plain UTF-8 text with a line per metadata column; the caller has to escape it before it
// goes into an attribute.
std::string tooltip(const FeldEintrag& e, int jahr) {
  std::string text = utf8(e.formular) + " " + std::to_string(jahr) + ", field " + utf8(e.feldkennung);
  if (!e.meta) {
    return text + ": no Kennzahl record";
  }
  for (const Spalte& spalte : metaSpalten()) {
    text += "\n" + std::string(spalte.name) + ": " + alsZelle(spalte.wert(e));
  }
  return text;
}

constexpr const char* stil = R"(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; padding: 28px 36px 40px; background: #f4f5f7; color: #1f2933;
       font: 14px/1.45 "DejaVu Sans", "Segoe UI", Arial, sans-serif; }
h1 { margin: 0 0 4px; font-size: 24px; font-weight: 600; }
.untertitel { margin: 0 0 22px; color: #52606d; }
h2 { margin: 0 0 10px; font-size: 18px; font-weight: 600; }
h2 small { font-weight: 400; color: #52606d; font-size: 13px; }
.inhalt { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
.karte { background: #fff; border-radius: 10px; box-shadow: 0 1px 3px rgba(0,0,0,.12); padding: 16px 20px; }
.karten { display: flex; gap: 24px; flex: 1 0 100%; align-items: flex-start; }
table { border-collapse: separate; border-spacing: 0; }
th, td { padding: 0; }
table.zaehlung th, table.zaehlung td { padding: 3px 10px; text-align: right; border-bottom: 1px solid #e4e7eb; }
table.zaehlung th:first-child, table.zaehlung td:first-child { text-align: left; }
table.zaehlung tr.summe td { font-weight: 600; border-bottom: none; }
table.raster th.jahr { font-weight: 600; font-size: 11px; color: #52606d; padding: 0 0 4px; width: 38px; }
table.raster th.feld { text-align: left; font: 12px/18px "DejaVu Sans Mono", Consolas, monospace;
                       padding-right: 12px; white-space: nowrap; font-weight: 400; }
.z { width: 38px; height: 18px; text-align: center; font: 600 11px/14px "DejaVu Sans Mono", Consolas, monospace;
       border: 2px solid #f4f5f7; border-radius: 4px; position: relative; background-clip: padding-box; }
.karte .z { border-color: #fff; }
.z.leer { background: #eef0f3; color: #9aa5b1; font-weight: 400; }
.z.neu { box-shadow: inset 3px 0 0 #1f2933; }
.z.geaendert::after { content: ""; position: absolute; top: 0; right: 0; border-style: solid;
                         border-width: 0 8px 8px 0; border-color: transparent #1f2933 transparent transparent; }
tfoot td { font-size: 11px; color: #52606d; text-align: center; padding-top: 4px; font-weight: 600; }
tfoot td.bez { text-align: left; }
.legende, .marken { display: grid; grid-template-columns: 38px auto; gap: 4px 10px; align-items: center; }
span.z { display: inline-block; height: 18px; }
.legende span.anzahl { color: #52606d; }
.marken { margin-top: 12px; }
)";

// Class f0 belongs to the first code in sorted order, f1 to the second, and so on. With ten codes,
// f0 to f7 take the palette, f8 and f9 the shared colour.
void schreibeFarben(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& [hinten, vorne] = i < palette.size() ? palette[i] : restfarbe;
    aus << ".f" << i << " { background-color: " << hinten << "; color: " << vorne << "; }\n";
  }
}

// The code must be a key of the map: for a missing one the result would be codes.size(), a class
// without a style rule. With the codes "", "A" and "N", "N" gives 2.
std::size_t farbIndex(const std::map<std::string, std::size_t>& codes, const std::string& code) {
  return static_cast<std::size_t>(std::distance(codes.begin(), codes.find(code)));
}

// The columns follow the order of the grids in head and rows alike; the last one adds up the forms
// of its year.
void schreibeZaehlung(std::ostringstream& aus, const Berichtsdaten& daten) {
  aus << "<section class=\"karte\"><h2>Fields per year</h2>\n<table class=\"zaehlung\" id=\"zaehlung\">"
      << "<thead><tr><th>year</th>";
  for (const Formularraster& raster : daten.formulare) {
    aus << "<th>" << html(utf8(raster.formular)) << "</th>";
  }
  aus << "<th>all</th></tr></thead><tbody>\n";
  for (const int jahr : daten.jahre) {
    std::size_t summe = 0;
    aus << "<tr data-jahr=\"" << jahr << "\"><td>" << jahr << "</td>";
    for (const Formularraster& raster : daten.formulare) {
      summe += raster.anzahl(jahr);
      aus << "<td>" << raster.anzahl(jahr) << "</td>";
    }
    aus << "<td class=\"gesamt\">" << summe << "</td></tr>\n";
  }
  aus << "</tbody></table></section>\n";
}

// The counts are of cells, not of fields: a field with the same code in three years adds three.
void schreibeLegende(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes) {
  aus << "<section class=\"karte\" id=\"legende\"><h2>Legend</h2>\n<div class=\"legende\">\n";
  for (const auto& [code, anzahl] : codes) {
    // Escaped here already, so the name is written below as it is.
    const std::string name = code.empty() ? "none" : html(utf8(code));
    aus << "<span class=\"z f" << farbIndex(codes, code) << "\">" << (code.empty() ? "" : name)
        << "</span><span>format " << name << " <span class=\"anzahl\">(" << anzahl << " cells)</span></span>\n";
  }
  // The samples of the two marks borrow class f0, the colour of the first code.
  aus << "</div>\n<div class=\"marken\">\n"
      << "<span class=\"z leer\">&middot;</span><span>not on the form that year</span>\n"
      << "<span class=\"z f0 neu\"></span><span>new against the year before</span>\n"
      << "<span class=\"z f0 geaendert\"></span><span>metadata changed against the year before</span>\n"
      << "</div>\n<p class=\"untertitel\" style=\"margin:12px 0 0\">Hover a cell for its metadata.</p></section>\n";
}

// Walks each row along the years of the report, not those of the field, so that a year without the
// field still takes a cell and the columns stay aligned. `vorher` is the entry in the column
// directly to the left, or null if there is none, and decides the mark. In a report from 2002 on,
// a field present in 2002 and 2004 but not in 2003 gets an empty cell for 2003 and is marked new
// in 2004.
void schreibeRaster(std::ostringstream& aus, const Berichtsdaten& daten, const Formularraster& raster,
                    const std::map<std::string, std::size_t>& codes) {
  aus << "<section class=\"karte\"><h2>" << html(utf8(raster.formular)) << " <small>sub-case type "
      << html(utf8(raster.unterfallart)) << ", sort id " << raster.sortId << "</small></h2>\n"
      << "<table class=\"raster\" data-formular=\"" << html(utf8(raster.formular)) << "\"><thead><tr><th></th>";
  for (const int jahr : daten.jahre) {
    aus << "<th class=\"jahr\">" << jahr << "</th>";
  }
  aus << "</tr></thead><tbody>\n";
  for (const auto& [kennung, jahre] : raster.felder) {
    aus << "<tr><th class=\"feld\">" << html(utf8(kennung)) << "</th>";
    const FeldEintrag* vorher = nullptr;
    for (const int jahr : daten.jahre) {
      const auto fund = jahre.find(jahr);
      if (fund == jahre.end()) {
        aus << "<td class=\"z leer\">&middot;</td>";
        // After a gap the field counts as new again and is not compared with its entry before the
        // gap.
        vorher = nullptr;
        continue;
      }
      const FeldEintrag& eintrag = fund->second;
      std::string klassen = "z f" + std::to_string(farbIndex(codes, formatVon(eintrag)));
      // The first column has no year before it, so its cells get neither mark.
      const bool ersteSpalte = jahr == daten.jahre.front();
      if (vorher == nullptr && !ersteSpalte) {
        klassen += " neu";
      } else if (vorher != nullptr && vorher->meta != eintrag.meta) {
        // A record that appears or disappears between the two years counts as a change too.
        klassen += " geaendert";
      }
      aus << "<td class=\"" << klassen << "\" title=\"" << html(tooltip(eintrag, jahr)) << "\">"
          << html(utf8(formatVon(eintrag))) << "</td>";
      // The pointer stays valid for the next column, as the entry belongs to the grid, which does
      // not change here.
      vorher = &eintrag;
    }
    aus << "</tr>\n";
  }
  aus << "</tbody><tfoot><tr><td class=\"bez\">fields</td>";
  for (const int jahr : daten.jahre) {
    aus << "<td data-jahr=\"" << jahr << "\">" << raster.anzahl(jahr) << "</td>";
  }
  aus << "</tr></tfoot></table></section>\n";
}

}  // namespace

// Counts the rows whose inner map has the year; a map holds a key at most once, so count() gives 0
// or 1.
std::size_t Formularraster::anzahl(int jahr) const {
  return static_cast<std::size_t>(
      std::count_if(felder.begin(), felder.end(), [jahr](const auto& feld) { return feld.second.count(jahr) == 1; }));
}

// Goes through the sub-case types, then the years, then the fields, and adds a form's grid when
// its first field turns up. A form that starts in a later year therefore stands after those its
// sub-case type had before.
Berichtsdaten sammleBericht(const Bestand& bestand) {
  Berichtsdaten daten{bestand.getJahre(), {}};
  for (const Unterfallart& unterfallart : bestand.getUnterfallArten()) {
    for (const int jahr : daten.jahre) {
      // Taken by non-const reference, as the entries are moved into the grid below.
      for (FeldEintrag& eintrag : bestand.findFelder(unterfallart, jahr)) {
        // Name and sort id together identify a form, so equal names with different sort ids get
        // grids of their own.
        auto raster = std::find_if(daten.formulare.begin(), daten.formulare.end(), [&](const Formularraster& r) {
          return r.formular == eintrag.formular && r.sortId == eintrag.sortId;
        });
        if (raster == daten.formulare.end()) {
          daten.formulare.push_back({eintrag.formular, eintrag.sortId, unterfallart.getText().str(), {}});
          // The push_back() may have moved the grids in memory, so the iterator is taken anew.
          raster = std::prev(daten.formulare.end());
        }
        const std::string kennung = eintrag.feldkennung;
        // emplace() keeps the first entry if the same field turns up again for this form and year.
        raster->felder[kennung].emplace(jahr, std::move(eintrag));
      }
    }
  }
  return daten;
}

std::string berichtHtml(const Berichtsdaten& daten) {
  const auto codes = formatCodes(daten);
  std::ostringstream aus;
  aus << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>feldstamm: fields of the forms by year</title>\n<style>" << stil;
  schreibeFarben(aus, codes);
  aus << "</style>\n</head>\n<body>\n<h1>Fields of the forms by year</h1>\n<p class=\"untertitel\">"
      << "Every field of every form";
  // Without years front() and back() would be undefined, so the page then names no range.
  if (!daten.jahre.empty()) {
    aus << ", " << daten.jahre.front() << " to " << daten.jahre.back();
  }
  aus << ", as the plug-in&#39;s tables answer. Each cell shows the field&#39;s format code.</p>\n"
      << "<div class=\"inhalt\">\n<div class=\"karten\">\n";
  schreibeZaehlung(aus, daten);
  schreibeLegende(aus, codes);
  aus << "</div>\n";
  for (const Formularraster& raster : daten.formulare) {
    schreibeRaster(aus, daten, raster, codes);
  }
  aus << "</div>\n</body>\n</html>\n";
  return aus.str();
}

}  // namespace feldstamm::pflege
