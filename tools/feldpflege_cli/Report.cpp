/*
 * Collects the fields of the forms over the years into one grid per form and writes them as a
 * single HTML page with its style and script inside. collectReport turns the data set's lists into
 * grids of field id by year; reportHtml derives rows from them, with the change against the year
 * before and the runs of equal metadata, and hands these to the writers of counts, legend,
 * changes, grids and metadata tables. Rows hold pointers into the report data, which must outlive
 * them. Format codes are numbered by their sorted position, and that number links a cell's class
 * to its colour.
 */
#include "tools/feldpflege_cli/Report.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <sstream>

#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/Columns.h"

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
// Shared by the codes from the ninth on, once the eight pairs of the palette are used up.
constexpr std::pair<const char*, const char*> otherColours = {"#bab0ac", "#1d1d1d"};

// Escapes text for element content and for quoted attributes alike. Working character by
// character, it does not escape its own output, but a second call on the result would, so text
// goes through it once. Other bytes pass unchanged, and table text therefore has to be turned into
// UTF-8 first.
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

// An entry without metadata yields the empty code, which is counted and coloured like the others
// and named "none" in the legend.
std::string formatOf(const FieldEntry& e) { return e.meta ? e.meta->format : std::string(); }

// The format codes that occur, sorted, each with the number of cells.
std::map<std::string, std::size_t> formatCodes(const ReportData& daten) {
  std::map<std::string, std::size_t> codes;
  for (const FormGrid& raster : daten.formulare) {
    for (const auto& [kennung, jahre] : raster.felder) {
      for (const auto& [jahr, eintrag] : jahre) {
        // Counts cells, not fields: a field with the same format in five years adds five. A code
        // met for the first time starts from zero.
        ++codes[formatOf(eintrag)];
      }
    }
  }
  return codes;
}

// Returns plain text with line breaks between the columns. The caller escapes it as a whole when
// it goes into the title attribute.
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
  // The result holds an entity and is ready for the page; passing it through html would show the
  // entity's letters instead of the dash.
  return von == bis ? std::to_string(von) : std::to_string(von) + "&ndash;" + std::to_string(bis);
}

// A change of one field from the year before, with the columns that differ.
std::optional<FieldChange> changeFrom(const FieldEntry* alt, const FieldEntry* neu) {
  // Null stands for a year in which the form lacks the field. No kind means there is no change to
  // tell; with a kind, at least one of the two pointers has to be set for the code below.
  const auto art = changeKind(alt, neu);
  if (!art) {
    return std::nullopt;
  }
  if (*art == ChangeKind::changed) {
    // Compares two lists of one entry each to get the differing columns. Taking the front relies
    // on compareFields finding a change whenever changeKind says changed, so the two must keep the
    // same idea of equality.
    return compareFields({*alt}, {*neu}).front();
  }
  // A removed field carries its last entry, since there is no later one, and an added field its
  // first.
  return FieldChange{*art, neu != nullptr ? *neu : *alt, {}};
}

// The years of a field with the same entry, one row of its metadata table.
struct ProgramRun {
  // Both ends are included, so a run of one year has von equal to bis. The entry pointer is that
  // of the run's first year and stands for the others, whose metadata are equal.
  int von;
  int bis;
  const FieldEntry* eintrag;
  std::string id;  // the row's id in the page
};

// One field of a form over the years, as the page shows it.
struct GridRow {
  // The three vectors per year run parallel to the report's years, index by index. For a year
  // without an entry runIndex holds no usable position, so eintraege has to be checked for null
  // first.
  std::string kennung;
  std::vector<const FieldEntry*> eintraege;         // per year; null where the form lacks the field
  std::vector<std::optional<FieldChange>> wechsel;  // per year, against the year before
  std::vector<std::size_t> runIndex;                // per year with an entry: its run in `runs`
  std::vector<ProgramRun> runs;

  bool hasChange() const {
    return std::any_of(wechsel.begin(), wechsel.end(), [](const auto& w) { return w.has_value(); });
  }
};

// Also true for a form without rows.
bool noneChanges(const std::vector<GridRow>& zeilen) {
  return std::none_of(zeilen.begin(), zeilen.end(), [](const GridRow& z) { return z.hasChange(); });
}

