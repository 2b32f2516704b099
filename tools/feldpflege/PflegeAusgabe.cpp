/*
 * Turns the results of the commands into an Ergebnis and writes that as JSON, CSV or a text table.
 * The functions ending in Ergebnis fill both forms of the answer in one pass: `json`, and
 * `zeilen`, whose first row is the head. darstellung() then picks one of the two. Head, cells and
 * JSON keys of a field take their columns from listenSpalten(), which keeps them in step; a row
 * must have as many cells as its head.
 */
#include "tools/feldpflege/PflegeAusgabe.h"

#include <algorithm>

#include "tools/feldpflege/Spalten.h"
#include "tools/kommandozeile/Tabelle.h"

namespace feldstamm::pflege {
namespace {

using nlohmann::ordered_json;

// ordered_json keeps its keys in the order of insertion, so they follow the order of the columns.
ordered_json eintragJson(const FeldEintrag& eintrag) {
  ordered_json objekt = ordered_json::object();
  for (const Spalte& spalte : listenSpalten()) {
    objekt[spalte.name] = spalte.wert(eintrag);
  }
  return objekt;
}

// The cells stand in the same order as the names from listenKopf(); the match of rows and head
// rests on that.
std::vector<std::string> eintragZellen(const FeldEintrag& eintrag) {
  std::vector<std::string> zellen;
  for (const Spalte& spalte : listenSpalten()) {
    zellen.push_back(alsZelle(spalte.wert(eintrag)));
  }
  return zellen;
}

std::vector<std::string> listenKopf() {
  std::vector<std::string> kopf;
  for (const Spalte& spalte : listenSpalten()) {
    kopf.emplace_back(spalte.name);
  }
  return kopf;
}

const char* artName(Aenderungsart art) {
  switch (art) {
    case Aenderungsart::hinzu: return "added";
    case Aenderungsart::entfallen: return "removed";
    case Aenderungsart::geaendert: return "changed";
  }
  // Reached only with a value outside the enumerators, as the switch returns for each of the
  // three.
  return "";
}

// Unquoted, a comma, CR or LF would split the cell, and a quote would be read as the start or end
// of quoting.
bool brauchtAnfuehrung(const std::string& zelle) { return zelle.find_first_of(",\"\r\n") != std::string::npos; }

// The head of a diff's rows: the field's columns and what changed in one of them.
std::vector<std::string> diffKopf() {
  std::vector<std::string> kopf = {"change"};
  // The head reads change, then the field's columns, then column, old and new; diffZeilen() has to
  // build its rows in this order.
  const auto spalten = listenKopf();
  kopf.insert(kopf.end(), spalten.begin(), spalten.end());
  kopf.insert(kopf.end(), {"column", "old", "new"});
  return kopf;
}

// A diff's rows: an added or removed field in one row with its entry, a
// changed one in a row per differing column, each with the later entry.
void diffZeilen(const std::vector<Feldaenderung>& aenderungen, const std::vector<std::string>& vorne,
                std::vector<std::vector<std::string>>& zeilen) {
  for (const Feldaenderung& a : aenderungen) {
    // `vorne` holds the cells that stand before the diff's own, such as the year in
    // aenderungenErgebnis(); the caller's head must have as many columns before diffKopf().
    std::vector<std::string> zeile = vorne;
    zeile.emplace_back(artName(a.art));
    const auto zellen = eintragZellen(a.eintrag);
    zeile.insert(zeile.end(), zellen.begin(), zellen.end());
    if (a.art != Aenderungsart::geaendert) {
      // Empty cells for column, old and new make this row as wide as the head.
      zeile.insert(zeile.end(), 3, "");
      zeilen.push_back(std::move(zeile));
      continue;
    }
    for (const Wertwechsel& w : a.wechsel) {
      // A copy, since `zeile` is the common start of the field's rows: two differing columns give
      // two rows that vary in their last three cells. An empty `wechsel` gives no row.
      std::vector<std::string> wechselZeile = zeile;
      wechselZeile.insert(wechselZeile.end(), {w.spalte, alsZelle(w.alt), alsZelle(w.neu)});
      zeilen.push_back(std::move(wechselZeile));
    }
  }
}

// The JSON of a diff's fields: added and removed with their entries, changed
// with the columns that differ.
void diffJson(const std::vector<Feldaenderung>& aenderungen, ordered_json& json) {
  // The three arrays are written even when empty, so a reader of the JSON finds the same keys in
  // every diff.
  ordered_json hinzu = ordered_json::array();
  ordered_json entfallen = ordered_json::array();
  ordered_json geaendert = ordered_json::array();
  for (const Feldaenderung& a : aenderungen) {
    if (a.art == Aenderungsart::hinzu) {
      hinzu.push_back(eintragJson(a.eintrag));
      continue;
    }
    if (a.art == Aenderungsart::entfallen) {
      entfallen.push_back(eintragJson(a.eintrag));
      continue;
    }
    ordered_json wechsel = ordered_json::array();
    for (const Wertwechsel& w : a.wechsel) {
      // The library makes an object, not an array, of a braced list of pairs that each begin with
      // a string.
      wechsel.push_back({{"column", w.spalte}, {"old", w.alt}, {"new", w.neu}});
    }
    geaendert.push_back(
        {{"form", utf8(a.eintrag.formular)}, {"field", utf8(a.eintrag.feldkennung)}, {"changes", std::move(wechsel)}});
  }
  json["added"] = std::move(hinzu);
  json["removed"] = std::move(entfallen);
  json["changed"] = std::move(geaendert);
}

}  // namespace

// Quotes a cell only where it must and doubles the quotes inside it: the cell a"b,c is written as
// "a""b,c". Each row ends in LF, the last one included.
std::string csv(const std::vector<std::vector<std::string>>& zeilen) {
  std::string text;
  for (const auto& zeile : zeilen) {
    for (std::size_t i = 0; i < zeile.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      if (!brauchtAnfuehrung(zeile[i])) {
        text += zeile[i];
        continue;
      }
      text += '"';
      for (const char c : zeile[i]) {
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

std::string darstellung(const Ergebnis& ergebnis, Ausgabeformat format) {
  switch (format) {
    // dump() throws on a string that is not valid UTF-8, so text has to be converted before it
    // goes into `json`.
    case Ausgabeformat::json: return ergebnis.json.dump() + "\n";
    case Ausgabeformat::csv: return csv(ergebnis.zeilen);
    case Ausgabeformat::tabelle: break;
  }
  return cli::tabelle(ergebnis.zeilen);
}

Ergebnis listeErgebnis(const std::string& unterfallart, int jahr, const std::vector<FeldEintrag>& felder) {
  Ergebnis ergebnis;
  ergebnis.json["unterfallart"] = unterfallart;
  ergebnis.json["jahr"] = jahr;
  ergebnis.json["count"] = felder.size();
  ordered_json liste = ordered_json::array();
  // The head goes in before the loop, so an empty list still prints its column names.
  ergebnis.zeilen.push_back(listenKopf());
  for (const FeldEintrag& eintrag : felder) {
    liste.push_back(eintragJson(eintrag));
    ergebnis.zeilen.push_back(eintragZellen(eintrag));
  }
  ergebnis.json["fields"] = std::move(liste);
  return ergebnis;
}

Ergebnis diffErgebnis(const std::string& unterfallart, int jahr1, int jahr2,
                      const std::vector<Feldaenderung>& aenderungen) {
  Ergebnis ergebnis;
  ergebnis.json["unterfallart"] = unterfallart;
  ergebnis.json["jahr1"] = jahr1;
  ergebnis.json["jahr2"] = jahr2;
  diffJson(aenderungen, ergebnis.json);
  ergebnis.zeilen.push_back(diffKopf());
  // No leading cells, as the two years are the same for the whole diff and stand in the JSON
  // alone.
  diffZeilen(aenderungen, {}, ergebnis.zeilen);
  return ergebnis;
}

Ergebnis aenderungenErgebnis(int jahr1, int jahr2, const std::vector<Jahreswechsel>& wechsel) {
  Ergebnis ergebnis;
  ergebnis.json["jahr1"] = jahr1;
  ergebnis.json["jahr2"] = jahr2;
  std::vector<std::string> kopf = {"year"};
  const auto spalten = diffKopf();
  kopf.insert(kopf.end(), spalten.begin(), spalten.end());
  ergebnis.zeilen.push_back(std::move(kopf));
  ordered_json jahre = ordered_json::array();
  // A step between two years gives one object in the JSON and rows labelled with the later year: a
  // field changed from 2004 to 2005 stands under 2005. A step without changes keeps its JSON
  // object but adds no row.
  for (const Jahreswechsel& w : wechsel) {
    ordered_json schritt = {{"jahr1", w.jahr1}, {"jahr2", w.jahr2}};
    diffJson(w.aenderungen, schritt);
    jahre.push_back(std::move(schritt));
    diffZeilen(w.aenderungen, {std::to_string(w.jahr2)}, ergebnis.zeilen);
  }
  ergebnis.json["years"] = std::move(jahre);
  return ergebnis;
}

// Writes a row for each entry of a year. The change mark belongs to the year as a whole, so with
// entries on two forms both rows of that year bear the same mark.
Ergebnis historieErgebnis(const std::string& feldkennung, const std::vector<Historienjahr>& jahre) {
  Ergebnis ergebnis;
  ergebnis.json["field"] = feldkennung;
  ordered_json liste = ordered_json::array();
  std::vector<std::string> kopf = {"year", "changed"};
  const auto spalten = listenKopf();
  kopf.insert(kopf.end(), spalten.begin(), spalten.end());
  ergebnis.zeilen.push_back(std::move(kopf));
  for (const Historienjahr& jahr : jahre) {
    ordered_json formulare = ordered_json::array();
    const std::string marke = jahr.geaendert ? "*" : "";
    for (const FeldEintrag& eintrag : jahr.eintraege) {
      formulare.push_back(eintragJson(eintrag));
      std::vector<std::string> zeile = {std::to_string(jahr.jahr), marke};
      const auto zellen = eintragZellen(eintrag);
      zeile.insert(zeile.end(), zellen.begin(), zellen.end());
      ergebnis.zeilen.push_back(std::move(zeile));
    }
    // A year without the field still gets a row, so that the gap shows in the table too; in the
    // JSON its list of forms is empty.
    if (jahr.eintraege.empty()) {
      std::vector<std::string> zeile = {std::to_string(jahr.jahr), marke};
      // Fills the row with empty cells up to the width of the head, which is the first row.
      zeile.resize(ergebnis.zeilen.front().size());
      ergebnis.zeilen.push_back(std::move(zeile));
    }
    liste.push_back({{"jahr", jahr.jahr}, {"changed", jahr.geaendert}, {"forms", std::move(formulare)}});
  }
  ergebnis.json["years"] = std::move(liste);
  return ergebnis;
}

// Counts the fields per year and form for the report just written. The head and the rows both run
// through daten.formulare in its order, which keeps each count under its form; the sum over the
// forms closes the row.
Ergebnis zaehlungErgebnis(const std::string& datei, const Berichtsdaten& daten) {
  Ergebnis ergebnis;
  ergebnis.json["file"] = datei;
  std::vector<std::string> kopf = {"year"};
  for (const Formularraster& raster : daten.formulare) {
    kopf.push_back(utf8(raster.formular));
  }
  kopf.emplace_back("all");
  ergebnis.zeilen.push_back(std::move(kopf));
  ordered_json liste = ordered_json::array();
  for (const int jahr : daten.jahre) {
    std::vector<std::string> zeile = {std::to_string(jahr)};
    ordered_json formulare = ordered_json::object();
    std::size_t summe = 0;
    for (const Formularraster& raster : daten.formulare) {
      const std::size_t anzahl = raster.anzahl(jahr);
      summe += anzahl;
      // Keyed by the form's name in UTF-8, the same text as in the head.
      formulare[utf8(raster.formular)] = anzahl;
      zeile.push_back(std::to_string(anzahl));
    }
    zeile.push_back(std::to_string(summe));
    ergebnis.zeilen.push_back(std::move(zeile));
    liste.push_back({{"jahr", jahr}, {"forms", std::move(formulare)}, {"all", summe}});
  }
  ergebnis.json["counts"] = std::move(liste);
  return ergebnis;
}

}  // namespace feldstamm::pflege
