// A stand-in plug-in for the host program's failure paths. It is built once
// per kind of failure; FELDINFO_FAKE_ART picks the kind.
#include <list>
#include <stdexcept>

#include "host/schnittstelle/FeldInfoDatenService.h"
#include "host/schnittstelle/KovaErweiterung.h"
#include "host/schnittstelle/KovaPlugin.h"
#include "host/schnittstelle/KovaPluginTypen.h"
#include "host/schnittstelle/kova_export.h"

namespace {

enum class Art {
  registrierungWirft = 1,  // kova_plugin_initialize throws
  ohneErweiterung = 2,     // registers versions and no extension
  fabrikFehlt = 3,         // names a factory that it does not export
  fabrikWirft = 4,         // names an exported factory that throws
  symbolFehlt = 5,         // needs a function that no library defines (ELF only)
};

constexpr Art art = static_cast<Art>(FELDINFO_FAKE_ART);

void registriere(KovaPluginV1& plugin) {
  if (art == Art::registrierungWirft) {
    throw std::runtime_error("Registrierung f\xFCr den Test abgelehnt");
  }
  plugin.setProduktVersion("1, 2, 3, 4");
  plugin.setFileVersion("5, 6, 7, 8");
  if (art == Art::ohneErweiterung) {
    return;
  }
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  map[Unterfallart(58)] = {Veranlagungszeitraum(2010, "YYYY")};
  KovaFeldInfoDatenServiceErweiterung erweiterung(map);
  erweiterung.setServiceFactoryName(art == Art::fabrikFehlt ? "gibt_es_nicht" : "fake_fabrik");
  plugin.addErweiterung(erweiterung);
}

}  // namespace

#if FELDINFO_FAKE_ART == 5
// Defined nowhere: the loader, binding every symbol at once, refuses the file.
extern "C" void feldinfo_fake_nirgends_definiert();
#endif

extern "C" KOVA_EXPORT void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types) {
#if FELDINFO_FAKE_ART == 5
  feldinfo_fake_nirgends_definiert();
#endif
  types->push_back(KOVA_PLUGIN_TYP_STAMMDATEN);
}

extern "C" KOVA_EXPORT bool kova_plugin_initialize(KovaPlugin* plugin) {
  registriere(*static_cast<KovaPluginV1*>(plugin));
  return true;
}

extern "C" KOVA_EXPORT kova::service::FeldInfoDatenService* fake_fabrik() {
  throw std::logic_error(
      "Dienst nicht verf\xFC"
      "gbar");
}
