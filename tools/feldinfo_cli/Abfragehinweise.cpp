#include "tools/feldinfo_cli/Abfragehinweise.h"

#include <algorithm>
#include <string_view>

#include "host/schnittstelle/KovaErweiterung.h"
#include "host/werte/Unterfallart.h"
#include "host/werte/Veranlagungszeitraum.h"
#include "tools/feldinfo_cli/Abfragen.h"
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
    for (const std::string& vorschlag : feldVorschlaege(feld)) {
      if (findet(service, befehl, abfrage, vorschlag)) {
        hinweise.push_back("field '" + feld + "' not found; " + meintenSie(vorschlag));
        break;
      }
    }
  }
  return hinweise;
}

}  // namespace feldstamm::cli
