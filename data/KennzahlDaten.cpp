#include "data/KennzahlDaten.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "data/Anzahlen.h"
#include "data/Bauhelfer.h"
#include "data/Datenregeln.h"
#include "data/FeldListe.h"
#include "data/Jahre.h"

namespace feldstamm {
namespace {

using daten::alle;
using daten::anzahlJahre;
using daten::erstesJahr;
using daten::jahrAn;
using daten::kopiereText;
using daten::letztesJahr;
using daten::schreibeZahl;
using daten::Zeile;
using daten::zeilen;

// The columns that are the same in every record.
constexpr std::int32_t zeilenindex = 1;
constexpr std::string_view untersachbereich = "";
constexpr std::string_view sonderDruck = "";
constexpr char eingefKZ = ' ';
constexpr std::string_view maxMZI = "1";
constexpr std::int32_t maxLfNr = 1;

// One record for each row of the field list.
constexpr std::size_t anzahlSaetze = std::size(zeilen);

// The columns that are the same in every record fit their fields with the
// terminating NUL.
constexpr bool passt(std::string_view text, std::size_t feldGroesse) { return text.size() < feldGroesse; }
static_assert(passt(untersachbereich, sizeof(t_kennzahl::untersachbereich)) &&
              passt(sonderDruck, sizeof(t_kennzahl::sonderDruck)) && passt(maxMZI, sizeof(t_kennzahl::maxMZI)) &&
              daten::istDezimal(maxMZI));

// The rules of the rows and the counts; the build's data check, run before
// this is compiled, names every one that is broken.
static_assert(daten::regelnGelten(daten::eingebauterDatenstand()),
              "the built-in data breaks a rule of data/Datenregeln.h; the build's data check names it");
static_assert(anzahlSaetze == daten::erwarteteKennzahlPool);

// --- the pool of records ---

using KennzahlMitJahren = daten::MitJahren<t_kennzahl>;

constexpr KennzahlMitJahren satzAus(const Zeile& z) {
  KennzahlMitJahren k{};  // value-initialised: every text field is NUL-filled
  t_kennzahl& s = k.satz;
  kopiereText(s.name, z.name);
  s.zeilenindex = zeilenindex;
  kopiereText(s.sachbereich, z.sachbereich);
  kopiereText(s.untersachbereich, untersachbereich);
  kopiereText(s.kennzahl, z.kennzahl);
  s.format = z.format;
  s.hatFuehrende0 = z.hatFuehrende0;
  kopiereText(s.sonderDruck, sonderDruck);
  kopiereText(s.maxLaenge, z.maxLaenge);
  s.eingefKZ = eingefKZ;
  kopiereText(s.maxMZI, maxMZI);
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

// Number of records the year lists.
constexpr std::int32_t anzahlIm(std::int32_t jahr) { return daten::anzahlIm(pool, jahr, alle); }

// The number of records the year lists, as data/Anzahlen.h gives it.
constexpr std::int32_t erwarteteAnzahl(std::int32_t jahr) {
  for (const daten::KennzahlAnzahl& e : daten::erwarteteKennzahlSaetze) {
    if (e.jahr == jahr) {
      return e.saetze;
    }
  }
  return -1;
}

constexpr bool anzahlenWieErwartet() {
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    if (anzahlIm(jahrAn(i)) != erwarteteAnzahl(jahrAn(i))) {
      return false;
    }
  }
  return true;
}
static_assert(anzahlenWieErwartet(), "a year lists another number of records than expected");

constexpr std::size_t anzahlEintraege = daten::anzahlAllerEintraege(pool, erstesJahr, letztesJahr, alle);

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
  const std::array<t_kennzahl_gruppe, anzahlJahre> gruppen = baueGruppen();
  std::size_t beginn = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    const t_kennzahl_gruppe& g = gruppen[i];
    const std::string_view name(g.name);
    if (name.substr(0, 4) != daten::jahrTextVon(jahrAn(i)).text() || name.substr(4) != "_00001" ||
        g.lfdNr != basisLfdNr || g.anzahl != erwarteteAnzahl(jahrAn(i)) || g.kennzahlen != eintraege.data() + beginn) {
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
