#include "data/FeldDaten.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace feldstamm {
namespace {

constexpr std::uint32_t sortIdUst1h = 57001;
constexpr std::uint32_t sortIdUst1a = 58001;
constexpr std::string_view nameUst1h = "USt1H";
constexpr std::string_view nameUst1a = "USt1A";

constexpr std::int32_t erstesJahr = 2002;
constexpr std::int32_t letztesJahr = 2010;
constexpr std::size_t anzahlJahre = letztesJahr - erstesJahr + 1;
// jahrText holds exactly four digits.
static_assert(erstesJahr >= 1000 && letztesJahr <= 9999 && erstesJahr <= letztesJahr);

// A field id of a form and the years in which the form has it. Every field
// id enters and leaves a form at most once, so one range says it all.
struct Kennung {
  std::string_view text;  // the field id
  std::int32_t vonJahr;   // first year in which the form has it
  std::int32_t bisJahr;   // last year in which the form has it
};

// The header ids: both forms end with them, in this order, in every year.
constexpr std::string_view kopfKennungen[] = {
    "BERATER_ANSCHRIFTEN_ZUSATZ",
    "BERATER_AUSLANDS_PLZ",
    "BERATER_BEZEICHNUNG",
    "BERATER_EMAIL",
    "BERATER_GROSSKUNDEN_PLZ",
    "BERATER_HAUSNUMMER",
    "BERATER_HSNR_ZUSATZ",
    "BERATER_LAND",
    "BERATER_NACHNAME",
    "BERATER_NAMENSVORSATZ",
    "BERATER_NAMENSZUSATZ",
    "BERATER_ORT",
    "BERATER_PLZ",
    "BERATER_POSTFACH",
    "BERATER_POSTFACH_ORT",
    "BERATER_POSTFACH_PLZ",
    "BERATER_STRASSE",
    "BERATER_TELEFON",
    "BERATER_VORNAME",
    "DATENLIEFERANT_EMAIL",
    "DATENLIEFERANT_NAME",
    "DATENLIEFERANT_ORT",
    "DATENLIEFERANT_PLZ",
    "DATENLIEFERANT_STRASSE",
    "DATENLIEFERANT_TELEFON",
    "EDS_TYP",
    "EDS_TYP_VERSION",
    "ERSTELLUNGS_DATUM",
    "MANDANT_BEARBEITER_KENNZEICHEN",
    "MANDANT_NAME",
    "MANDANT_NUMMER",
    "MANDANT_VORNAME",
    "SATZ_4_AZ_JAHR",
    "SATZ_4_AZ_ZEITRAUM",
    "SATZ_4_LFNR",
    "SATZ_4_STEUERNUMMER",
    "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ",
    "UNTERNEHMER_AUSLANDS_PLZ",
    "UNTERNEHMER_BEZEICHNUNG",
    "UNTERNEHMER_EMAIL",
    "UNTERNEHMER_GROSSKUNDEN_PLZ",
    "UNTERNEHMER_HAUSNUMMER",
    "UNTERNEHMER_HSNR_ZUSATZ",
    "UNTERNEHMER_LAND",
    "UNTERNEHMER_NACHNAME",
    "UNTERNEHMER_NAMENSVORSATZ",
    "UNTERNEHMER_NAMENSZUSATZ",
    "UNTERNEHMER_ORT",
    "UNTERNEHMER_PLZ",
    "UNTERNEHMER_POSTFACH",
    "UNTERNEHMER_POSTFACH_ORT",
    "UNTERNEHMER_POSTFACH_PLZ",
    "UNTERNEHMER_STRASSE",
    "UNTERNEHMER_TELEFON",
    "UNTERNEHMER_VORNAME",
};

// The field numbers of USt1H, the same in every year; they come before the
// header ids.
constexpr Kennung ust1hNummern[] = {
    {"09", 2002, 2010}, {"10", 2002, 2010}, {"26", 2002, 2010}, {"29", 2002, 2010}, {"38", 2002, 2010},
};

// The field numbers of USt1A with the years in which the form has them; they
// come before the header ids.
constexpr Kennung ust1aNummern[] = {
    {"09", 2002, 2010}, {"10", 2002, 2010}, {"21", 2010, 2010}, {"22", 2006, 2010}, {"26", 2002, 2010},
    {"29", 2002, 2010}, {"35", 2002, 2010}, {"36", 2002, 2010}, {"39", 2002, 2010}, {"41", 2002, 2010},
    {"42", 2002, 2010}, {"43", 2002, 2010}, {"44", 2002, 2010}, {"45", 2003, 2010}, {"46", 2010, 2010},
    {"47", 2010, 2010}, {"48", 2002, 2010}, {"49", 2002, 2010}, {"51", 2002, 2006}, {"52", 2005, 2010},
    {"53", 2005, 2010}, {"54", 2002, 2004}, {"55", 2002, 2004}, {"57", 2002, 2004}, {"58", 2002, 2004},
    {"59", 2002, 2010}, {"60", 2005, 2010}, {"61", 2002, 2010}, {"62", 2002, 2010}, {"63", 2002, 2010},
    {"64", 2002, 2010}, {"65", 2002, 2010}, {"66", 2002, 2010}, {"67", 2002, 2010}, {"69", 2002, 2010},
    {"73", 2005, 2010}, {"74", 2005, 2010}, {"76", 2002, 2010}, {"77", 2002, 2010}, {"80", 2002, 2010},
    {"81", 2007, 2010}, {"83", 2002, 2010}, {"84", 2005, 2010}, {"85", 2005, 2010}, {"86", 2002, 2010},
    {"89", 2007, 2010}, {"91", 2002, 2010}, {"93", 2002, 2010}, {"94", 2002, 2010}, {"95", 2002, 2010},
    {"96", 2002, 2010}, {"97", 2002, 2006}, {"98", 2002, 2010},
};

// A record of the pool together with the years in which its form has it.
struct FeldMitJahren {
  t_feld feld;           // the record the lists point to
  std::int32_t vonJahr;  // first year whose list of the form holds it
  std::int32_t bisJahr;  // last year whose list of the form holds it
};

constexpr std::size_t anzahlUst1h = std::size(ust1hNummern) + std::size(kopfKennungen);
constexpr std::size_t anzahlUst1a = std::size(ust1aNummern) + std::size(kopfKennungen);
constexpr std::size_t anzahlSaetze = anzahlUst1h + anzahlUst1a;

// Field ids must leave room for the terminating NUL of their record.
constexpr std::size_t maxKennungLaenge = sizeof(t_feld::Feldkennung) - 1;

constexpr bool kennungPasst(std::string_view text) { return !text.empty() && text.size() <= maxKennungLaenge; }

template <std::size_t N>
constexpr bool nummernPassen(const Kennung (&nummern)[N]) {
  for (const Kennung& k : nummern) {
    if (!kennungPasst(k.text) || k.vonJahr < erstesJahr || k.vonJahr > k.bisJahr || k.bisJahr > letztesJahr) {
      return false;
    }
  }
  return true;
}

constexpr bool quellenPassen() {
  for (const std::string_view text : kopfKennungen) {
    if (!kennungPasst(text)) {
      return false;
    }
  }
  return nummernPassen(ust1hNummern) && nummernPassen(ust1aNummern);
}
static_assert(quellenPassen(), "a field id is empty or too long, or its years lie outside the data");

template <std::size_t N>
constexpr void kopiereText(char (&ziel)[N], std::string_view text) {
  for (std::size_t i = 0; i < text.size() && i + 1 < N; ++i) {
    ziel[i] = text[i];
  }
}

constexpr FeldMitJahren satz(std::uint32_t sortId, std::string_view text, std::int32_t vonJahr,
                             std::int32_t bisJahr) {
  FeldMitJahren s{};  // value-initialised: the id field is NUL-filled
  s.feld.sortId = sortId;
  kopiereText(s.feld.Feldkennung, text);
  s.vonJahr = vonJahr;
  s.bisJahr = bisJahr;
  return s;
}

// All records: the USt1H records, then the USt1A records, each form's field
// numbers followed by the header ids. Since digits sort before capitals this
// is the byte order of the field id within each form, which every list built
// from the pool keeps.
constexpr std::array<FeldMitJahren, anzahlSaetze> baueSaetze() {
  std::array<FeldMitJahren, anzahlSaetze> saetze{};
  std::size_t n = 0;
  const auto formular = [&](std::uint32_t sortId, const auto& nummern) {
    for (const Kennung& k : nummern) {
      saetze[n++] = satz(sortId, k.text, k.vonJahr, k.bisJahr);
    }
    for (const std::string_view text : kopfKennungen) {
      saetze[n++] = satz(sortId, text, erstesJahr, letztesJahr);
    }
  };
  formular(sortIdUst1h, ust1hNummern);
  formular(sortIdUst1a, ust1aNummern);
  return saetze;
}

constexpr std::array<FeldMitJahren, anzahlSaetze> saetze = baueSaetze();

constexpr bool imJahr(const FeldMitJahren& s, std::int32_t jahr) { return s.vonJahr <= jahr && jahr <= s.bisJahr; }

// Number of entries of a form's list in a year.
constexpr std::int32_t anzahlIm(std::int32_t jahr, std::uint32_t sortId) {
  std::int32_t anzahl = 0;
  for (const FeldMitJahren& s : saetze) {
    if (s.feld.sortId == sortId && imJahr(s, jahr)) {
      ++anzahl;
    }
  }
  return anzahl;
}

constexpr std::size_t anzahlAllerEintraege() {
  std::size_t anzahl = 0;
  for (std::int32_t jahr = erstesJahr; jahr <= letztesJahr; ++jahr) {
    anzahl += static_cast<std::size_t>(anzahlIm(jahr, sortIdUst1h) + anzahlIm(jahr, sortIdUst1a));
  }
  return anzahl;
}

constexpr std::size_t anzahlEintraege = anzahlAllerEintraege();

// The complete lists of all years laid end to end. A year record points at its
// own stretch, and its two form lists are the two halves of that stretch.
constexpr std::array<const t_feld*, anzahlEintraege> baueEintraege() {
  std::array<const t_feld*, anzahlEintraege> eintraege{};
  std::size_t n = 0;
  for (std::int32_t jahr = erstesJahr; jahr <= letztesJahr; ++jahr) {
    for (const std::uint32_t sortId : {sortIdUst1h, sortIdUst1a}) {
      for (const FeldMitJahren& s : saetze) {
        if (s.feld.sortId == sortId && imJahr(s, jahr)) {
          eintraege[n++] = &s.feld;
        }
      }
    }
  }
  return eintraege;
}

constexpr std::array<const t_feld*, anzahlEintraege> eintraege = baueEintraege();

constexpr t_feld_vordruck vordruck(std::string_view name, std::int32_t anzahlFelder, const t_feld* const* felder) {
  t_feld_vordruck v{};
  kopiereText(v.name, name);
  v.anzahlFelder = anzahlFelder;
  v.felder = felder;
  return v;
}

constexpr std::array<t_feld_jahr, anzahlJahre> baueJahre() {
  std::array<t_feld_jahr, anzahlJahre> jahre{};
  std::int32_t offset = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    t_feld_jahr& j = jahre[i];
    j.jahr = erstesJahr + static_cast<std::int32_t>(i);
    for (std::int32_t rest = j.jahr, stelle = 3; stelle >= 0; rest /= 10, --stelle) {
      j.jahrText[stelle] = static_cast<char>('0' + rest % 10);
    }
    const std::int32_t ust1h = anzahlIm(j.jahr, sortIdUst1h);
    const std::int32_t ust1a = anzahlIm(j.jahr, sortIdUst1a);
    j.anzahlVordrucke = static_cast<std::int32_t>(std::size(j.vordrucke));
    j.feldOffset = offset;
    j.anzahlFelder = ust1h + ust1a;
    j.felder = eintraege.data() + offset;
    j.vordrucke[0] = vordruck(nameUst1a, ust1a, j.felder + ust1h);
    j.vordrucke[1] = vordruck(nameUst1h, ust1h, j.felder);
    offset += j.anzahlFelder;
  }
  return jahre;
}

