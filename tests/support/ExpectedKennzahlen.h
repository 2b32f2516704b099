#pragma once

// The built-in Kennzahl data as it is told, in a form of its own: the
// Kennzahl fields of 2002 and what each later year changed, the Kennzahl
// fields by format with their years, the header fields by their endings and
// the rules for the remaining columns. Tests compare the data, the table and
// the service with what this gives.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ExpectedYears.h"

namespace feldstamm::test::kennzahlen {

inline constexpr int erstesJahr = years::firstYear;
inline constexpr int letztesJahr = years::lastYear;

inline const char* const kennzahlFields2002 =
    "09 10 26 29 35 36 38 39 41 42 43 44 48 49 51 54 55 57 58 59 61 62 63 64 65 66 67 69 76 77 80 83 86 91 93 94 "
    "95 96 97 98";

// What a year changed in the Kennzahl fields against the year before.
struct Change {
  int year;             // the year the change took effect
  const char* added;    // names added, blank-separated
  const char* removed;  // names removed, blank-separated
};
// clang-format off
inline const Change changes[] = {
    {2003, "45", ""},    {2004, "", ""},      {2005, "52 53 60 73 74 84 85", "54 55 57 58"},
    {2006, "22", ""},    {2007, "81 89", "51 97"}, {2008, "", ""},
    {2009, "", ""},      {2010, "21 46 47", ""},
};
// clang-format on

// The Kennzahl fields of one format. A name holds in all years unless its
// years follow in brackets: one year, a range, or the first year and a dash
// for a field that stays from then on; a field whose format or length changes
// in a year is in a group for each, with its years.
struct FormatGroup {
  char format;            // the format code of these fields
  const char* maxLaenge;  // their maximum length
  const char* names;      // "10, 22 (2006-), 51 (2002-2006), 23 (2008)"
};
inline const FormatGroup formatGroups[] = {
    {'C', "95", "09"},
    {'J', "1", "10, 22 (2006-), 26, 29"},
    {'N', "13",
     "21 (2010-), 35, 41, 42, 43, 44, 45 (2003-), 46 (2010-), 48, 49, 51 (2002-2006), 52 (2005-), "
     "54 (2002-2004), 55 (2002-2004), 57 (2002-2004), 60 (2005-), 73 (2005-), 76, 77, 81 (2007-), "
     "84 (2005-), 86, 89 (2007-), 91, 93, 94, 95, 97 (2002-2006)"},
    {'P', "13",
     "36, 47 (2010-), 53 (2005-), 58 (2002-2004), 59, 61, 62, 63, 64, 65, 66, 67, 69, 74 (2005-), 80, 83, "
     "85 (2005-), 96, 98"},
    {'U', "13", "38"},
    {'%', "13", "39"},
};

// A header field's format and maximum length.
struct HeaderField {
  const char* name;       // the name, or its ending after the two prefixes
  char format;            // format code
  const char* maxLaenge;  // maximum length; null where it depends on the prefix
};

// The endings shared by "BERATER_" and "UNTERNEHMER_".
// clang-format off
inline const HeaderField sharedEndings[] = {
    {"ANSCHRIFTEN_ZUSATZ", 'C', "40"}, {"AUSLANDS_PLZ", 'C', "13"}, {"BEZEICHNUNG", 'C', nullptr},
    {"EMAIL", 'C', "70"},              {"GROSSKUNDEN_PLZ", 'O', "5"}, {"HAUSNUMMER", 'C', "9"},
    {"HSNR_ZUSATZ", 'C', "15"},        {"LAND", 'C', "20"},           {"NACHNAME", 'C', "60"},
    {"NAMENSVORSATZ", 'C', "20"},      {"NAMENSZUSATZ", 'C', "20"},   {"ORT", 'C', "34"},
    {"PLZ", 'O', "5"},                 {"POSTFACH", 'C', "10"},       {"POSTFACH_ORT", 'C', "34"},
    {"POSTFACH_PLZ", 'O', "5"},        {"STRASSE", 'C', "33"},        {"TELEFON", 'C', "20"},
    {"VORNAME", 'C', "30"},
};
// clang-format on

// The two prefixes with the maximum length of their BEZEICHNUNG.
inline const std::pair<const char*, const char*> prefixes[] = {{"BERATER_", "20"}, {"UNTERNEHMER_", "50"}};

inline const HeaderField otherHeaderFields[] = {
    {"DATENLIEFERANT_EMAIL", 'C', "70"},
    {"DATENLIEFERANT_NAME", 'C', "45"},
    {"DATENLIEFERANT_ORT", 'C', "30"},
    {"DATENLIEFERANT_PLZ", 'O', "12"},
    {"DATENLIEFERANT_STRASSE", 'C', ""},
    {"DATENLIEFERANT_TELEFON", 'C', "30"},
    {"EDS_TYP", 'U', "1"},
    {"EDS_TYP_VERSION", 'C', "6"},
    {"ERSTELLUNGS_DATUM", 'C', "8"},
    {"MANDANT_BEARBEITER_KENNZEICHEN", 'C', "20"},
    {"MANDANT_NAME", 'C', "60"},
    {"MANDANT_NUMMER", 'C', "60"},
    {"MANDANT_VORNAME", 'C', "30"},
    {"SATZ_4_AZ_JAHR", 'N', "2"},
    {"SATZ_4_AZ_ZEITRAUM", 'N', "2"},
    {"SATZ_4_LFNR", 'N', "6"},
    {"SATZ_4_STEUERNUMMER", 'N', "13"},
};

// One expected record.
struct Expected {
  std::string name;         // field name
  std::string sachbereich;  // "1" for Kennzahl fields, empty for header fields
  std::string kennzahl;     // the name without a leading zero, empty for header fields
  char format;              // format code
  bool hatFuehrende0;       // true exactly for "C" and "O"
  std::string maxLaenge;    // maximum length as text
  int vonJahr;              // first year listing it
  int bisJahr;              // last year listing it
};

inline std::vector<std::string> words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) {
    result.push_back(word);
  }
  return result;
}