// Walks each field through all years of the report, including those in which it is missing. The id
// counter belongs to the caller and runs on from form to form, so row ids do not repeat within the
// page.
std::vector<GridRow> gridRows(const ReportData& daten, const FormGrid& raster, std::size_t& ids) {
  std::vector<GridRow> zeilen;
  for (const auto& [kennung, jahre] : raster.felder) {
    GridRow zeile{kennung, {}, {}, {}, {}};
    const FieldEntry* vorher = nullptr;
    for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
      const int jahr = daten.jahre[i];
      const auto fund = jahre.find(jahr);
      // Points at the entry inside the report data without copying it.
      const FieldEntry* jetzt = fund == jahre.end() ? nullptr : &fund->second;
      zeile.eintraege.push_back(jetzt);
      // The first year has nothing to be compared with, so a field present from the start does not
      // count as added.
      zeile.wechsel.push_back(i == 0 ? std::nullopt : changeFrom(vorher, jetzt));
      // A placeholder that keeps the vector in step with the years; it is replaced below when the
      // year has an entry.
      zeile.runIndex.push_back(zeile.runs.size());
      if (jetzt != nullptr) {
        // A run grows only while the year before has an entry with equal metadata. Take a field
        // with maxLaenge 13 in 2002 and 2003, missing in 2004, and with 14 in 2005 and 2006: the
        // runs are 2002 to 2003 and 2005 to 2006. After a gap a new run starts even if the
        // metadata are the same as before.
        if (vorher != nullptr && vorher->meta == jetzt->meta) {
          zeile.runs.back().bis = jahr;
        } else {
          zeile.runs.push_back({jahr, jahr, jetzt, "m" + std::to_string(++ids)});
        }
        zeile.runIndex.back() = zeile.runs.size() - 1;
      }
      // Taken over even when null, which is what makes the next year's entry count as added and
      // open a new run.
      vorher = jetzt;
    }
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

// What a changed field's columns became, as "maxLaenge 13 → 14".
std::string changeText(const FieldChange& a) {
  std::string text;
  for (const ValueChange& w : a.wechsel) {
    // Names and values are escaped one by one and the arrow is an entity, so the result is markup
    // that the caller writes as it is.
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
    // Changes are joined in year order, as in "added in 2004; changed in 2007 (maxLaenge)". Years
    // without a change leave no trace.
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

// The two views are switched by style alone: a checked radio button shows or hides parts that
// follow it. The sibling selector reaches later siblings only, so the radio buttons have to stand
// before the controls and the content in the page. The class names and ids are those the writers
// below put out and have to be changed in both places.
constexpr const char* pageStyle = R"(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; padding: 28px 36px 40px; background: #f4f5f7; color: #1f2933;
       font: 14px/1.45 "DejaVu Sans", "Segoe UI", Arial, sans-serif; }
h1 { margin: 0 0 4px; font-size: 24px; font-weight: 600; }
.untertitel { margin: 0 0 6px; color: #52606d; }
.stand { margin: 0 0 18px; color: #1f2933; }
.stand b { font-weight: 600; }
h2 { margin: 0 0 10px; font-size: 18px; font-weight: 600; }
h2 small { font-weight: 400; color: #52606d; font-size: 13px; }
.inhalt { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
.karte { background: #fff; border-radius: 10px; box-shadow: 0 1px 3px rgba(0,0,0,.12); padding: 16px 20px; }
.karten { display: flex; flex-wrap: wrap; gap: 24px; flex: 1 0 100%; align-items: flex-start; }
table { border-collapse: separate; border-spacing: 0; }
th, td { padding: 0; }
a { color: inherit; text-decoration: none; }
table.zaehlung th, table.zaehlung td, table.liste th, table.liste td {
  padding: 3px 10px; text-align: right; border-bottom: 1px solid #e4e7eb; }
table.zaehlung th:first-child, table.zaehlung td:first-child { text-align: left; }
table.liste th, table.liste td { text-align: left; white-space: nowrap; }
table.liste td.mono, table.liste th.mono { font: 12px/18px "DejaVu Sans Mono", Consolas, monospace; }
table.liste tr:target td, table.liste tr:target th { background: #fff3c4; }
table.raster th.jahr { font-weight: 600; font-size: 11px; color: #52606d; padding: 0 0 4px; width: 38px; }
table.raster th.feld { text-align: left; font: 12px/18px "DejaVu Sans Mono", Consolas, monospace;
                       padding-right: 12px; white-space: nowrap; font-weight: 400; }
table.raster td.verlauf { font-size: 11px; color: #7b1d12; padding-left: 10px; white-space: nowrap; }
.z { width: 38px; height: 18px; text-align: center; font: 600 11px/14px "DejaVu Sans Mono", Consolas, monospace;
       border: 2px solid #f4f5f7; border-radius: 4px; position: relative; background-clip: padding-box; }
.z a { display: block; }
.z a:focus-visible { outline: 2px solid #1f2933; outline-offset: 1px; }
.karte .z { border-color: #fff; }
.z.leer { background: #eef0f3; color: #9aa5b1; font-weight: 400; }
.z.neu { box-shadow: inset 0 0 0 2px #111; }
.z.neu::before { content: "+"; position: absolute; top: 1px; left: 1px; width: 9px; height: 9px;
                 font: 700 9px/9px "DejaVu Sans", Arial, sans-serif; color: #fff; background: #111;
                 border-radius: 5px; }
.z.entfallen { background: #fff; color: #b42318; font-weight: 700; box-shadow: inset 0 0 0 2px #b42318; }
.z.geaendert::after { content: ""; position: absolute; top: 0; right: 0; border-style: solid;
                         border-width: 0 10px 10px 0; border-color: transparent #111 transparent transparent; }
tfoot td { font-size: 11px; color: #52606d; text-align: center; padding-top: 4px; font-weight: 600; }
tfoot td.bez { text-align: left; }
.legende, .marken { display: grid; grid-template-columns: 38px auto; gap: 4px 10px; align-items: center; }
span.z { display: inline-block; height: 18px; }
.legende span.anzahl { color: #52606d; }
.marken { margin-top: 12px; }
.hinweis { margin: 12px 0 0; color: #52606d; }
.art-hinzu { color: #1f2933; font-weight: 600; }
.art-entfallen { color: #b42318; font-weight: 600; }
.art-geaendert { color: #1f2933; font-style: italic; }
.ansicht-wahl { position: absolute; opacity: 0; pointer-events: none; }
.steuerung { display: flex; gap: 16px; align-items: center; margin: 0 0 20px; }
.schalter { display: inline-flex; border: 1px solid #9aa5b1; border-radius: 6px; overflow: hidden; }
.schalter label { padding: 4px 12px; cursor: pointer; background: #fff; }
.schalter label + label { border-left: 1px solid #9aa5b1; }
#ansicht-alle:checked ~ .steuerung label[for="ansicht-alle"],
#ansicht-aenderungen:checked ~ .steuerung label[for="ansicht-aenderungen"] { background: #1f2933; color: #fff; }
#ansicht-alle:focus-visible ~ .steuerung label[for="ansicht-alle"],
#ansicht-aenderungen:focus-visible ~ .steuerung label[for="ansicht-aenderungen"] { outline: 2px solid #4e79a7; }
#suche { font: inherit; padding: 4px 8px; border: 1px solid #9aa5b1; border-radius: 6px; width: 220px; }
.nur-aenderungen, .zahl-aenderungen { display: none; }
#ansicht-aenderungen:checked ~ .inhalt .zahl-alle { display: none; }
#ansicht-aenderungen:checked ~ .inhalt .zahl-aenderungen { display: inline; }
#ansicht-aenderungen:checked ~ .inhalt tr.gleich { display: none; }
#ansicht-aenderungen:checked ~ .inhalt .nur-aenderungen { display: block; }
#ansicht-aenderungen:checked ~ .inhalt .formular.ohne-wechsel table,
#ansicht-aenderungen:checked ~ .inhalt .metadaten.ohne-wechsel { display: none; }
@page { size: A4; margin: 12mm; }
@media print {
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  body { background: #fff; padding: 0; font-size: 11px; }
  .steuerung { display: none; }
  .karte { box-shadow: none; border: 1px solid #d9dde3; padding: 6px 8px; }
  table.zaehlung th, table.zaehlung td, table.liste th, table.liste td { padding: 2px 4px; }
  table.liste, table.liste td.mono, table.liste th.mono { font-size: 9px; }
  .z, table.raster th.jahr { width: 31px; }
  table.raster th.jahr { font-size: 8px; padding: 0 1px 3px; }
  table.raster th.feld { font-size: 10px; padding-right: 6px; }
  table.raster td.verlauf { font-size: 9px; padding-left: 6px; }
  .karte .z, .z { border-color: #fff; }
  .karten .karte { break-inside: avoid; }
  .inhalt { display: block; }
  .inhalt > section.karte { margin: 0 0 8px; }
  section.formular, section.metadaten { break-before: page; }
  #ansicht-aenderungen:checked ~ .inhalt section.ohne-wechsel { display: none; }
  h2 { break-after: avoid; }
  tr { break-inside: avoid; }
  thead { display: table-header-group; }
  tfoot { display: table-row-group; }
  a[href]::after { content: none; }
}
)";

// The search: rows whose field id holds the text stay, the others go. The
// page reads fully without it, so the search field shows only with it.
constexpr const char* pageScript = R"(
(function () {
  var suche = document.getElementById('suche');
  var zeilen = document.querySelectorAll('tr[data-feld]');
  suche.hidden = false;
  suche.addEventListener('input', function () {
    var text = suche.value.trim().toLowerCase();
    zeilen.forEach(function (zeile) {
      zeile.hidden = text !== '' && zeile.dataset.feld.toLowerCase().indexOf(text) < 0;
    });
  });
  if (location.hash === '#aenderungen') {
    document.getElementById('ansicht-aenderungen').checked = true;
  }
})();
)";

// Writes one class per code, numbered in the map's order: with three codes these are f0, f1 and
// f2. The colours therefore depend on which codes occur in the data, and the ninth and later share
// otherColours.
void writeColours(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& [hinten, vorne] = i < palette.size() ? palette[i] : otherColours;
    aus << ".f" << i << " { background-color: " << hinten << "; color: " << vorne << "; }\n";
  }
}

// The position in the sorted map is the class number. The code has to be in the map, which holds
// for cells and legend because codes was counted from the same report data; a missing one would
// give a number without a class.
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
    // Sums the cells of the row, so the last column agrees with the forms beside it.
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
  // Both numbers go into the page and the style hides one of them, so switching the view needs
  // neither a script nor a new page.
  return "<span class=\"zahl-alle\">" + std::to_string(alle) + "</span><span class=\"zahl-aenderungen\">" +
         std::to_string(inAenderungen) + "</span>";
}

// `inAenderungen`: the cells of each code in the rows of changing fields.
void writeLegend(std::ostringstream& aus, const std::map<std::string, std::size_t>& codes,
                 const std::map<std::string, std::size_t>& inAenderungen) {
  aus << "<section class=\"karte\" id=\"legende\"><h2>Legend</h2>\n<div class=\"legende\">\n";
  for (const auto& [code, anzahl] : codes) {
    const std::string name = code.empty() ? "none" : html(utf8(code));
    // A code that occurs only in rows without changes has no entry in this map and is shown as 0
    // in the changes view.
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
  std::vector<std::pair<int, FieldChange>> liste;
  // Starts at the second year, because each step compares a year with the one before it. With a
  // single year or none the list stays empty.
  for (std::size_t i = 1; i < daten.jahre.size(); ++i) {
    std::vector<FieldEntry> alt;
    std::vector<FieldEntry> neu;
    for (const FormGrid& raster : daten.formulare) {
      for (const auto& [kennung, jahre] : raster.felder) {
        // The entries of all forms go into one pair of lists, so one comparison covers the whole
        // step. A field missing in one of the two years is left out of that list and thereby shows
        // as added or removed.
        if (const auto fund = jahre.find(daten.jahre[i - 1]); fund != jahre.end()) {
          alt.push_back(fund->second);
        }
        if (const auto fund = jahre.find(daten.jahre[i]); fund != jahre.end()) {
          neu.push_back(fund->second);
        }
      }
    }
    // The reference is not const so that the change can be moved out of the temporary result,
    // which lives until the loop ends.
    for (FieldChange& a : compareFields(alt, neu)) {
      liste.emplace_back(daten.jahre[i], std::move(a));
    }
  }
  if (liste.empty()) {
    aus << "<p>No field came, went or changed";
    // Without years there is no first or last one to name, and front and back would be undefined.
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
    // Both helpers return markup that is already escaped. A changed field shows old and new
    // values, an added or removed one a short form of its metadata.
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
  // The class lets the style drop the table of an unchanged form in the changes view, where the
  // sentence written below takes its place; in the full view that sentence is hidden.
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
    // The script filters by data-feld, and the style hides rows of class gleich in the changes
    // view. A row that changed in any year stays whole, with its quiet years too.
    aus << "<tr data-feld=\"" << html(utf8(zeile.kennung)) << "\" class=\""
        << (zeile.hasChange() ? "wechsel" : "gleich") << "\"><th class=\"feld\">" << html(utf8(zeile.kennung))
        << "</th>";
    for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
      const int jahr = daten.jahre[i];
      const auto& wechsel = zeile.wechsel[i];
      const FieldEntry* eintrag = zeile.eintraege[i];
      // The cross stands in the first year after the field went, the dot in the other years
      // without it. A field last on the form in 2003 shows a cross in 2004 and a dot in 2005.
      if (eintrag == nullptr) {
        if (wechsel && wechsel->art == ChangeKind::removed) {
          aus << "<td class=\"z leer entfallen\" title=\"removed in " << jahr << "\">&times;</td>";
        } else {
          aus << "<td class=\"z leer\">&middot;</td>";
        }
        continue;
      }
      // The class number picks the colour of the format code, and the second class adds the mark
      // for a new or changed field on top of it.
      std::string klassen = "z f" + std::to_string(colourIndex(codes, formatOf(*eintrag)));
      if (wechsel && wechsel->art == ChangeKind::added) {
        klassen += " neu";
      } else if (wechsel && wechsel->art == ChangeKind::changed) {
        klassen += " geaendert";
      }
      // The link leads to the metadata row of the run this year falls into, so neighbouring years
      // with equal metadata share one target. The index is valid here because the year has an
      // entry.
      aus << "<td class=\"" << klassen << "\" title=\"" << html(tooltip(*eintrag, jahr)) << "\"><a href=\"#"
          << zeile.runs[zeile.runIndex[i]].id << "\">" << html(utf8(formatOf(*eintrag))) << "</a></td>";
    }
    aus << "<td class=\"verlauf\">" << historyText(daten, zeile) << "</td></tr>\n";
  }
  aus << "</tbody><tfoot><tr><td class=\"bez\">fields</td>";
  for (std::size_t i = 0; i < daten.jahre.size(); ++i) {
    // Counts the changing rows that have an entry in this year, the counterpart for the changes
    // view of the form's full count.
    const auto wechselnde = static_cast<std::size_t>(std::count_if(
        zeilen.begin(), zeilen.end(), [i](const GridRow& z) { return z.hasChange() && z.eintraege[i] != nullptr; }));
    aus << "<td data-jahr=\"" << daten.jahre[i] << "\">" << bothCounts(raster.anzahl(daten.jahre[i]), wechselnde)
        << "</td>";
  }
  aus << "<td></td></tr></tfoot></table></section>\n";
}

// Every field's metadata, a row per run of years in which they stay alike.
void writeMetadata(std::ostringstream& aus, const FormGrid& raster, const std::vector<GridRow>& zeilen) {
  // Worked out from the same rows as the grid, so the grid and its metadata table are hidden
  // together.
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
      // The id is what the grid's cells link to, so the rows have to come from the same gridRows
      // result as the grid.
      aus << "<tr id=\"" << lauf.id << "\" data-feld=\"" << html(utf8(zeile.kennung)) << "\" class=\""
          << (zeile.hasChange() ? "wechsel" : "gleich") << "\"><th class=\"mono\">" << html(utf8(zeile.kennung))
          << "</th><td>" << yearSpan(lauf.von, lauf.bis) << "</td>";
      if (!lauf.eintrag->meta) {
        // One cell spans the metadata columns, so the row stays as wide as the header.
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

// Counts the fields that have an entry for the year; a year the form does not know gives 0.
std::size_t FormGrid::anzahl(int jahr) const {
  return static_cast<std::size_t>(
      std::count_if(felder.begin(), felder.end(), [jahr](const auto& feld) { return feld.second.count(jahr) == 1; }));
}

// Asks the data set by sub-case type and then by year, and sorts the entries into grids. Forms
// thus stand in the order they are first met: one that first appears in 2005 comes after those its
// sub-case type already had in 2002.
ReportData collectReport(const DataSet& bestand) {
  ReportData daten{bestand.getYears(), {}, getBuildInfo()};
  for (const Unterfallart& unterfallart : bestand.getUnterfallArten()) {
    for (const int jahr : daten.jahre) {
      for (FieldEntry& eintrag : bestand.findFields(unterfallart, jahr)) {
        // A form is told apart by name and sort id together, so the same name under another sort
        // id gets a grid of its own. Later years find the grid made by an earlier one.
        auto raster = std::find_if(daten.formulare.begin(), daten.formulare.end(), [&](const FormGrid& r) {
          return r.formular == eintrag.formular && r.sortId == eintrag.sortId;
        });
        if (raster == daten.formulare.end()) {
          // The new grid keeps the sub-case type under which the form was first met. The iterator
          // is taken afresh after the insertion, which may have moved the elements.
          daten.formulare.push_back({eintrag.formular, eintrag.sortId, unterfallart.getText().str(), {}});
          raster = std::prev(daten.formulare.end());
        }
        // The id is copied out first, because the entry itself is moved into the map next. If the
        // year already has an entry for this field, emplace keeps the first one.
        const std::string kennung = eintrag.feldkennung;
        raster->felder[kennung].emplace(jahr, std::move(eintrag));
      }
    }
  }
  return daten;
}

std::string reportHtml(const ReportData& daten, ReportView ansicht) {
  // Counted before anything is written, since the style in the page's head already needs the
  // number of codes and the cells need their positions.
  const auto codes = formatCodes(daten);
  std::size_t ids = 0;
  // Element i holds the rows of form i. Built once and used for grid, metadata and legend, so that
  // links, ids and change marks agree.
  std::vector<std::vector<GridRow>> raster;
  for (const FormGrid& formular : daten.formulare) {
    raster.push_back(gridRows(daten, formular, ids));
  }
  std::ostringstream aus;
  aus << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>feldstamm: fields of the forms by year</title>\n<style>" << pageStyle;
  // The colour rules follow the fixed style inside the same style element, which is closed after
  // them.
  writeColours(aus, codes);
  aus << "</style>\n</head>\n<body>\n<h1>Fields of the forms by year</h1>\n<p class=\"untertitel\">"
      << "Every field of every form";
  if (!daten.jahre.empty()) {
    aus << ", " << daten.jahre.front() << " to " << daten.jahre.back();
  }
  aus << ", as the plug-in&#39;s tables answer. Each cell shows the field&#39;s format code.</p>\n"
      << "<p class=\"stand\" id=\"stand\">Plug-in feldstamm, file version <b>" << html(daten.buildInfo.fileVersion)
      << "</b>, product version <b>" << html(daten.buildInfo.productVersion) << "</b>; ";
  // An empty source date is answered with a sentence of its own instead of an empty pair of tags.
  if (daten.buildInfo.sourceDate.empty()) {
    aus << "the date of its sources is not known to this build.";
  } else {
    aus << "built from the sources of <b>" << html(daten.buildInfo.sourceDate) << "</b>.";
  }
  // Exactly one radio button is written as checked, and that one decides the view in which the
  // page opens. The reader can switch afterwards, because the page holds the content of both
  // views.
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
  // Counts cells as formatCodes does, but in rows with at least one change. All cells of such a
  // row count, including those of years in which nothing changed.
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
  // The grids of all forms come first and the metadata tables follow in a second pass, in the same
  // order.
  for (std::size_t i = 0; i < daten.formulare.size(); ++i) {
    writeGrid(aus, daten, daten.formulare[i], raster[i], codes);
  }
  for (std::size_t i = 0; i < daten.formulare.size(); ++i) {
    writeMetadata(aus, daten.formulare[i], raster[i]);
  }
  // The script stands at the end of the body, so the search field and the rows it looks up at once
  // already exist when it runs.
  aus << "</div>\n<script>" << pageScript << "</script>\n</body>\n</html>\n";
  return aus.str();
}

}  // namespace feldstamm::feldpflege_cli