constexpr std::array<t_feld_jahr, anzahlJahre> jahre = baueJahre();

constexpr t_feld_daten wurzel{static_cast<std::int32_t>(anzahlJahre), jahre.data()};

// --- checks of the finished data ---

constexpr std::string_view kennungVon(const t_feld& feld) { return std::string_view(feld.Feldkennung); }

// Each form list ascends strictly in byte order of the field id (so it names
// no field id twice) and holds only records of its own form.
constexpr bool listenGeordnetUndRein() {
  for (const t_feld_jahr& j : jahre) {
    for (const t_feld_vordruck& v : j.vordrucke) {
      const std::string_view name(v.name);
      const std::uint32_t sortId = name == nameUst1a ? sortIdUst1a : sortIdUst1h;
      if (name != nameUst1a && name != nameUst1h) {
        return false;
      }
      for (std::int32_t i = 0; i < v.anzahlFelder; ++i) {
        if (v.felder[i]->sortId != sortId || (i > 0 && !(kennungVon(*v.felder[i - 1]) < kennungVon(*v.felder[i])))) {
          return false;
        }
      }
    }
  }
  return true;
}

// The pool ascends by form, USt1H before USt1A, and within a form strictly by
// field id; so no two records share sort id and field id.
constexpr bool saetzeEindeutig() {
  for (std::size_t i = 1; i < anzahlSaetze; ++i) {
    const t_feld& vorher = saetze[i - 1].feld;
    const t_feld& feld = saetze[i].feld;
    const bool formWechsel = vorher.sortId == sortIdUst1h && feld.sortId == sortIdUst1a;
    if (!formWechsel && (vorher.sortId != feld.sortId || !(kennungVon(vorher) < kennungVon(feld)))) {
      return false;
    }
  }
  return saetze[0].feld.sortId == sortIdUst1h && saetze[anzahlSaetze - 1].feld.sortId == sortIdUst1a;
}

