#include "data/KennzahlDaten.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace feldstamm {
namespace {

constexpr std::int32_t erstesJahr = 2002;
constexpr std::int32_t letztesJahr = 2010;
constexpr std::size_t anzahlJahre = letztesJahr - erstesJahr + 1;
// jahrText and the group names hold exactly four digits of the year.
static_assert(erstesJahr >= 1000 && letztesJahr <= 9999 && erstesJahr <= letztesJahr);

// One record as it is written below: the columns in which the records differ,
// and the years whose lists hold it. Every name enters and leaves the data at
// most once, so one range of years says it all.
struct Zeile {
  std::string_view name;         // field name
  std::string_view sachbereich;  // Sachbereich text
  std::string_view kennzahl;     // Kennzahl number as text
  char format;                   // format code
  std::int32_t hatFuehrende0;    // 1: leading zeros are kept
  std::string_view maxLaenge;    // maximum length as decimal text, or empty
  std::int32_t vonJahr;          // first year that lists the record
  std::int32_t bisJahr;          // last year that lists the record
};

// The columns that are the same in every record.
constexpr std::int32_t zeilenindex = 1;
constexpr std::string_view untersachbereich = "";
constexpr std::string_view sonderDruck = "";
constexpr char eingefKZ = ' ';
constexpr std::string_view maxMZI = "1";
constexpr std::int32_t maxLfNr = 1;

// All records, in ascending byte order of the name: the two-digit Kennzahl
// fields first (digits sort before capitals), then the header fields.
// name, sachbereich, kennzahl, format, hatFuehrende0, maxLaenge, vonJahr, bisJahr
constexpr Zeile zeilen[] = {
    {"09",                             "1", "9",  'C', 1, "95", 2002, 2010},
    {"10",                             "1", "10", 'J', 0, "1",  2002, 2010},
    {"21",                             "1", "21", 'N', 0, "13", 2010, 2010},
    {"22",                             "1", "22", 'J', 0, "1",  2006, 2010},
    {"26",                             "1", "26", 'J', 0, "1",  2002, 2010},
    {"29",                             "1", "29", 'J', 0, "1",  2002, 2010},
    {"35",                             "1", "35", 'N', 0, "13", 2002, 2010},
    {"36",                             "1", "36", 'P', 0, "13", 2002, 2010},
    {"38",                             "1", "38", 'U', 0, "13", 2002, 2010},
    {"39",                             "1", "39", '%', 0, "13", 2002, 2010},
    {"41",                             "1", "41", 'N', 0, "13", 2002, 2010},
    {"42",                             "1", "42", 'N', 0, "13", 2002, 2010},
    {"43",                             "1", "43", 'N', 0, "13", 2002, 2010},
    {"44",                             "1", "44", 'N', 0, "13", 2002, 2010},
    {"45",                             "1", "45", 'N', 0, "13", 2003, 2010},
    {"46",                             "1", "46", 'N', 0, "13", 2010, 2010},
    {"47",                             "1", "47", 'P', 0, "13", 2010, 2010},
    {"48",                             "1", "48", 'N', 0, "13", 2002, 2010},
    {"49",                             "1", "49", 'N', 0, "13", 2002, 2010},
    {"51",                             "1", "51", 'N', 0, "13", 2002, 2006},
    {"52",                             "1", "52", 'N', 0, "13", 2005, 2010},
    {"53",                             "1", "53", 'P', 0, "13", 2005, 2010},
    {"54",                             "1", "54", 'N', 0, "13", 2002, 2004},
    {"55",                             "1", "55", 'N', 0, "13", 2002, 2004},
    {"57",                             "1", "57", 'N', 0, "13", 2002, 2004},
    {"58",                             "1", "58", 'P', 0, "13", 2002, 2004},
    {"59",                             "1", "59", 'P', 0, "13", 2002, 2010},
    {"60",                             "1", "60", 'N', 0, "13", 2005, 2010},
    {"61",                             "1", "61", 'P', 0, "13", 2002, 2010},
    {"62",                             "1", "62", 'P', 0, "13", 2002, 2010},
    {"63",                             "1", "63", 'P', 0, "13", 2002, 2010},
    {"64",                             "1", "64", 'P', 0, "13", 2002, 2010},
    {"65",                             "1", "65", 'P', 0, "13", 2002, 2010},
    {"66",                             "1", "66", 'P', 0, "13", 2002, 2010},
    {"67",                             "1", "67", 'P', 0, "13", 2002, 2010},
    {"69",                             "1", "69", 'P', 0, "13", 2002, 2010},
    {"73",                             "1", "73", 'N', 0, "13", 2005, 2010},
    {"74",                             "1", "74", 'P', 0, "13", 2005, 2010},
    {"76",                             "1", "76", 'N', 0, "13", 2002, 2010},
    {"77",                             "1", "77", 'N', 0, "13", 2002, 2010},
    {"80",                             "1", "80", 'P', 0, "13", 2002, 2010},
    {"81",                             "1", "81", 'N', 0, "13", 2007, 2010},
    {"83",                             "1", "83", 'P', 0, "13", 2002, 2010},
    {"84",                             "1", "84", 'N', 0, "13", 2005, 2010},
    {"85",                             "1", "85", 'P', 0, "13", 2005, 2010},
    {"86",                             "1", "86", 'N', 0, "13", 2002, 2010},
    {"89",                             "1", "89", 'N', 0, "13", 2007, 2010},
    {"91",                             "1", "91", 'N', 0, "13", 2002, 2010},
    {"93",                             "1", "93", 'N', 0, "13", 2002, 2010},
    {"94",                             "1", "94", 'N', 0, "13", 2002, 2010},
    {"95",                             "1", "95", 'N', 0, "13", 2002, 2010},
    {"96",                             "1", "96", 'P', 0, "13", 2002, 2010},
    {"97",                             "1", "97", 'N', 0, "13", 2002, 2006},
    {"98",                             "1", "98", 'P', 0, "13", 2002, 2010},
    {"BERATER_ANSCHRIFTEN_ZUSATZ",     "",  "",   'C', 1, "40", 2002, 2010},
    {"BERATER_AUSLANDS_PLZ",           "",  "",   'C', 1, "13", 2002, 2010},
    {"BERATER_BEZEICHNUNG",            "",  "",   'C', 1, "20", 2002, 2010},
    {"BERATER_EMAIL",                  "",  "",   'C', 1, "70", 2002, 2010},
    {"BERATER_GROSSKUNDEN_PLZ",        "",  "",   'O', 1, "5",  2002, 2010},
    {"BERATER_HAUSNUMMER",             "",  "",   'C', 1, "9",  2002, 2010},
    {"BERATER_HSNR_ZUSATZ",            "",  "",   'C', 1, "15", 2002, 2010},
    {"BERATER_LAND",                   "",  "",   'C', 1, "20", 2002, 2010},
    {"BERATER_NACHNAME",               "",  "",   'C', 1, "60", 2002, 2010},
    {"BERATER_NAMENSVORSATZ",          "",  "",   'C', 1, "20", 2002, 2010},
    {"BERATER_NAMENSZUSATZ",           "",  "",   'C', 1, "20", 2002, 2010},
    {"BERATER_ORT",                    "",  "",   'C', 1, "34", 2002, 2010},
    {"BERATER_PLZ",                    "",  "",   'O', 1, "5",  2002, 2010},
    {"BERATER_POSTFACH",               "",  "",   'C', 1, "10", 2002, 2010},
    {"BERATER_POSTFACH_ORT",           "",  "",   'C', 1, "34", 2002, 2010},
    {"BERATER_POSTFACH_PLZ",           "",  "",   'O', 1, "5",  2002, 2010},
    {"BERATER_STRASSE",                "",  "",   'C', 1, "33", 2002, 2010},
    {"BERATER_TELEFON",                "",  "",   'C', 1, "20", 2002, 2010},
    {"BERATER_VORNAME",                "",  "",   'C', 1, "30", 2002, 2010},
    {"DATENLIEFERANT_EMAIL",           "",  "",   'C', 1, "70", 2002, 2010},
    {"DATENLIEFERANT_NAME",            "",  "",   'C', 1, "45", 2002, 2010},
    {"DATENLIEFERANT_ORT",             "",  "",   'C', 1, "30", 2002, 2010},
    {"DATENLIEFERANT_PLZ",             "",  "",   'O', 1, "12", 2002, 2010},
    {"DATENLIEFERANT_STRASSE",         "",  "",   'C', 1, "",   2002, 2010},
    {"DATENLIEFERANT_TELEFON",         "",  "",   'C', 1, "30", 2002, 2010},
    {"EDS_TYP",                        "",  "",   'U', 0, "1",  2002, 2010},
    {"EDS_TYP_VERSION",                "",  "",   'C', 1, "6",  2002, 2010},
    {"ERSTELLUNGS_DATUM",              "",  "",   'C', 1, "8",  2002, 2010},
    {"MANDANT_BEARBEITER_KENNZEICHEN", "",  "",   'C', 1, "20", 2002, 2010},
    {"MANDANT_NAME",                   "",  "",   'C', 1, "60", 2002, 2010},
    {"MANDANT_NUMMER",                 "",  "",   'C', 1, "60", 2002, 2010},
    {"MANDANT_VORNAME",                "",  "",   'C', 1, "30", 2002, 2010},
    {"SATZ_4_AZ_JAHR",                 "",  "",   'N', 0, "2",  2002, 2010},
    {"SATZ_4_AZ_ZEITRAUM",             "",  "",   'N', 0, "2",  2002, 2010},
    {"SATZ_4_LFNR",                    "",  "",   'N', 0, "6",  2002, 2010},
    {"SATZ_4_STEUERNUMMER",            "",  "",   'N', 0, "13", 2002, 2010},
    {"UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", "",  "",   'C', 1, "40", 2002, 2010},
    {"UNTERNEHMER_AUSLANDS_PLZ",       "",  "",   'C', 1, "13", 2002, 2010},
    {"UNTERNEHMER_BEZEICHNUNG",        "",  "",   'C', 1, "50", 2002, 2010},
    {"UNTERNEHMER_EMAIL",              "",  "",   'C', 1, "70", 2002, 2010},
    {"UNTERNEHMER_GROSSKUNDEN_PLZ",    "",  "",   'O', 1, "5",  2002, 2010},
    {"UNTERNEHMER_HAUSNUMMER",         "",  "",   'C', 1, "9",  2002, 2010},
    {"UNTERNEHMER_HSNR_ZUSATZ",        "",  "",   'C', 1, "15", 2002, 2010},
    {"UNTERNEHMER_LAND",               "",  "",   'C', 1, "20", 2002, 2010},
    {"UNTERNEHMER_NACHNAME",           "",  "",   'C', 1, "60", 2002, 2010},
    {"UNTERNEHMER_NAMENSVORSATZ",      "",  "",   'C', 1, "20", 2002, 2010},
    {"UNTERNEHMER_NAMENSZUSATZ",       "",  "",   'C', 1, "20", 2002, 2010},
    {"UNTERNEHMER_ORT",                "",  "",   'C', 1, "34", 2002, 2010},
    {"UNTERNEHMER_PLZ",                "",  "",   'O', 1, "5",  2002, 2010},
    {"UNTERNEHMER_POSTFACH",           "",  "",   'C', 1, "10", 2002, 2010},
    {"UNTERNEHMER_POSTFACH_ORT",       "",  "",   'C', 1, "34", 2002, 2010},
    {"UNTERNEHMER_POSTFACH_PLZ",       "",  "",   'O', 1, "5",  2002, 2010},
    {"UNTERNEHMER_STRASSE",            "",  "",   'C', 1, "33", 2002, 2010},
    {"UNTERNEHMER_TELEFON",            "",  "",   'C', 1, "20", 2002, 2010},
    {"UNTERNEHMER_VORNAME",            "",  "",   'C', 1, "30", 2002, 2010},
};

constexpr std::size_t anzahlSaetze = std::size(zeilen);

// The number of records each year lists, from 2002 on.
constexpr std::int32_t erwarteteAnzahlen[] = {95, 96, 96, 99, 100, 100, 100, 100, 103};
static_assert(std::size(erwarteteAnzahlen) == anzahlJahre);

// --- checks of the rows ---

constexpr bool istZiffer(char c) { return c >= '0' && c <= '9'; }
constexpr bool istGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

// A Kennzahl field has a name of two digits.
constexpr bool istKennzahlFeld(std::string_view name) {
  return name.size() == 2 && istZiffer(name[0]) && istZiffer(name[1]);
}

// A header field has a name of capitals, digits and underscores that starts
// with a capital, as in "SATZ_4_LFNR".
constexpr bool istKopfFeld(std::string_view name) {
  if (name.empty() || !istGrossbuchstabe(name.front())) {
    return false;
  }
  for (const char c : name) {
    if (!istGrossbuchstabe(c) && !istZiffer(c) && c != '_') {
      return false;
    }
  }
  return true;
}

constexpr bool istDezimal(std::string_view text) {
  for (const char c : text) {
    if (!istZiffer(c)) {
      return false;
    }
  }
  return true;
}

// Every text leaves room for the terminating NUL of its field.
constexpr bool passt(std::string_view text, std::size_t feldGroesse) { return text.size() < feldGroesse; }

constexpr bool textePassen(const Zeile& z) {
  return passt(z.name, sizeof(t_kennzahl::name)) && passt(z.sachbereich, sizeof(t_kennzahl::sachbereich)) &&
         passt(untersachbereich, sizeof(t_kennzahl::untersachbereich)) &&
         passt(z.kennzahl, sizeof(t_kennzahl::kennzahl)) && passt(sonderDruck, sizeof(t_kennzahl::sonderDruck)) &&
         passt(z.maxLaenge, sizeof(t_kennzahl::maxLaenge)) && passt(maxMZI, sizeof(t_kennzahl::maxMZI));
}

// A Kennzahl field belongs to the Sachbereich "1" and carries its name as
// Kennzahl, without a leading zero; a header field has neither. Only the
// formats "C" and "O" keep leading zeros. Header fields are listed in every
// year.
constexpr bool regelnGelten(const Zeile& z) {
  if (istKennzahlFeld(z.name)) {
    const std::string_view ohneNull = z.name.front() == '0' ? z.name.substr(1) : z.name;
    if (z.sachbereich != "1" || z.kennzahl != ohneNull) {
      return false;
    }
  } else if (!istKopfFeld(z.name) || !z.sachbereich.empty() || !z.kennzahl.empty() || z.vonJahr != erstesJahr ||
             z.bisJahr != letztesJahr) {
    return false;
  }
  const bool behaeltNullen = z.format == 'C' || z.format == 'O';
  return std::string_view("CNPOJU%").find(z.format) != std::string_view::npos &&
         z.hatFuehrende0 == (behaeltNullen ? 1 : 0) && istDezimal(z.maxLaenge) && erstesJahr <= z.vonJahr &&
         z.vonJahr <= z.bisJahr && z.bisJahr <= letztesJahr;
}

constexpr bool zeilenStimmen() {
  for (const Zeile& z : zeilen) {
    if (!textePassen(z) || !regelnGelten(z)) {
      return false;
    }
  }
  return istDezimal(maxMZI);
}

// Strictly ascending byte order (string_view compares bytes as unsigned
// characters): the order the lookup needs, and no name twice.
constexpr bool zeilenGeordnet() {
  for (std::size_t i = 1; i < anzahlSaetze; ++i) {
    if (!(zeilen[i - 1].name < zeilen[i].name)) {
      return false;
    }
  }
  return true;
}

static_assert(anzahlSaetze == 109);
static_assert(zeilenStimmen(), "a row breaks a rule of the Kennzahl data or does not fit its record");
static_assert(zeilenGeordnet(), "the rows are not in strictly ascending byte order of the name");

// --- the pool of records ---

// A record of the pool together with the years whose lists point to it.
struct KennzahlMitJahren {
  t_kennzahl satz;       // the record the lists point to
  std::int32_t vonJahr;  // first year that lists it
  std::int32_t bisJahr;  // last year that lists it
};

template <std::size_t N>
constexpr void kopiere(char (&ziel)[N], std::string_view text) {
  for (std::size_t i = 0; i < text.size() && i + 1 < N; ++i) {
    ziel[i] = text[i];
  }
}

constexpr KennzahlMitJahren satzAus(const Zeile& z) {
  KennzahlMitJahren k{};  // value-initialised: every text field is NUL-filled
  t_kennzahl& s = k.satz;
  kopiere(s.name, z.name);
  s.zeilenindex = zeilenindex;
  kopiere(s.sachbereich, z.sachbereich);
  kopiere(s.untersachbereich, untersachbereich);
  kopiere(s.kennzahl, z.kennzahl);
  s.format = z.format;
  s.hatFuehrende0 = z.hatFuehrende0;
  kopiere(s.sonderDruck, sonderDruck);
  kopiere(s.maxLaenge, z.maxLaenge);
  s.eingefKZ = eingefKZ;
  kopiere(s.maxMZI, maxMZI);
  s.maxLfNr = maxLfNr;
  k.vonJahr = z.vonJahr;
  k.bisJahr = z.bisJahr;
  return k;
}

constexpr std::array<KennzahlMitJahren, anzahlSaetze> bauePool() {
  std::array<KennzahlMitJahren, anzahlSaetze> pool{};
  for (std::size_t i = 0; i < anzahlSaetze; ++i) {
    pool[i] = satzAus(zeilen[i]);
  }
  return pool;
}

constexpr std::array<KennzahlMitJahren, anzahlSaetze> pool = bauePool();

constexpr bool imJahr(const KennzahlMitJahren& k, std::int32_t jahr) { return k.vonJahr <= jahr && jahr <= k.bisJahr; }

constexpr std::int32_t jahrAn(std::size_t position) { return erstesJahr + static_cast<std::int32_t>(position); }

// Number of records the year lists.
constexpr std::int32_t anzahlIm(std::int32_t jahr) {
  std::int32_t anzahl = 0;
  for (const KennzahlMitJahren& k : pool) {
    if (imJahr(k, jahr)) {
      ++anzahl;
    }
  }
  return anzahl;
}

constexpr bool anzahlenWieErwartet() {
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    if (anzahlIm(jahrAn(i)) != erwarteteAnzahlen[i]) {
      return false;
    }
  }
  return true;
}
static_assert(anzahlenWieErwartet(), "a year lists another number of records than expected");

