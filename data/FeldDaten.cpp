#include "data/FeldDaten.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "data/Bauhelfer.h"
#include "data/FeldListe.h"
#include "data/Jahre.h"
#include "data/Vordrucke.h"

namespace feldstamm {
namespace {

using daten::alle;
using daten::anzahlJahre;
using daten::aufVordruck;
using daten::erstesJahr;
using daten::kopiereText;
using daten::letztesJahr;
using daten::ust1a;
using daten::ust1h;
using daten::Vordruck;
using daten::Zeile;
using daten::zeilen;

using FeldMitJahren = daten::MitJahren<t_feld>;

// Number of fields a form carries in any year.
constexpr std::size_t anzahlAuf(const Vordruck& vordruck) {
  std::size_t anzahl = 0;
  for (const Zeile& z : zeilen) {
    anzahl += aufVordruck(z, vordruck) ? 1 : 0;
  }
  return anzahl;
}

constexpr std::size_t anzahlUst1h = anzahlAuf(ust1h);
constexpr std::size_t anzahlUst1a = anzahlAuf(ust1a);
constexpr std::size_t anzahlSaetze = anzahlUst1h + anzahlUst1a;

// Field ids must leave room for the terminating NUL of their record.
constexpr std::size_t maxKennungLaenge = sizeof(t_feld::Feldkennung) - 1;

constexpr bool zeilenPassen() {
  for (const Zeile& z : zeilen) {
    if (z.name.empty() || z.name.size() > maxKennungLaenge || z.vonJahr < erstesJahr || z.vonJahr > z.bisJahr ||
        z.bisJahr > letztesJahr) {
      return false;
    }
  }
  return true;
}
static_assert(zeilenPassen(), "a field id is empty or too long, or its years lie outside the data");

constexpr FeldMitJahren satz(std::uint32_t sortId, const Zeile& z) {
  FeldMitJahren s{};  // value-initialised: the id field is NUL-filled
  s.satz.sortId = sortId;
  kopiereText(s.satz.Feldkennung, z.name);
  s.vonJahr = z.vonJahr;
  s.bisJahr = z.bisJahr;
  return s;
}

// All records: the USt1H records, then the USt1A records, each form's in the
// order of the field list, which is the byte order of the field id; every
// list built from the pool keeps it.
constexpr std::array<FeldMitJahren, anzahlSaetze> baueSaetze() {
  std::array<FeldMitJahren, anzahlSaetze> saetze{};
  std::size_t n = 0;
  for (const Vordruck& vordruck : {ust1h, ust1a}) {
    for (const Zeile& z : zeilen) {
      if (aufVordruck(z, vordruck)) {
        saetze[n++] = satz(vordruck.sortId, z);
      }
    }
  }
  return saetze;
}

constexpr std::array<FeldMitJahren, anzahlSaetze> saetze = baueSaetze();

// Number of entries of a form's list in a year.
constexpr std::int32_t anzahlIm(std::int32_t jahr, std::uint32_t sortId) {
  return daten::anzahlIm(saetze, jahr, [sortId](const t_feld& feld) { return feld.sortId == sortId; });
}

constexpr std::size_t anzahlEintraege = daten::anzahlAllerEintraege(saetze, erstesJahr, letztesJahr, alle);

// The complete lists of all years laid end to end. A year record points at its
// own stretch, and its two form lists are the two halves of that stretch.
constexpr std::array<const t_feld*, anzahlEintraege> baueEintraege() {
  std::array<const t_feld*, anzahlEintraege> eintraege{};
  std::size_t n = 0;
  for (std::int32_t jahr = erstesJahr; jahr <= letztesJahr; ++jahr) {
    for (const std::uint32_t sortId : {ust1h.sortId, ust1a.sortId}) {
      for (const FeldMitJahren& s : saetze) {
        if (s.satz.sortId == sortId && imJahr(s, jahr)) {
          eintraege[n++] = &s.satz;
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
    kopiereText(j.jahrText, daten::jahrTextVon(j.jahr).text());
    const std::int32_t anzahlH = anzahlIm(j.jahr, ust1h.sortId);
    const std::int32_t anzahlA = anzahlIm(j.jahr, ust1a.sortId);
    j.anzahlVordrucke = static_cast<std::int32_t>(std::size(j.vordrucke));
    j.feldOffset = offset;
    j.anzahlFelder = anzahlH + anzahlA;
    j.felder = eintraege.data() + offset;
    j.vordrucke[0] = vordruck(ust1a.name, anzahlA, j.felder + anzahlH);
    j.vordrucke[1] = vordruck(ust1h.name, anzahlH, j.felder);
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
      const std::uint32_t sortId = name == ust1a.name ? ust1a.sortId : ust1h.sortId;
      if (name != ust1a.name && name != ust1h.name) {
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
    const t_feld& vorher = saetze[i - 1].satz;
    const t_feld& feld = saetze[i].satz;
    const bool formWechsel = vorher.sortId == ust1h.sortId && feld.sortId == ust1a.sortId;
    if (!formWechsel && (vorher.sortId != feld.sortId || !(kennungVon(vorher) < kennungVon(feld)))) {
      return false;
    }
  }
  return saetze[0].satz.sortId == ust1h.sortId && saetze[anzahlSaetze - 1].satz.sortId == ust1a.sortId;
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

// The year records as the forms' history gives them, one for each year from
// the first on.
struct ErwartetesJahr {
  std::int32_t feldOffset;    // entries of all earlier years
  std::int32_t anzahlFelder;  // entries of the complete list
  std::int32_t anzahlUst1a;   // entries of the USt1A list
  std::int32_t anzahlUst1h;   // entries of the USt1H list
};
// clang-format off
constexpr ErwartetesJahr erwarteteJahre[] = {
    {0, 154, 94, 60},   {154, 155, 95, 60}, {309, 155, 95, 60},  {464, 158, 98, 60},  {622, 159, 99, 60},
    {781, 159, 99, 60}, {940, 159, 99, 60}, {1099, 159, 99, 60}, {1258, 162, 102, 60},
};
// clang-format on
static_assert(std::size(erwarteteJahre) == anzahlJahre);

constexpr bool jahreWieErwartet() {
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const t_feld_jahr& j = jahre[i];
    const ErwartetesJahr& e = erwarteteJahre[i];
    if (j.jahr != daten::jahrAn(i) || j.anzahlVordrucke != 2 || j.feldOffset != e.feldOffset ||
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
