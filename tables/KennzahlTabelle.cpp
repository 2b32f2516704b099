#include "tables/KennzahlTabelle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Bauhelfer.h"
#include "data/Jahre.h"
#include "host/interface/FeldFormat.h"
#include "host/interface/StringUtil.h"

namespace feldstamm {

namespace {

const char* const klassenText = "KennzahlTabelle()";
const char* const findName = "findAllByJahrFeldLfdNrVordruck";
const char* const maxLfNrName = "findMaxLfNrByJahrFeld";

// The years the table serves, in the order of the data's directory.
constexpr std::array<daten::JahrText, daten::anzahlJahre> baueJahrTexte() {
  std::array<daten::JahrText, daten::anzahlJahre> texte{};
  for (std::size_t i = 0; i < daten::anzahlJahre; ++i) {
    texte[i] = daten::jahrTextVon(daten::jahrAn(i));
  }
  return texte;
}

constexpr std::array<daten::JahrText, daten::anzahlJahre> unterstuetzteJahre = baueJahrTexte();

// Every supported year text has four digits, so a text is compared with each
// only when it has four characters too, and then as four bytes at once.
constexpr std::size_t jahresBreite = 4;
constexpr bool alleJahreVierstellig() {
  return std::all_of(unterstuetzteJahre.begin(), unterstuetzteJahre.end(),
                     [](const daten::JahrText& jahr) { return jahr.text().size() == jahresBreite; });
}
static_assert(alleJahreVierstellig());

using daten::textVon;

using NamensFeld = decltype(t_kennzahl::name);
constexpr std::size_t namensBreite = sizeof(NamensFeld);

// Orders records by name, byte by byte as unsigned characters up to the
// terminating NUL, within the fixed width of the field.
struct NamensOrdnung {
  bool operator()(const t_kennzahl* a, const t_kennzahl* b) const {
    return std::strncmp(a->name, b->name, namensBreite) < 0;
  }
};

// Whether the records ascend when their whole name fields are compared.
// Two fields compare like their texts unless the texts are equal and only
// the bytes after the NUL differ; so records ascending this way are in name
// order, and the check, which needs no NUL, spares the full one for data in
// order, as the built-in data is.
bool inFeldOrdnung(std::span<const t_kennzahl*> zeiger) {
  return std::adjacent_find(zeiger.begin(), zeiger.end(), [](const t_kennzahl* a, const t_kennzahl* b) {
           return std::memcmp(b->name, a->name, namensBreite) < 0;
         }) == zeiger.end();
}

// A name to search for, compared with a record's whole name field at once:
// the name and its terminating NUL against as many bytes of the field. A
// name can match only if that fits the field and the name holds no NUL
// itself; for any other the search is not made.
class Suchname {
 public:
  explicit Suchname(const KovaString& name) : Suchname(name.str()) {}

  bool kannPassen() const { return laenge <= namensBreite && std::memchr(text, '\0', laenge - 1) == nullptr; }

  // The field's bytes after its NUL differ from the name's only where the
  // name is longer, and there the field's NUL decides first.
  friend bool operator<(const t_kennzahl* satz, const Suchname& name) { return name.vergleiche(satz) > 0; }
  friend bool operator<(const Suchname& name, const t_kennzahl* satz) { return name.vergleiche(satz) < 0; }

 private:
  explicit Suchname(const std::string& name) : text(name.c_str()), laenge(name.size() + 1) {}

  // memcmp's order, in line: names are a few bytes long, shorter than a
  // call of the library's memcmp is worth.
  int vergleiche(const t_kennzahl* satz) const {
    for (std::size_t i = 0; i < laenge; ++i) {
      const auto a = static_cast<unsigned char>(text[i]);
      const auto b = static_cast<unsigned char>(satz->name[i]);
      if (a != b) {
        return a < b ? -1 : 1;
      }
    }
    return 0;
  }

