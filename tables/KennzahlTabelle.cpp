#include "tables/KennzahlTabelle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Bauhelfer.h"
#include "data/Jahre.h"
#include "host/schnittstelle/FeldFormat.h"
#include "host/schnittstelle/StringUtil.h"

namespace feldstamm {

namespace {

const char* const klassenText = "KennzahlTabelle()";
const char* const findName = "findAllByJahrFeldLfdNrVordruck";

// The years the table serves, in the order of the data's directory.
constexpr std::array<daten::JahrText, daten::anzahlJahre> baueJahrTexte() {
  std::array<daten::JahrText, daten::anzahlJahre> texte{};
  for (std::size_t i = 0; i < daten::anzahlJahre; ++i) {
    texte[i] = daten::jahrTextVon(daten::jahrAn(i));
  }
  return texte;
}

constexpr std::array<daten::JahrText, daten::anzahlJahre> unterstuetzteJahre = baueJahrTexte();

using daten::textVon;

std::string_view nameVon(const t_kennzahl* satz) { return textVon(satz->name); }

// Orders records, and records against a name, by name (string_view orders
// bytes as unsigned characters, a name before the longer names it begins).
struct NamensOrdnung {
  bool operator()(const t_kennzahl* a, const t_kennzahl* b) const { return nameVon(a) < nameVon(b); }
  bool operator()(const t_kennzahl* a, std::string_view b) const { return nameVon(a) < b; }
  bool operator()(std::string_view a, const t_kennzahl* b) const { return a < nameVon(b); }
};

// A one-character field as text; the NUL character gives the empty text.
std::string zeichenText(char c) { return c == '\0' ? std::string() : std::string(1, c); }

// Counts below 0 count as 0.
std::size_t anzahlVon(std::int32_t anzahl) { return static_cast<std::size_t>(std::max<std::int32_t>(anzahl, 0)); }

std::span<const t_kennzahl*> zeigerVon(const t_kennzahl_gruppe& gruppe) {
  return {gruppe.kennzahlen, anzahlVon(gruppe.anzahl)};
}

std::span<t_kennzahl_gruppe*> gruppenVon(const t_kennzahl_jahr& jahr) { return {jahr.gruppen, anzahlVon(jahr.anzahl)}; }

// The records of the group with exactly this name.
std::span<const t_kennzahl*> trefferIn(const t_kennzahl_gruppe& gruppe, std::string_view name) {
  const std::span<const t_kennzahl*> zeiger = zeigerVon(gruppe);
  const auto [von, bis] = std::equal_range(zeiger.begin(), zeiger.end(), name, NamensOrdnung{});
  return {von, bis};
}

// A group number and an asked number compared as numbers, so that no
// negative group number can match a large asked one.
bool gleicheNummer(std::int32_t gruppenNummer, std::uint32_t gefragt) {
  return static_cast<std::int64_t>(gruppenNummer) == static_cast<std::int64_t>(gefragt);
}

constexpr std::int32_t basisNummer = 1;

[[noreturn]] void wirfNichtUnterstuetzt(const KovaString& jahrText) {
  throw std::logic_error("Jahr: " + jahrText.str() + " wird nicht unterst\xFCtzt!");
}

// The host's code of an inserted-Kennzahl character, none for an unknown one.
std::optional<kova_eingef_kennzahl_t> eingefKZCode(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  switch (text.front()) {
    case ' ':
      return KOVA_EINGEF_KZ_LEER;
    case 'P':
      return KOVA_EINGEF_KZ_P;
    case 'J':
      return KOVA_EINGEF_KZ_J;
    case 'E':
      return KOVA_EINGEF_KZ_E;
    case 'S':
      return KOVA_EINGEF_KZ_S;
    default:
      return std::nullopt;
  }
}

}  // namespace

KennzahlTabelle::KennzahlTabelle() : KennzahlTabelle(*getKennzahlDaten()) {}

KennzahlTabelle::KennzahlTabelle(t_kennzahl_daten& daten) : daten(&daten) {
  holeLogger("KennzahlTabelle");
  beginConstruct(klassenText);
  sortiereGruppen();
  endConstruct(klassenText);
}

KennzahlTabelle::~KennzahlTabelle() {
  beginDestruct(klassenText);
  endDestruct(klassenText);
}

// The lookup's binary search needs every group in name order. The check comes
// first so that data already in order is never written: the built-in arrays
// are shared by every table of the process.
void KennzahlTabelle::sortiereGruppen() {
  for (const t_kennzahl_index& eintrag : std::span(daten->jahre, anzahlVon(daten->anzahl))) {
    for (const t_kennzahl_gruppe* gruppe : gruppenVon(*eintrag.jahrDaten)) {
      const std::span<const t_kennzahl*> zeiger = zeigerVon(*gruppe);
      if (!std::is_sorted(zeiger.begin(), zeiger.end(), NamensOrdnung{})) {
        std::sort(zeiger.begin(), zeiger.end(), NamensOrdnung{});
      }
    }
  }
}

int KennzahlTabelle::getJahrIndex(const KovaString& jahrText) {
  const std::string_view text(jahrText.str());
  const auto gefunden = std::find_if(std::begin(unterstuetzteJahre), std::end(unterstuetzteJahre),
                                     [text](const daten::JahrText& jahr) { return jahr.text() == text; });
  if (gefunden == std::end(unterstuetzteJahre)) {
    wirfNichtUnterstuetzt(jahrText);
  }
  return static_cast<int>(gefunden - std::begin(unterstuetzteJahre));
}

const t_kennzahl_jahr& KennzahlTabelle::jahrDaten(int jahr) const {
  const KovaString jahrText = int2String(jahr);
  const int index = getJahrIndex(jahrText);
  // Data with fewer years than the table supports has nothing for the rest.
  if (index >= daten->anzahl) {
    wirfNichtUnterstuetzt(jahrText);
  }
  return *daten->jahre[index].jahrDaten;
}

std::vector<Kennzahl> KennzahlTabelle::findAllByJahrFeldLfdNrVordruck(const Veranlagungszeitraum& vz,
                                                                      const std::uint32_t& lfdNrVordruck,
                                                                      const KovaString& feldName) const {
  beginMethod(findName);
  std::vector<Kennzahl> result;
  const std::string_view schluessel(feldName.str());
  const t_kennzahl_jahr& jahr = jahrDaten(vz.getJahr());

  bool weiter = true;          // false once the base group rules out the asked number
  bool ersetzenOffen = false;  // the result holds only what the base group gave
  for (const t_kennzahl_gruppe* gruppe : gruppenVon(jahr)) {
    const bool eigeneGruppe = gleicheNummer(gruppe->lfdNr, lfdNrVordruck);
    if (gruppe->lfdNr != basisNummer && !eigeneGruppe) {
      continue;
    }
    for (const t_kennzahl* satz : trefferIn(*gruppe, schluessel)) {
      if (!eigeneGruppe) {
        // The base group, asked for another number: it serves that number
        // only up to the record's maxLfNr, and never the number 0.
        if (lfdNrVordruck == 0 || lfdNrVordruck > static_cast<std::uint32_t>(satz->maxLfNr)) {
          weiter = false;
          break;
        }
        ersetzenOffen = true;
      } else if (ersetzenOffen) {
        ersetzenOffen = false;
        result.clear();
      }
      result.push_back(createKennzahl(*satz, vz, lfdNrVordruck));
    }
    if (!weiter) {
      break;
    }
  }

  endMethod(findName);
  return result;
}

Kennzahl KennzahlTabelle::createKennzahl(const t_kennzahl& satz, const Veranlagungszeitraum& vz,
                                         std::uint32_t lfdNrVordruck) const {
  return Kennzahl(vz, std::string(textVon(satz.name)), lfdNrVordruck, satz.zeilenindex,
                  std::string(textVon(satz.sachbereich)), std::string(textVon(satz.untersachbereich)),
                  std::string(textVon(satz.kennzahl)), zeichenText(satz.format), satz.hatFuehrende0 == 1,
                  std::string(textVon(satz.sonderDruck)), std::string(textVon(satz.maxLaenge)),
                  toupper(KovaString(zeichenText(satz.eingefKZ))).str(), std::string(textVon(satz.maxMZI)));
}

void fillKennzahlMetaInformation(const Kennzahl& kennzahl, kova::data::KennzahlMetaInformation& info) {
  info.setFeldName(kennzahl.getFeldName());
  info.setVeranlagungszeitraum(kennzahl.getVeranlagungszeitraum());
  info.setSonderDruck(kennzahl.getSonderDruck());
  info.setSachbereich(kennzahl.getSachbereich());
  info.setUntersachbereich(kennzahl.getUntersachbereich());
  info.setKennzahl(kennzahl.getKennzahl());
  // The host takes the line index unsigned; a negative one wraps.
  info.setZeilenindex(static_cast<unsigned long>(kennzahl.getZeilenindex()));
  info.setHatFuehrende0(kennzahl.getHatFuehrende0());
  info.setLfdNrVordruck(kennzahl.getLfdNrVordruck());
  info.setMaxLaenge(kennzahl.getMaxLaenge());
  info.setMaxMZI(static_cast<unsigned int>(string2Int(kennzahl.getMaxMZI())));
  if (const std::optional<kova_eingef_kennzahl_t> code = eingefKZCode(kennzahl.getEingefKZ())) {
    info.setEingefKZ(*code);
  }
  const std::string format = kennzahl.getFormat();
  info.setFormat(FeldFormat(format.empty() ? '\0' : format.front()));
}

}  // namespace feldstamm