constexpr std::size_t anzahlAllerEintraege() {
  std::size_t anzahl = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    anzahl += static_cast<std::size_t>(anzahlIm(jahrAn(i)));
  }
  return anzahl;
}

constexpr std::size_t anzahlEintraege = anzahlAllerEintraege();

// --- the pointer arrays ---

// The base groups' pointer arrays of all years laid end to end, each year in
// the pool's order, which is the name order.
constexpr std::array<const t_kennzahl*, anzahlEintraege> baueEintraege() {
  std::array<const t_kennzahl*, anzahlEintraege> eintraege{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    for (const KennzahlMitJahren& k : pool) {
      if (imJahr(k, jahrAn(i))) {
        eintraege[n++] = &k.satz;
      }
    }
  }
  return eintraege;
}

constexpr std::array<const t_kennzahl*, anzahlEintraege> geordneteEintraege = baueEintraege();

constexpr std::string_view nameVon(const t_kennzahl& k) { return std::string_view(k.name); }

// Each year's stretch ascends strictly in byte order of the name.
constexpr bool eintraegeGeordnet() {
  std::size_t beginn = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const std::size_t ende = beginn + static_cast<std::size_t>(anzahlIm(jahrAn(i)));
    for (std::size_t k = beginn + 1; k < ende; ++k) {
      if (!(nameVon(*geordneteEintraege[k - 1]) < nameVon(*geordneteEintraege[k]))) {
        return false;
      }
    }
    beginn = ende;
  }
  return beginn == anzahlEintraege;
}
static_assert(eintraegeGeordnet(), "a year's pointer array is out of byte order or names a record twice");

