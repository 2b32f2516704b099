// The plug-in carries and exports the inline members of the host's whole
// family of plug-in classes, Bedingung included, though it uses few of them.
#include "host/interface/Abhaengigkeit.h"
#include "host/interface/Bedingung.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "plugin/Registrierung.h"

namespace {
constexpr kova_plugin_typ_t pluginTyp{1};
}

extern "C" FELDSTAMM_API void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types) {
  types->push_back(pluginTyp);
}

// The host passes its KovaPluginV1 through the base class.
extern "C" FELDSTAMM_API bool kova_plugin_initialize(KovaPlugin* plugin) {
  feldstamm::registriere(*static_cast<KovaPluginV1*>(plugin));
  return true;
}