  const char* text;
  std::size_t laenge;
};

// A one-character field as text; the NUL character gives the empty text.
std::string_view zeichenText(const char& c) { return std::string_view(&c, c == '\0' ? 0 : 1); }

// Counts below 0 count as 0.
std::size_t anzahlVon(std::int32_t anzahl) { return static_cast<std::size_t>(std::max<std::int32_t>(anzahl, 0)); }

std::span<const t_kennzahl*> zeigerVon(const t_kennzahl_gruppe& gruppe) {
  return {gruppe.kennzahlen, anzahlVon(gruppe.anzahl)};
}

std::span<t_kennzahl_gruppe*> gruppenVon(const t_kennzahl_jahr& jahr) { return {jahr.gruppen, anzahlVon(jahr.anzahl)}; }

// The records of the group with exactly this name.
std::span<const t_kennzahl*> trefferIn(const t_kennzahl_gruppe& gruppe, const Suchname& name) {
  const std::span<const t_kennzahl*> zeiger = zeigerVon(gruppe);
  const auto [von, bis] = std::equal_range(zeiger.begin(), zeiger.end(), name, std::less<>{});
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
std::optional<kova_eingef_kennzahl_t> eingefKZCode(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  switch (text.front()) {
    case ' ': return KOVA_EINGEF_KZ_LEER;
    case 'P': return KOVA_EINGEF_KZ_P;
    case 'J': return KOVA_EINGEF_KZ_J;
    case 'E': return KOVA_EINGEF_KZ_E;
    case 'S': return KOVA_EINGEF_KZ_S;
    default: return std::nullopt;
  }
}

// The constructor's arguments for a record, handed to `baue`: the lookup
// builds its Kennzahl in place in the result with them, createKennzahl
// returns one. The texts are views into the record, so that each member is
// built once, from the record itself.
template <typename Bauen>
decltype(auto) mitWertenVon(const t_kennzahl& satz, const Veranlagungszeitraum& vz, std::uint32_t lfdNrVordruck,
                            Bauen&& baue) {
  const std::string_view eingef = zeichenText(satz.eingefKZ);
  const KovaString eingefKZ = toupper(KovaString(eingef.data(), eingef.size()));
  return baue(vz, textVon(satz.name), lfdNrVordruck, satz.zeilenindex, textVon(satz.sachbereich),
              textVon(satz.untersachbereich), textVon(satz.kennzahl), zeichenText(satz.format), satz.hatFuehrende0 == 1,
              textVon(satz.sonderDruck), textVon(satz.maxLaenge), std::string_view(eingefKZ.str()),
              textVon(satz.maxMZI));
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
      if (!inFeldOrdnung(zeiger) && !std::is_sorted(zeiger.begin(), zeiger.end(), NamensOrdnung{})) {
        std::sort(zeiger.begin(), zeiger.end(), NamensOrdnung{});
      }
    }
  }
}

int KennzahlTabelle::getJahrIndex(const KovaString& jahrText) {
  const std::string& text = jahrText.str();
  if (text.size() == jahresBreite) {
    for (std::size_t i = 0; i < unterstuetzteJahre.size(); ++i) {
      if (std::memcmp(text.data(), unterstuetzteJahre[i].text().data(), jahresBreite) == 0) {
        return static_cast<int>(i);
      }
    }
  }
  wirfNichtUnterstuetzt(jahrText);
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
  const Suchname schluessel(feldName);
  const t_kennzahl_jahr& jahr = jahrDaten(vz.getJahr());

  bool weiter = schluessel.kannPassen();  // false once the base group rules out the asked number
  bool ersetzenOffen = false;             // the result holds only what the base group gave
  for (const t_kennzahl_gruppe* gruppe : gruppenVon(jahr)) {
    if (!weiter) {
      break;
    }
    const bool eigeneGruppe = gleicheNummer(gruppe->lfdNr, lfdNrVordruck);
    if (gruppe->lfdNr != basisNummer && !eigeneGruppe) {
      continue;
    }
    const std::span<const t_kennzahl*> treffer = trefferIn(*gruppe, schluessel);
    bool platzGeschaffen = false;
    for (const t_kennzahl* satz : treffer) {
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
      if (!platzGeschaffen) {
        // Room for the group's records at once, when the first of them is
        // taken (a record that rules out the asked number needs none): one
        // allocation, and each record built straight into its place.
        result.reserve(result.size() + treffer.size());
        platzGeschaffen = true;
      }
      mitWertenVon(*satz, vz, lfdNrVordruck, [&result](const auto&... werte) { result.emplace_back(werte...); });
    }
  }

  endMethod(findName);
  return result;
}

std::int32_t KennzahlTabelle::findMaxLfNrByJahrFeld(const Veranlagungszeitraum& vz, const KovaString& feldName) const {
  beginMethod(maxLfNrName);
  const Suchname schluessel(feldName);
  const t_kennzahl_jahr& jahr = jahrDaten(vz.getJahr());
  std::int32_t result = 0;
  if (schluessel.kannPassen()) {
    for (const t_kennzahl_gruppe* gruppe : gruppenVon(jahr)) {
      if (gruppe->lfdNr != basisNummer) {
        continue;
      }
      const std::span<const t_kennzahl*> treffer = trefferIn(*gruppe, schluessel);
      if (!treffer.empty()) {
        result = treffer.front()->maxLfNr;
        break;
      }
    }
  }
  endMethod(maxLfNrName);
  return result;
}

Kennzahl KennzahlTabelle::createKennzahl(const t_kennzahl& satz, const Veranlagungszeitraum& vz,
                                         std::uint32_t lfdNrVordruck) const {
  return mitWertenVon(satz, vz, lfdNrVordruck, [](const auto&... werte) { return Kennzahl(werte...); });
}

void fillKennzahlMetaInformation(const Kennzahl& kennzahl, kova::data::KennzahlMetaInformation& info) {
  // Every value is ready before the first setter, so that nothing but the
  // setters themselves runs once the record has begun to change. The texts
  // are host strings already and go to the setters as they are.
  const int maxLaenge = kennzahl.getMaxLaenge();
  const auto maxMZI = static_cast<unsigned int>(string2Int(kennzahl.maxMZI));
  const std::optional<kova_eingef_kennzahl_t> code = eingefKZCode(kennzahl.eingefKZ);
  const FeldFormat format(kennzahl.format.empty() ? '\0' : kennzahl.format.front());
  info.setFeldName(kennzahl.feldName);
  info.setVeranlagungszeitraum(kennzahl.veranlagungszeitraum);
  info.setSonderDruck(kennzahl.sonderDruck);
  info.setSachbereich(kennzahl.sachbereich);
  info.setUntersachbereich(kennzahl.untersachbereich);
  info.setKennzahl(kennzahl.kennzahl);
  // The host takes the line index unsigned; a negative one wraps.
  info.setZeilenindex(static_cast<unsigned long>(kennzahl.zeilenindex));
  info.setHatFuehrende0(kennzahl.hatFuehrende0);
  info.setLfdNrVordruck(kennzahl.lfdNrVordruck);
  info.setMaxLaenge(maxLaenge);
  info.setMaxMZI(maxMZI);
  if (code) {
    info.setEingefKZ(*code);
  }
  info.setFormat(format);
}

}  // namespace feldstamm
