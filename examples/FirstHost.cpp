// A first host of the feldstamm plug-in: it loads the plug-in the trusted
// way, registers it, asks each operation of its field-info service one
// question and prints the answers, the plug-in's Windows-1252 texts as UTF-8.
// docs/writing-a-host.md walks through it.
//
//   first_host [PLUGIN]    without PLUGIN, the plug-in it was built against
//                          (when its build names one: examples/CMakeLists.txt)
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/interface/KovaErweiterung.h"
#include "host/loader/LoadedPlugin.h"
#include "host/loader/Windows1252.h"

namespace {

// The plug-in's text (Windows-1252) for a UTF-8 terminal.
std::string utf8(const KovaString& text) { return feldstamm::loader::cp1252ToUtf8(text.str()); }

// The year after the last period that the registration names for the
// sub-case type: a year the data does not hold, whichever years it has.
std::int32_t yearAfterTheRegistered(const feldstamm::loader::RegistrationResult& registration,
                                    const Unterfallart& unterfallart) {
  std::int32_t last = 0;
  for (const auto& erweiterung : registration.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      if (const auto* zeitraeume = uaVz->getVeranlagungszeitraeumeFuerUnterfallArt(unterfallart)) {
        for (const Veranlagungszeitraum& zeitraum : *zeitraeume) {
          last = zeitraum.getJahr() > last ? zeitraum.getJahr() : last;
        }
      }
    }
  }
  return last + 1;
}

}  // namespace

#if __has_include("first_host_plugin.h")
#  include "first_host_plugin.h"  // written by CMakeLists.txt: the plug-in it is built against
#else
#  define FELDSTAMM_PLUGIN_PATH nullptr  // built without CMake: PLUGIN must be given
#endif

int main(int argc, char** argv) {
  const char* pfad = argc == 2 ? argv[1] : FELDSTAMM_PLUGIN_PATH;
  if (argc > 2 || pfad == nullptr) {
    std::fprintf(stderr, "usage: first_host PLUGIN\n");
    return 2;
  }
  try {
    // Open the file once, check it, load exactly that file, register it.
    const feldstamm::loader::LoadedPlugin plugin(pfad);
    // The service from the factory that the registration names.
    const kova::service::FeldInfoDatenService& service = plugin.getService();
    const Unterfallart ust1a(58);
    const Veranlagungszeitraum jahr2010(2010, "YYYY");

    for (const kova::common::Formular& formular : service.getFormulare(ust1a, jahr2010)) {
      std::printf("getFormulare: %s %lu\n", utf8(formular.getName()).c_str(), formular.getSortId());
    }
    kova::common::Formular formular;
    if (service.getFormularFuerFeld(ust1a, jahr2010, "21", formular)) {
      std::printf("getFormularFuerFeld 21: %s\n", utf8(formular.getName()).c_str());
    }
    std::printf("hatFormularFuerFeld 38: %s\n", service.hatFormularFuerFeld(ust1a, jahr2010, "38") ? "yes" : "no");
    FeldFormat format(' ');
    if (service.getFeldFormat(ust1a, jahr2010, "09", format)) {
      std::printf("getFeldFormat 09: %c\n", format.getCode());
    }
    kova::data::KennzahlMetaInformation info;
    if (service.getKennzahlMetaInformation(ust1a, jahr2010, FeldSchluessel("09", 0, 0), info)) {
      std::printf("getKennzahlMetaInformation 09: Kennzahl %s, maxLaenge %d\n", utf8(info.getKennzahl()).c_str(),
                  info.getMaxLaenge());
    }
    // A year that the data lacks: the standard logic error, in Windows-1252.
    const std::int32_t ohneDaten = yearAfterTheRegistered(plugin.getRegistration(), ust1a);
    try {
      service.getKennzahlMetaInformation(ust1a, Veranlagungszeitraum(ohneDaten, "YYYY"), FeldSchluessel("09", 0, 0),
                                         info);
    } catch (const std::logic_error& fehler) {
      std::printf("getKennzahlMetaInformation 09 in %d: %s\n", static_cast<int>(ohneDaten),
                  utf8(fehler.what()).c_str());
    }
  } catch (const feldstamm::loader::LoadError& fehler) {
    std::fprintf(stderr, "first_host: %s\n", fehler.what());
    return 2;
  }
  return 0;
}
