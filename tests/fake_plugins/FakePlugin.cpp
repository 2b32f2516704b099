// A stand-in plug-in for the failure paths of loading one (host/loader and
// feldinfo). It is built once per kind of failure; FAKE_PLUGIN_KIND picks the
// kind.
#include <list>
#include <stdexcept>

#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/interface/kova_export.h"

namespace {

enum class Kind {
  registrationThrows = 1,  // kova_plugin_initialize throws
  withoutErweiterung = 2,  // registers versions and no extension
  factoryMissing = 3,      // names a factory that it does not export
  factoryThrows = 4,       // names an exported factory that throws
  symbolMissing = 5,       // needs a function that no library defines (ELF only)
  factoryNull = 6,         // names an exported factory that returns null
};

constexpr Kind kind = static_cast<Kind>(FAKE_PLUGIN_KIND);

void registriere(KovaPluginV1& plugin) {
  if (kind == Kind::registrationThrows) {
    throw std::runtime_error("Registrierung f\xFCr den Test abgelehnt");
  }
  plugin.setProduktVersion("1, 2, 3, 4");
  plugin.setFileVersion("5, 6, 7, 8");
  if (kind == Kind::withoutErweiterung) {
    return;
  }
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  map[Unterfallart(58)] = {Veranlagungszeitraum(2010, "YYYY")};
  KovaFeldInfoDatenServiceErweiterung erweiterung(map);
  erweiterung.setServiceFactoryName(kind == Kind::factoryMissing ? "gibt_es_nicht" : "fake_factory");
  plugin.addErweiterung(erweiterung);
}

}  // namespace

#if FAKE_PLUGIN_KIND == 5
// Defined nowhere: the loader, binding every symbol at once, refuses the file.
extern "C" void fake_plugin_nirgends_definiert();
#endif

extern "C" KOVA_EXPORT void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types) {
#if FAKE_PLUGIN_KIND == 5
  fake_plugin_nirgends_definiert();
#endif
  types->push_back(KOVA_PLUGIN_TYP_STAMMDATEN);
}

extern "C" KOVA_EXPORT bool kova_plugin_initialize(KovaPlugin* plugin) {
  registriere(*static_cast<KovaPluginV1*>(plugin));
  return true;
}

extern "C" KOVA_EXPORT kova::service::FeldInfoDatenService* fake_factory() {
  if (kind == Kind::factoryNull) {
    return nullptr;
  }
  throw std::logic_error(
      "Dienst nicht verf\xFC"
      "gbar");
}
