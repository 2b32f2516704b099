#include "data/FormularDaten.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace feldstamm {
namespace {

// jahr, name, unterfallArt, sortId, wert1, wert2
constexpr t_formular formulare[] = {
    {2002, "USt1H", 57, 57001, 1, 0}, {2002, "USt1A", 58, 58001, 1, 0},
    {2003, "USt1H", 57, 57001, 1, 0}, {2003, "USt1A", 58, 58001, 1, 0},
    {2004, "USt1H", 57, 57001, 1, 0}, {2004, "USt1A", 58, 58001, 1, 0},
    {2005, "USt1H", 57, 57001, 1, 0}, {2005, "USt1A", 58, 58001, 1, 0},
    {2006, "USt1H", 57, 57001, 1, 0}, {2006, "USt1A", 58, 58001, 1, 0},
    {2007, "USt1H", 57, 57001, 1, 0}, {2007, "USt1A", 58, 58001, 1, 0},
    {2008, "USt1H", 57, 57001, 1, 0}, {2008, "USt1A", 58, 58001, 1, 0},
    {2009, "USt1H", 57, 57001, 1, 0}, {2009, "USt1A", 58, 58001, 1, 0},
    {2010, "USt1H", 57, 57001, 1, 0}, {2010, "USt1A", 58, 58001, 1, 0},
};

constexpr std::size_t anzahlFormulare = std::size(formulare);

constexpr std::string_view nameVon(const t_formular& f) { return std::string_view(f.name); }

// The stored order drives the order of the form table's year index: years
// ascending, and within a year USt1H (57001) before USt1A (58001).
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

// The two forms keep their identity in every year: USt1H is sub-case type 57
// with sort id 57001, USt1A is 58 with 58001; sort id = type * 1000 + wert1.
constexpr bool formenStimmen() {
  for (const auto& f : formulare) {
    const bool h = nameVon(f) == "USt1H" && f.unterfallArt == 57 && f.sortId == 57001;
    const bool a = nameVon(f) == "USt1A" && f.unterfallArt == 58 && f.sortId == 58001;
    if (!(h || a) || f.sortId != static_cast<std::uint32_t>(f.unterfallArt * 1000 + f.wert1) ||
        f.name[sizeof f.name - 1] != '\0') {
      return false;
    }
  }
  return true;
}

static_assert(anzahlFormulare == 18);
static_assert(inGespeicherterOrdnung());
static_assert(eindeutig());
static_assert(formenStimmen());

constexpr t_formular_daten wurzel{static_cast<std::int32_t>(anzahlFormulare), formulare};

}  // namespace

const t_formular_daten* getFormularDaten() { return &wurzel; }

}  // namespace feldstamm