// The arrays the groups point to. They are writable because KennzahlTabelle
// restores a lost name order in place; they start as copies of the checked
// constant arrays, by constant initialisation, so they are complete before
// any code runs.
constinit std::array<const t_kennzahl*, anzahlEintraege> eintraege = geordneteEintraege;

// --- groups, years and the directory ---

constexpr std::int32_t basisLfdNr = 1;

template <std::size_t N>
constexpr void schreibeZahl(char (&ziel)[N], std::size_t stelle, std::int32_t zahl, std::size_t ziffern) {
  for (std::size_t i = ziffern; i > 0; --i, zahl /= 10) {
    ziel[stelle + i - 1] = static_cast<char>('0' + zahl % 10);
  }
}

constexpr std::array<t_kennzahl_gruppe, anzahlJahre> baueGruppen() {
  std::array<t_kennzahl_gruppe, anzahlJahre> gruppen{};
  std::size_t beginn = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    t_kennzahl_gruppe& g = gruppen[i];
    schreibeZahl(g.name, 0, jahrAn(i), 4);
    g.name[4] = '_';
    schreibeZahl(g.name, 5, basisLfdNr, 5);
    g.lfdNr = basisLfdNr;
    g.anzahl = anzahlIm(jahrAn(i));
    g.kennzahlen = eintraege.data() + beginn;
    beginn += static_cast<std::size_t>(g.anzahl);
  }
  return gruppen;
}

