// A program of another project that loads the feldstamm plug-in as the host
// does, through nothing but the host's headers and libraries, and asks it for
// the metadata of field 09 of USt1A 2010. Prints the Kennzahl and its format.
#include <dlfcn.h>

#include <cstdio>
#include <list>

#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PLUGIN\n", argv[0]);
    return 2;
  }
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const auto initialisiere = reinterpret_cast<kova_plugin_initialize_fn>(dlsym(plugin, kovaPluginInitializeName));
  KovaPluginV1 wirt("feldstamm");
  if (initialisiere == nullptr || !initialisiere(&wirt) || wirt.getErweiterungen().empty()) {
    std::fprintf(stderr, "no registration\n");
    return 2;
  }
  const auto* erweiterung = dynamic_cast<const KovaServiceErweiterung*>(wirt.getErweiterungen().front().get());
  const auto fabrik =
      erweiterung == nullptr
          ? nullptr
          : reinterpret_cast<kova_service_factory_fn>(dlsym(plugin, erweiterung->getServiceFactoryName().c_str()));
  if (fabrik == nullptr) {
    std::fprintf(stderr, "no service factory\n");
    return 2;
  }
  kova::data::KennzahlMetaInformation info;
  if (!fabrik()->getKennzahlMetaInformation(Unterfallart(58), Veranlagungszeitraum(2010, "YYYY"),
                                            FeldSchluessel("09", 0, 0), info)) {
    std::fprintf(stderr, "no answer\n");
    return 1;
  }
  std::printf("%s %c\n", info.getKennzahl().c_str(), info.getFormat().getCode());
  return 0;
}
