#include "data/FeldDaten.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "data/Anzahlen.h"
#include "data/Bauhelfer.h"
#include "data/Datenregeln.h"
#include "data/FeldListe.h"
#include "data/Jahre.h"
#include "data/Vordrucke.h"

namespace feldstamm {
namespace {

using daten::anzahlJahre;
using daten::aufVordruck;
using daten::erstesJahr;
using daten::kopiereText;
using daten::letztesJahr;
using daten::ust1a;
using daten::ust1h;
using daten::Vordruck;
using daten::zeilen;

constexpr bool ersteAuf(std::size_t i, const Vordruck& vordruck) {
  return daten::ersteAufVordruck(zeilen, i, vordruck);
}

// The records of each form: one for each field id on it.
constexpr std::size_t anzahlAuf(const Vordruck& vordruck) {
  return static_cast<std::size_t>(daten::feldSaetzeAuf(zeilen, vordruck));
}

constexpr std::size_t anzahlUst1h = anzahlAuf(ust1h);
constexpr std::size_t anzahlUst1a = anzahlAuf(ust1a);
constexpr std::size_t anzahlSaetze = anzahlUst1h + anzahlUst1a;
constexpr std::size_t anzahlZeilen = std::size(zeilen);

// All records, the USt1H records, then the USt1A records, each form's in
// the order of the rows; every list built from them keeps it. Beside them,
// for each row the position of its field id's record on each form (of no
// meaning where the row is not on that form).
struct Pool {
  std::array<t_feld, anzahlSaetze> saetze;
  std::array<std::size_t, anzahlZeilen> positionUst1h;
  std::array<std::size_t, anzahlZeilen> positionUst1a;

  constexpr const std::array<std::size_t, anzahlZeilen>& positionAuf(const Vordruck& vordruck) const {
    return vordruck.sortId == ust1h.sortId ? positionUst1h : positionUst1a;
  }
};

constexpr Pool bauePool() {
  Pool pool{};  // value-initialised: the id fields are NUL-filled
  std::size_t n = 0;
  for (const Vordruck& vordruck : {ust1h, ust1a}) {
    auto& position = vordruck.sortId == ust1h.sortId ? pool.positionUst1h : pool.positionUst1a;
    for (std::size_t i = 0; i < anzahlZeilen; ++i) {
      if (ersteAuf(i, vordruck)) {
        pool.saetze[n].sortId = vordruck.sortId;
        kopiereText(pool.saetze[n].Feldkennung, zeilen[i].name);
        ++n;
      }
      position[i] = n - 1;
    }
  }
  return pool;
}

constexpr Pool pool = bauePool();
constexpr const std::array<t_feld, anzahlSaetze>& saetze = pool.saetze;

// Number of entries of a form's list in a year: the rows on the form that
// list the year.
constexpr std::int32_t anzahlIm(std::int32_t jahr, const Vordruck& vordruck) {
  return daten::eintraegeIm(zeilen, jahr, vordruck);
}

constexpr std::size_t anzahlEintraegeAllerJahre() {
  std::size_t anzahl = 0;
  for (std::int32_t jahr = erstesJahr; jahr <= letztesJahr; ++jahr) {
    anzahl += static_cast<std::size_t>(anzahlIm(jahr, ust1h) + anzahlIm(jahr, ust1a));
  }
  return anzahl;
}

constexpr std::size_t anzahlEintraege = anzahlEintraegeAllerJahre();

// The complete lists of all years laid end to end. A year record points at its
// own stretch, and its two form lists are the two halves of that stretch.
constexpr std::array<const t_feld*, anzahlEintraege> baueEintraege() {
  std::array<const t_feld*, anzahlEintraege> eintraege{};
  std::size_t n = 0;
  for (std::int32_t jahr = erstesJahr; jahr <= letztesJahr; ++jahr) {
    for (const Vordruck& vordruck : {ust1h, ust1a}) {
      const auto& position = pool.positionAuf(vordruck);
      for (std::size_t i = 0; i < anzahlZeilen; ++i) {
        if (aufVordruck(zeilen[i], vordruck) && daten::listet(zeilen[i], jahr)) {
          eintraege[n++] = &saetze[position[i]];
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
    const std::int32_t anzahlH = anzahlIm(j.jahr, ust1h);
    const std::int32_t anzahlA = anzahlIm(j.jahr, ust1a);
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
    const t_feld& vorher = saetze[i - 1];
    const t_feld& feld = saetze[i];
    const bool formWechsel = vorher.sortId == ust1h.sortId && feld.sortId == ust1a.sortId;
    if (!formWechsel && (vorher.sortId != feld.sortId || !(kennungVon(vorher) < kennungVon(feld)))) {
      return false;
    }
  }
  return saetze[0].sortId == ust1h.sortId && saetze[anzahlSaetze - 1].sortId == ust1a.sortId;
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

// Each year record is the year's, with the counts of data/Anzahlen.h.
constexpr bool jahreWieErwartet() {
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const t_feld_jahr& j = jahre[i];
    bool gezaehlt = false;
    for (const daten::FeldAnzahl& e : daten::erwarteteFeldEintraege) {
      gezaehlt = gezaehlt ||
                 (e.jahr == j.jahr && j.vordrucke[0].anzahlFelder == e.ust1a && j.vordrucke[1].anzahlFelder == e.ust1h);
    }
    if (j.jahr != daten::jahrAn(i) || j.anzahlVordrucke != 2 || !gezaehlt) {
      return false;
    }
  }
  return true;
}

// The rules of the rows and the counts; the build's data check, run before
// this is compiled, names every one that is broken.
static_assert(daten::regelnGelten(daten::eingebauterDatenstand()),
              "the built-in data breaks a rule of data/Datenregeln.h; the build's data check names it");
static_assert(anzahlUst1h == daten::erwarteteFeldSaetzeUst1h && anzahlUst1a == daten::erwarteteFeldSaetzeUst1a);
static_assert(anzahlEintraege == daten::erwarteteFeldEintraegeAllerJahre);
static_assert(listenGeordnetUndRein(), "a form list is out of byte order or holds another form's record");
static_assert(saetzeEindeutig(), "two records share sort id and field id");
static_assert(jahreZusammenhaengend());
static_assert(jahreWieErwartet());

}  // namespace

const t_feld_daten* getFeldDaten() { return &wurzel; }

}  // namespace feldstamm
