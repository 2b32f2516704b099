#pragma once

// The forms' field lists as they are told: the header ids by prefix, the
// USt1A numbers of 2002 and what each later year added and removed, and the
// USt1H numbers. Tests compare the data, the table and the service with what
// this gives.

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ExpectedYears.h"

namespace feldstamm::test::fields {

inline constexpr std::uint32_t ust1h = 57001;
inline constexpr std::uint32_t ust1a = 58001;

// The forms' history, written as it is told: the header ids by prefix, the
// USt1A numbers of 2002 and what each later year added and removed.

// Each prefix with the rests of its ids, in the order of the header.
inline const std::vector<std::pair<std::string, std::vector<std::string>>> headerGroups = {
    {"BERATER_",
     {"ANSCHRIFTEN_ZUSATZ", "AUSLANDS_PLZ", "BEZEICHNUNG", "EMAIL", "GROSSKUNDEN_PLZ", "HAUSNUMMER", "HSNR_ZUSATZ",
      "LAND", "NACHNAME", "NAMENSVORSATZ", "NAMENSZUSATZ", "ORT", "PLZ", "POSTFACH", "POSTFACH_ORT", "POSTFACH_PLZ",
      "STRASSE", "TELEFON", "VORNAME"}},
    {"DATENLIEFERANT_", {"EMAIL", "NAME", "ORT", "PLZ", "STRASSE", "TELEFON"}},
    {"EDS_", {"TYP", "TYP_VERSION"}},
    {"", {"ERSTELLUNGS_DATUM"}},
    {"MANDANT_", {"BEARBEITER_KENNZEICHEN", "NAME", "NUMMER", "VORNAME"}},
    {"SATZ_4_", {"AZ_JAHR", "AZ_ZEITRAUM", "LFNR", "STEUERNUMMER"}},
    {"UNTERNEHMER_",
     {"ANSCHRIFTEN_ZUSATZ", "AUSLANDS_PLZ", "BEZEICHNUNG", "EMAIL", "GROSSKUNDEN_PLZ", "HAUSNUMMER", "HSNR_ZUSATZ",
      "LAND", "NACHNAME", "NAMENSVORSATZ", "NAMENSZUSATZ", "ORT", "PLZ", "POSTFACH", "POSTFACH_ORT", "POSTFACH_PLZ",
      "STRASSE", "TELEFON", "VORNAME"}},
};

inline const char* const ust1hNumbers = "9 10 26 29 38";
inline const char* const ust1aNumbers2002 =
    "9 10 26 29 35 36 39 41 42 43 44 48 49 51 54 55 57 58 59 61 "
    "62 63 64 65 66 67 69 76 77 80 83 86 91 93 94 95 96 97 98";

// What a year changed on USt1A against the year before.
struct Change {
  int year;             // the year the change took effect
  const char* added;    // numbers added, blank-separated
  const char* removed;  // numbers removed, blank-separated
};
// clang-format off
inline const Change ust1aChanges[] = {
    {2003, "45", ""},
    {2005, "52 53 60 73 74 84 85", "54 55 57 58"},
    {2006, "22", ""},
    {2007, "81 89", "51 97"},
    {2010, "21 46 47", ""},
};
// clang-format on

// The number of fields each form lists in each year, as the forms' history
// gives them, beside the changes: the two must tell the same story.
// clang-format off
inline const std::map<int, std::pair<std::size_t, std::size_t>> listSizes = {  // year, USt1H, USt1A
    {2002, {60, 94}}, {2003, {60, 95}}, {2004, {60, 95}}, {2005, {60, 98}}, {2006, {60, 99}},
    {2007, {60, 99}}, {2008, {60, 99}}, {2009, {60, 99}}, {2010, {60, 102}},
};
// clang-format on

inline std::vector<int> numbersOf(const char* text) {
  std::istringstream in(text);
  std::vector<int> result;
  for (int n = 0; in >> n;) {
    result.push_back(n);
  }
  return result;
}

inline std::vector<std::string> headerIds() {
  std::vector<std::string> result;
  for (const auto& [prefix, leftovers] : headerGroups) {
    for (const auto& rest : leftovers) {
      result.push_back(prefix + rest);
    }
  }
  return result;
}

// A form's list: its numbers ascending as two digits, then the header ids.
inline std::vector<std::string> formList(const std::set<int>& numbers) {
  std::vector<std::string> result;
  for (const int n : numbers) {
    result.push_back((n < 10 ? "0" : "") + std::to_string(n));
  }
  const auto header = headerIds();
  result.insert(result.end(), header.begin(), header.end());
  return result;
}

struct ExpectedLists {
  std::vector<std::string> ust1h;  // the USt1H list of the year
  std::vector<std::string> ust1a;  // the USt1A list of the year
};

// The expected lists of every year of ExpectedYears.h, by year.
inline std::map<int, ExpectedLists> expectedLists() {
  std::map<int, ExpectedLists> result;
  const auto h = numbersOf(ust1hNumbers);
  const std::set<int> hNumbers(h.begin(), h.end());
  const auto a = numbersOf(ust1aNumbers2002);
  std::set<int> aNumbers(a.begin(), a.end());
  for (int year = years::firstYear; year <= years::lastYear; ++year) {
    for (const auto& change : ust1aChanges) {
      if (change.year == year) {
        for (const int n : numbersOf(change.added)) {
          aNumbers.insert(n);
        }
        for (const int n : numbersOf(change.removed)) {
          aNumbers.erase(n);
        }
      }
    }
    result[year] = {formList(hNumbers), formList(aNumbers)};
  }
  return result;
}

}  // namespace feldstamm::test::fields