inline Expected byRules(const std::string& name, char format, const std::string& maxLaenge, int from, int to) {
  const bool istKennzahlFeld = name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[0])) &&
                               std::isdigit(static_cast<unsigned char>(name[1]));
  const std::string kennzahl = !istKennzahlFeld ? "" : name[0] == '0' ? name.substr(1) : name;
  return {name, istKennzahlFeld ? "1" : "", kennzahl, format, format == 'C' || format == 'O', maxLaenge, from, to};
}

// Every record by name, a field whose columns change with a record for each
// stretch of years. std::string orders bytes as unsigned characters, so the
// map's order is the byte order the data must have.
using Records = std::multimap<std::string, Expected>;

// The record of the name that lists the year, or null.
inline const Expected* recordIn(const Records& records, const std::string& name, int year) {
  const auto [first, last] = records.equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (it->second.vonJahr <= year && year <= it->second.bisJahr) {
      return &it->second;
    }
  }
  return nullptr;
}

// Whether the name's record says other than the year before: a field that
// both years list whose columns changed.
inline bool changesFrom(const Records& records, const std::string& name, int before, int year) {
  const Expected* a = recordIn(records, name, before);
  const Expected* b = recordIn(records, name, year);
  return a != nullptr && b != nullptr &&
         (a->sachbereich != b->sachbereich || a->kennzahl != b->kennzahl || a->format != b->format ||
          a->hatFuehrende0 != b->hatFuehrende0 || a->maxLaenge != b->maxLaenge);
}

inline Records expectedRecords() {
  Records result;
  const auto fresh = [&](const Expected& e) {
    for (int year = e.vonJahr; year <= e.bisJahr; ++year) {
      EXPECT_EQ(recordIn(result, e.name, year), nullptr) << e.name << " twice in " << year;
    }
    result.emplace(e.name, e);
  };
  const std::regex entry(R"((\d\d)(?: \((\d{4})(-(\d{4})?)?\))?)");
  for (const FormatGroup& g : formatGroups) {
    const std::string names = g.names;
    for (auto it = std::sregex_iterator(names.begin(), names.end(), entry); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      const int from = m[2].matched ? std::stoi(m[2]) : erstesJahr;
      const int to = m[4].matched ? std::stoi(m[4]) : m[2].matched && !m[3].matched ? from : letztesJahr;
      fresh(byRules(m[1], g.format, g.maxLaenge, from, to));
    }
  }
  for (const auto& [prefix, label] : prefixes) {
    for (const HeaderField& k : sharedEndings) {
      fresh(
          byRules(std::string(prefix) + k.name, k.format, k.maxLaenge ? k.maxLaenge : label, erstesJahr, letztesJahr));
    }
  }
  for (const HeaderField& k : otherHeaderFields) {
    fresh(byRules(k.name, k.format, k.maxLaenge, erstesJahr, letztesJahr));
  }
  return result;
}

// The names of each year: the Kennzahl fields as the changes give them, and
// all header fields. Checks on the way that the changes and the years of the
// format groups tell the same story.
inline std::map<int, std::vector<std::string>> expectedNames(const Records& rows) {
  std::map<int, std::vector<std::string>> result;
  const auto start = words(kennzahlFields2002);
  std::set<std::string> kennzahlFields(start.begin(), start.end());
  EXPECT_EQ(kennzahlFields.size(), 40u);
  for (int year = erstesJahr; year <= letztesJahr; ++year) {
    for (const Change& a : changes) {
      if (a.year == year) {
        for (const auto& name : words(a.added)) {
          EXPECT_TRUE(kennzahlFields.insert(name).second) << name << " added twice in " << year;
        }
        for (const auto& name : words(a.removed)) {
          EXPECT_EQ(kennzahlFields.erase(name), 1u) << name << " removed in " << year << " but not there";
        }
      }
    }
    for (auto it = rows.begin(); it != rows.end(); it = rows.upper_bound(it->first)) {
      const std::string& name = it->first;
      const bool inYear = recordIn(rows, name, year) != nullptr;
      const bool header = it->second.sachbereich.empty();
      EXPECT_EQ(inYear, header || kennzahlFields.count(name) == 1) << name << " in " << year;
      if (header || kennzahlFields.count(name) == 1) {
        result[year].push_back(name);
      }
    }
  }
  return result;
}

}  // namespace feldstamm::test::kennzahlen