// The groups' names, counts and pointers, as the years' stretches give them.
constexpr bool gruppenStimmen() {
  constexpr std::string_view namen[] = {"2002_00001", "2003_00001", "2004_00001", "2005_00001", "2006_00001",
                                        "2007_00001", "2008_00001", "2009_00001", "2010_00001"};
  static_assert(std::size(namen) == anzahlJahre);
  const std::array<t_kennzahl_gruppe, anzahlJahre> gruppen = baueGruppen();
  std::size_t beginn = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const t_kennzahl_gruppe& g = gruppen[i];
    if (std::string_view(g.name) != namen[i] || g.lfdNr != basisLfdNr || g.anzahl != erwarteteAnzahlen[i] ||
        g.kennzahlen != eintraege.data() + beginn) {
      return false;
    }
    beginn += static_cast<std::size_t>(g.anzahl);
  }
  return beginn == anzahlEintraege;
}
static_assert(gruppenStimmen());

constinit std::array<t_kennzahl_gruppe, anzahlJahre> gruppen = baueGruppen();

// Each year has one group, its base group.
constexpr std::array<t_kennzahl_gruppe*, anzahlJahre> baueGruppenListen() {
  std::array<t_kennzahl_gruppe*, anzahlJahre> listen{};
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    listen[i] = &gruppen[i];
  }
  return listen;
}

