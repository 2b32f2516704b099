#pragma once

// The one list of the fields that the built-in field and Kennzahl data are built from:
// each field's Kennzahl columns, its years and its forms.

#include <cstdint>
#include <string_view>

#include "data/Jahre.h"
#include "data/Vordrucke.h"

namespace feldstamm::daten {

// The forms that carry a field.
enum class Auf { ust1h, ust1a, beiden };

// One field as it is written below, for a stretch of years: the Kennzahl
// columns in which the fields differ, the years in which the data lists it
// with these columns and the forms that carry it then. A field whose columns
// or forms change in a year has a further row from that year on, and its
// row before ends the year before; the rows of a field stand together, in
// the order of their years, and list no year twice.
struct Zeile {
  std::string_view name;         // field id and Kennzahl name
  std::string_view sachbereich;  // Sachbereich text
  std::string_view kennzahl;     // Kennzahl number as text
  char format;                   // format code
  std::int32_t hatFuehrende0;    // 1: leading zeros are kept
  std::string_view maxLaenge;    // maximum length as decimal text, or empty
  std::int32_t vonJahr;          // first year that lists the field
  std::int32_t bisJahr;          // last year that lists the field
  Auf vordrucke;                 // the forms that carry it
};

constexpr bool aufVordruck(const Zeile& z, const Vordruck& v) {
  return z.vordrucke == Auf::beiden || (z.vordrucke == Auf::ust1h ? ust1h : ust1a).sortId == v.sortId;
}

// The one list of the fields, from which both the Kennzahl data (a record
// for each row) and the field data's per-form lists (a record for each field
// id on a form) are built. In ascending byte order of the name: the
// two-digit Kennzahl fields first (digits sort before capitals), then the
// header fields, which are on both forms in every year. The rules that the
// rows keep are in data/Datenregeln.h; the build names each one broken.
// clang-format off
// name, sachbereich, kennzahl, format, hatFuehrende0, maxLaenge, vonJahr, bisJahr, vordrucke
inline constexpr Zeile zeilen[] = {
    {"09",                             "1", "9",  'C', 1, "95", erstesJahr, letztesJahr, Auf::beiden},
    {"10",                             "1", "10", 'J', 0, "1",  erstesJahr, letztesJahr, Auf::beiden},
    {"21",                             "1", "21", 'N', 0, "13", 2010,       letztesJahr, Auf::ust1a},
    {"22",                             "1", "22", 'J', 0, "1",  2006,       letztesJahr, Auf::ust1a},
    {"26",                             "1", "26", 'J', 0, "1",  erstesJahr, letztesJahr, Auf::beiden},
    {"29",                             "1", "29", 'J', 0, "1",  erstesJahr, letztesJahr, Auf::beiden},
    {"35",                             "1", "35", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"36",                             "1", "36", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"38",                             "1", "38", 'U', 0, "13", erstesJahr, letztesJahr, Auf::ust1h},
    {"39",                             "1", "39", '%', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"41",                             "1", "41", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"42",                             "1", "42", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"43",                             "1", "43", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"44",                             "1", "44", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"45",                             "1", "45", 'N', 0, "13", 2003,       letztesJahr, Auf::ust1a},
    {"46",                             "1", "46", 'N', 0, "13", 2010,       letztesJahr, Auf::ust1a},
    {"47",                             "1", "47", 'P', 0, "13", 2010,       letztesJahr, Auf::ust1a},
    {"48",                             "1", "48", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"49",                             "1", "49", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"51",                             "1", "51", 'N', 0, "13", erstesJahr, 2006,        Auf::ust1a},
    {"52",                             "1", "52", 'N', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"53",                             "1", "53", 'P', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"54",                             "1", "54", 'N', 0, "13", erstesJahr, 2004,        Auf::ust1a},
    {"55",                             "1", "55", 'N', 0, "13", erstesJahr, 2004,        Auf::ust1a},
    {"57",                             "1", "57", 'N', 0, "13", erstesJahr, 2004,        Auf::ust1a},
    {"58",                             "1", "58", 'P', 0, "13", erstesJahr, 2004,        Auf::ust1a},
    {"59",                             "1", "59", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"60",                             "1", "60", 'N', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"61",                             "1", "61", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"62",                             "1", "62", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"63",                             "1", "63", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"64",                             "1", "64", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"65",                             "1", "65", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"66",                             "1", "66", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"67",                             "1", "67", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"69",                             "1", "69", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"73",                             "1", "73", 'N', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"74",                             "1", "74", 'P', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"76",                             "1", "76", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"77",                             "1", "77", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"80",                             "1", "80", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"81",                             "1", "81", 'N', 0, "13", 2007,       letztesJahr, Auf::ust1a},
    {"83",                             "1", "83", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"84",                             "1", "84", 'N', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"85",                             "1", "85", 'P', 0, "13", 2005,       letztesJahr, Auf::ust1a},
    {"86",                             "1", "86", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"89",                             "1", "89", 'N', 0, "13", 2007,       letztesJahr, Auf::ust1a},
    {"91",                             "1", "91", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"93",                             "1", "93", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"94",                             "1", "94", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"95",                             "1", "95", 'N', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"96",                             "1", "96", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"97",                             "1", "97", 'N', 0, "13", erstesJahr, 2006,        Auf::ust1a},
    {"98",                             "1", "98", 'P', 0, "13", erstesJahr, letztesJahr, Auf::ust1a},
    {"BERATER_ANSCHRIFTEN_ZUSATZ",     "",  "",   'C', 1, "40", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_AUSLANDS_PLZ",           "",  "",   'C', 1, "13", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_BEZEICHNUNG",            "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_EMAIL",                  "",  "",   'C', 1, "70", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_GROSSKUNDEN_PLZ",        "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_HAUSNUMMER",             "",  "",   'C', 1, "9",  erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_HSNR_ZUSATZ",            "",  "",   'C', 1, "15", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_LAND",                   "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_NACHNAME",               "",  "",   'C', 1, "60", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_NAMENSVORSATZ",          "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_NAMENSZUSATZ",           "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_ORT",                    "",  "",   'C', 1, "34", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_PLZ",                    "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_POSTFACH",               "",  "",   'C', 1, "10", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_POSTFACH_ORT",           "",  "",   'C', 1, "34", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_POSTFACH_PLZ",           "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_STRASSE",                "",  "",   'C', 1, "33", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_TELEFON",                "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"BERATER_VORNAME",                "",  "",   'C', 1, "30", erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_EMAIL",           "",  "",   'C', 1, "70", erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_NAME",            "",  "",   'C', 1, "45", erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_ORT",             "",  "",   'C', 1, "30", erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_PLZ",             "",  "",   'O', 1, "12", erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_STRASSE",         "",  "",   'C', 1, "",   erstesJahr, letztesJahr, Auf::beiden},
    {"DATENLIEFERANT_TELEFON",         "",  "",   'C', 1, "30", erstesJahr, letztesJahr, Auf::beiden},
    {"EDS_TYP",                        "",  "",   'U', 0, "1",  erstesJahr, letztesJahr, Auf::beiden},
    {"EDS_TYP_VERSION",                "",  "",   'C', 1, "6",  erstesJahr, letztesJahr, Auf::beiden},
    {"ERSTELLUNGS_DATUM",              "",  "",   'C', 1, "8",  erstesJahr, letztesJahr, Auf::beiden},
    {"MANDANT_BEARBEITER_KENNZEICHEN", "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"MANDANT_NAME",                   "",  "",   'C', 1, "60", erstesJahr, letztesJahr, Auf::beiden},
    {"MANDANT_NUMMER",                 "",  "",   'C', 1, "60", erstesJahr, letztesJahr, Auf::beiden},
    {"MANDANT_VORNAME",                "",  "",   'C', 1, "30", erstesJahr, letztesJahr, Auf::beiden},
    {"SATZ_4_AZ_JAHR",                 "",  "",   'N', 0, "2",  erstesJahr, letztesJahr, Auf::beiden},
    {"SATZ_4_AZ_ZEITRAUM",             "",  "",   'N', 0, "2",  erstesJahr, letztesJahr, Auf::beiden},
    {"SATZ_4_LFNR",                    "",  "",   'N', 0, "6",  erstesJahr, letztesJahr, Auf::beiden},
    {"SATZ_4_STEUERNUMMER",            "",  "",   'N', 0, "13", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", "",  "",   'C', 1, "40", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_AUSLANDS_PLZ",       "",  "",   'C', 1, "13", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_BEZEICHNUNG",        "",  "",   'C', 1, "50", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_EMAIL",              "",  "",   'C', 1, "70", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_GROSSKUNDEN_PLZ",    "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_HAUSNUMMER",         "",  "",   'C', 1, "9",  erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_HSNR_ZUSATZ",        "",  "",   'C', 1, "15", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_LAND",               "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_NACHNAME",           "",  "",   'C', 1, "60", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_NAMENSVORSATZ",      "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_NAMENSZUSATZ",       "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_ORT",                "",  "",   'C', 1, "34", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_PLZ",                "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_POSTFACH",           "",  "",   'C', 1, "10", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_POSTFACH_ORT",       "",  "",   'C', 1, "34", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_POSTFACH_PLZ",       "",  "",   'O', 1, "5",  erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_STRASSE",            "",  "",   'C', 1, "33", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_TELEFON",            "",  "",   'C', 1, "20", erstesJahr, letztesJahr, Auf::beiden},
    {"UNTERNEHMER_VORNAME",            "",  "",   'C', 1, "30", erstesJahr, letztesJahr, Auf::beiden},
};
// clang-format on

}  // namespace feldstamm::daten
