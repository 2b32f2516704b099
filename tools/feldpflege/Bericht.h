#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/feldpflege/Bestand.h"

namespace feldstamm::pflege {

// One form over all years: its fields as rows, the years as columns.
struct Formularraster {
  std::string formular;  // form name (Windows-1252)
  std::uint32_t sortId = 0;
  std::string unterfallart;                                  // its sub-case type's text (Windows-1252)
  std::map<std::string, std::map<int, FeldEintrag>> felder;  // by field id (byte order), then by year

  // The form's number of fields in the year.
  std::size_t anzahl(int jahr) const;
};

struct Berichtsdaten {
  std::vector<int> jahre;                 // ascending
  std::vector<Formularraster> formulare;  // in the order of the sub-case types and the forms' tables
};

// Every form of every sub-case type in every year.
Berichtsdaten sammleBericht(const Bestand& bestand);

// One self-contained HTML page (UTF-8, inline CSS, no script, nothing
// loaded from elsewhere): the counts per year, a legend, and per form a grid
// of fields by years whose cells show the format code, coloured by code,
// marked where the field is new or its metadata changed against the year
// before, with the metadata as the cell's tooltip.
std::string berichtHtml(const Berichtsdaten& daten);

}  // namespace feldstamm::pflege
