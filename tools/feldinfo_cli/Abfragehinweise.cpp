#include "tools/feldinfo_cli/Abfragehinweise.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "host/schnittstelle/KovaErweiterung.h"
#include "host/schnittstelle/Unterfallart.h"
#include "host/schnittstelle/Veranlagungszeitraum.h"
#include "tools/feldinfo_cli/Abfragen.h"
#include "tools/feldinfo_cli/Feldkennungen.h"
#include "tools/kommandozeile/Hinweise.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

using UnterfallartMap = KovaUaVzServiceErweiterung::UnterfallartMap;

// The registration map of the first extension that has one.
const UnterfallartMap* registrierteZeitraeume(const Registrierungsergebnis& registrierung) {
  for (const auto& erweiterung : registrierung.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      return &uaVz->getVeranlagungszeitraumUnterfallartMap();
    }
  }
  return nullptr;
}

// Whether the plug-in finds the field for the command; false where it throws.
bool findet(const kova::service::FeldInfoDatenService& service, Befehl befehl, const Abfrage& abfrage,
            const std::string& feld) {
  std::string cp1252;
  try {
    cp1252 = utf8ZuCp1252(feld);
  } catch (const Konvertierungsfehler&) {
    return false;
  }
  const std::vector<FeldAngabe> felder{{feld, cp1252}};
  switch (befehl) {
    case Befehl::formular: return frageFormular(service, abfrage, felder).front().wert.has_value();
    case Befehl::format: return frageFormat(service, abfrage, felder).front().wert.has_value();
    case Befehl::meta: return frageMeta(service, abfrage, felder).front().wert.has_value();
    case Befehl::registrierung:
    case Befehl::formulare:
    case Befehl::abzug:
    case Befehl::vergleich:
    case Befehl::version: break;
  }
  return false;
}

// The field id that `feld` may have meant and the plug-in finds for this
// query: the same id with a leading zero or in upper case, or the id of the
// field list this program was built with that is one edit away. The latter
// only for a name longer than a Kennzahl's two digits, each of which is one
// edit away from a dozen others, and not for an id of the list, which is a
// field of other years or forms rather than a typing mistake.
std::optional<std::string> gefundenerVorschlag(const kova::service::FeldInfoDatenService& service, Befehl befehl,
                                               const Abfrage& abfrage, const std::string& feld) {
  const std::span<const std::string_view> kennungen = feldkennungenDerDaten();
  std::vector<std::string> bekannte;
  if (feld.size() > 2 && std::find(kennungen.begin(), kennungen.end(), feld) == kennungen.end()) {
    bekannte.assign(kennungen.begin(), kennungen.end());
  }
  return gemeintesFeld(feld, bekannte,
                       [&](const std::string& vorschlag) { return findet(service, befehl, abfrage, vorschlag); });
}

}  // namespace

std::vector<std::string> abfrageHinweise(const Registrierungsergebnis& registrierung,
                                         const kova::service::FeldInfoDatenService& service, Befehl befehl,
                                         const Abfrage& abfrage, const std::vector<std::string>& nichtGefunden) {
  std::vector<std::string> hinweise;
  const UnterfallartMap* map = registrierteZeitraeume(registrierung);
  if (map == nullptr) {
    return hinweise;
  }
  const auto registriert = map->find(Unterfallart(abfrage.unterfallart.c_str()));
  if (registriert == map->end()) {
    std::vector<std::string> bekannte;
    for (const auto& eintrag : *map) {
      bekannte.push_back(cp1252ZuUtf8(eintrag.first.getText().str()));
    }
    hinweise.push_back(unterfallartNichtUnterstuetzt(abfrage.unterfallartUtf8, bekannte));
    return hinweise;
  }
  std::vector<int> jahre;
  for (const Veranlagungszeitraum& zeitraum : registriert->second) {
    jahre.push_back(zeitraum.getJahr());
  }
  if (std::find(jahre.begin(), jahre.end(), abfrage.jahr) == jahre.end()) {
    hinweise.push_back(jahrNichtUnterstuetzt("JAHR", abfrage.jahr, jahre, abfrage.unterfallartUtf8));
    return hinweise;
  }
  for (const std::string& feld : nichtGefunden) {
    if (std::optional<std::string> vorschlag = gefundenerVorschlag(service, befehl, abfrage, feld)) {
      hinweise.push_back("field '" + feld + "' not found; " + meintenSie(*vorschlag));
    }
  }
  return hinweise;
}

}  // namespace feldstamm::cli
