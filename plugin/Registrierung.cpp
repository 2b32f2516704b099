#include "plugin/Registrierung.h"

#include "host/interface/PluginContract.h"
#include "plugin/Version.h"

namespace feldstamm {

const char* const produktVersionText = FELDSTAMM_PRODUKT_VERSION_TEXT;
const char* const fileVersionText = FELDSTAMM_FILE_VERSION_TEXT;

std::list<Veranlagungszeitraum> ohneDirekteWiederholungen(std::list<Veranlagungszeitraum> zeitraeume) {
  zeitraeume.unique();  // compares each with the one before it, using operator==
  return zeitraeume;
}

KovaUaVzServiceErweiterung::UnterfallartMap registrierungsMap(const FormularTabelle& tabelle) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  for (const Unterfallart& unterfallArt : tabelle.getUnterfallArten()) {
    map.emplace(unterfallArt, ohneDirekteWiederholungen(tabelle.getSupportedVeranlagungszeitraeume(unterfallArt)));
  }
  return map;
}

void registriere(KovaPluginV1& plugin) {
  plugin.setProduktVersion(produktVersionText);
  plugin.setFileVersion(fileVersionText);
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  // A table of its own, only for this call; the service builds its own.
  const FormularTabelle tabelle;
  map = registrierungsMap(tabelle);
  KovaFeldInfoDatenServiceErweiterung erweiterung(map);
  erweiterung.setServiceFactoryName(kovaServiceFactoryName);
  plugin.addErweiterung(erweiterung);
  // The extension, the table and the map go in this order on the way out.
}

}  // namespace feldstamm
