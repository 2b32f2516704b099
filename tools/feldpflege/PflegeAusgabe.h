#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/feldpflege/Bericht.h"
#include "tools/feldpflege/Bestand.h"
#include "tools/feldpflege/Vergleich.h"

namespace feldstamm::pflege {

enum class Ausgabeformat { tabelle, json, csv };

// A command's answer in both shapes: one JSON object, and rows of UTF-8
// cells whose first row names the columns (for the table and CSV).
// NOLINTNEXTLINE(bugprone-exception-escape): its implicit members are those of nlohmann::json and std::vector
struct Ergebnis {
  nlohmann::ordered_json json;
  std::vector<std::vector<std::string>> zeilen;
};

// The answer as the format asks: aligned columns, one JSON object on one
// line, or CSV (RFC 4180 quoting, LF line ends); always ending in a newline.
std::string darstellung(const Ergebnis& ergebnis, Ausgabeformat format);

// Rows as CSV: a cell with a comma, quote or line break is quoted, its
// quotes doubled.
std::string csv(const std::vector<std::vector<std::string>>& zeilen);

// Sub-case type and field ids are written as given (UTF-8), everything from
// the tables converted from Windows-1252.
Ergebnis listeErgebnis(const std::string& unterfallart, int jahr, const std::vector<FeldEintrag>& felder);
Ergebnis diffErgebnis(const std::string& unterfallart, int jahr1, int jahr2,
                      const std::vector<Feldaenderung>& aenderungen);
// Every form's changes from year to year, JAHR1 to JAHR2: a diff per step,
// its rows led by the later year.
Ergebnis aenderungenErgebnis(int jahr1, int jahr2, const std::vector<Jahreswechsel>& wechsel);
Ergebnis historieErgebnis(const std::string& feldkennung, const std::vector<Historienjahr>& jahre);
// The counts per year and form of a written report.
Ergebnis zaehlungErgebnis(const std::string& datei, const Berichtsdaten& daten);

}  // namespace feldstamm::pflege
