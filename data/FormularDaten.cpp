#include "data/FormularDaten.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "data/Anzahlen.h"
#include "data/Bauhelfer.h"
#include "data/Datenregeln.h"
#include "data/Jahre.h"
#include "data/Vordrucke.h"

namespace feldstamm {
namespace {

using daten::anzahlJahre;
using daten::Vordruck;
using daten::vordrucke;

constexpr std::size_t anzahlVordrucke = std::size(vordrucke);

// The identities of the forms, the rules of the rows and the counts; the
// build's data check, run before this is compiled, names every one broken.
static_assert(daten::regelnGelten(daten::eingebauterDatenstand()),
              "the built-in data breaks a rule of data/Datenregeln.h; the build's data check names it");

constexpr t_formular formularAus(std::int32_t jahr, const Vordruck& v) {
  t_formular f{};  // value-initialised: the name is NUL-filled
  f.jahr = jahr;
  daten::kopiereText(f.name, v.name);
  f.unterfallArt = v.unterfallArt;
  f.sortId = v.sortId;
  f.wert1 = v.wert1;
  f.wert2 = v.wert2;
  return f;
}

// One record for each form in each year.
using Formulare = std::array<t_formular, anzahlJahre * anzahlVordrucke>;

// Every form in every year: years ascending, within a year in the order of
// the forms.
constexpr Formulare baueFormulare() {
  Formulare formulare{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < anzahlJahre; ++i) {
    for (const Vordruck& v : vordrucke) {
      formulare[n++] = formularAus(daten::jahrAn(i), v);
    }
  }
  return formulare;
}

constexpr Formulare formulare = baueFormulare();

constexpr std::size_t anzahlFormulare = std::size(formulare);

constexpr std::string_view nameVon(const t_formular& f) { return std::string_view(f.name); }

// The stored order drives the order of the form table's year index: years
// ascending, and within a year by sort id.
constexpr bool inGespeicherterOrdnung() {
  for (std::size_t i = 1; i < anzahlFormulare; ++i) {
    const auto& a = formulare[i - 1];
    const auto& b = formulare[i];
    if (a.jahr > b.jahr || (a.jahr == b.jahr && a.sortId >= b.sortId)) {
      return false;
    }
  }
  return true;
}

// No year and sort id twice, and no text key (year, "#", name) twice.
constexpr bool eindeutig() {
  for (std::size_t i = 0; i < anzahlFormulare; ++i) {
    for (std::size_t j = i + 1; j < anzahlFormulare; ++j) {
      const auto& a = formulare[i];
      const auto& b = formulare[j];
      if (a.jahr == b.jahr && (a.sortId == b.sortId || nameVon(a) == nameVon(b))) {
        return false;
      }
    }
  }
  return true;
}

// Every record carries the identity of one of the forms, and its name fits
// its field with the terminating NUL.
constexpr bool formenStimmen() {
  for (const auto& f : formulare) {
    bool bekannt = false;
    for (const Vordruck& v : vordrucke) {
      bekannt = bekannt || (nameVon(f) == v.name && f.unterfallArt == v.unterfallArt && f.sortId == v.sortId &&
                            f.wert1 == v.wert1 && f.wert2 == v.wert2);
    }
    if (!bekannt || f.name[sizeof f.name - 1] != '\0') {
      return false;
    }
  }
  return true;
}

// The count of data/Anzahlen.h; the build's data check, run before this is
// compiled, names it when it differs.
static_assert(anzahlFormulare == daten::erwarteteFormulare,
              "the forms are not as many as erwarteteFormulare of data/Anzahlen.h; the build's data check names both");
static_assert(inGespeicherterOrdnung());
static_assert(eindeutig());
static_assert(formenStimmen());

constexpr t_formular_daten wurzel{static_cast<std::int32_t>(anzahlFormulare), formulare.data()};

}  // namespace

const t_formular_daten* getFormularDaten() { return &wurzel; }

}  // namespace feldstamm