constinit std::array<t_kennzahl_gruppe*, anzahlJahre> gruppenListen = baueGruppenListen();

constexpr std::array<t_kennzahl_jahr, anzahlJahre> baueJahre() {
  std::array<t_kennzahl_jahr, anzahlJahre> jahre{};
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    schreibeZahl(jahre[i].jahrText, 0, jahrAn(i), 4);
    jahre[i].anzahl = 1;
    jahre[i].gruppen = &gruppenListen[i];
  }
  return jahre;
}

constinit std::array<t_kennzahl_jahr, anzahlJahre> jahre = baueJahre();

// The directory, ascending by year like the table's list of supported years.
constexpr std::array<t_kennzahl_index, anzahlJahre> baueVerzeichnis() {
  std::array<t_kennzahl_index, anzahlJahre> verzeichnis{};
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    schreibeZahl(verzeichnis[i].jahrText, 0, jahrAn(i), 4);
    verzeichnis[i].jahr = jahrAn(i);
    verzeichnis[i].jahrDaten = &jahre[i];
  }
  return verzeichnis;
}

constinit std::array<t_kennzahl_index, anzahlJahre> verzeichnis = baueVerzeichnis();

constinit t_kennzahl_daten wurzel{static_cast<std::int32_t>(anzahlJahre), verzeichnis.data()};

}  // namespace

t_kennzahl_daten* getKennzahlDaten() { return &wurzel; }

}  // namespace feldstamm