// A year's complete list is its USt1H list followed by its USt1A list, and
// every year starts where the previous one ended.
constexpr bool jahreZusammenhaengend() {
  std::int32_t offset = 0;
  for (const t_feld_jahr& j : jahre) {
    const t_feld_vordruck& ust1a = j.vordrucke[0];
    const t_feld_vordruck& ust1h = j.vordrucke[1];
    if (j.feldOffset != offset || j.felder != eintraege.data() + offset || ust1h.felder != j.felder ||
        ust1a.felder != j.felder + ust1h.anzahlFelder || j.anzahlFelder != ust1h.anzahlFelder + ust1a.anzahlFelder) {
      return false;
    }
    offset += j.anzahlFelder;
  }
  return static_cast<std::size_t>(offset) == anzahlEintraege;
}

// The year records as the forms' history gives them.
struct ErwartetesJahr {
  std::int32_t jahr;          // the year
  std::int32_t feldOffset;    // entries of all earlier years
  std::int32_t anzahlFelder;  // entries of the complete list
  std::int32_t anzahlUst1a;   // entries of the USt1A list
  std::int32_t anzahlUst1h;   // entries of the USt1H list
};
constexpr ErwartetesJahr erwarteteJahre[] = {
    {2002, 0, 154, 94, 60},    {2003, 154, 155, 95, 60},  {2004, 309, 155, 95, 60},
    {2005, 464, 158, 98, 60},  {2006, 622, 159, 99, 60},  {2007, 781, 159, 99, 60},
    {2008, 940, 159, 99, 60},  {2009, 1099, 159, 99, 60}, {2010, 1258, 162, 102, 60},
};
static_assert(std::size(erwarteteJahre) == anzahlJahre);

constexpr bool jahreWieErwartet() {
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const t_feld_jahr& j = jahre[i];
    const ErwartetesJahr& e = erwarteteJahre[i];
    if (j.jahr != e.jahr || j.anzahlVordrucke != 2 || j.feldOffset != e.feldOffset ||
        j.anzahlFelder != e.anzahlFelder || j.vordrucke[0].anzahlFelder != e.anzahlUst1a ||
        j.vordrucke[1].anzahlFelder != e.anzahlUst1h) {
      return false;
    }
  }
  return true;
}

static_assert(anzahlUst1h == 60 && anzahlUst1a == 108 && anzahlSaetze == 168);
static_assert(anzahlEintraege == 1420);
static_assert(listenGeordnetUndRein(), "a form list is out of byte order or holds another form's record");
static_assert(saetzeEindeutig(), "two records share sort id and field id");
static_assert(jahreZusammenhaengend());
static_assert(jahreWieErwartet());

}  // namespace

const t_feld_daten* getFeldDaten() { return &wurzel; }

}  // namespace feldstamm
