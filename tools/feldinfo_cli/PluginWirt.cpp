#include "tools/feldinfo_cli/PluginWirt.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

#if defined(_WIN32)
#  include <windows.h>
#endif

#include "host/schnittstelle/KovaErweiterung.h"
#include "host/schnittstelle/KovaPluginVertrag.h"
#include "tools/feldinfo_cli/PluginDatei.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

// The name under which the host creates the plug-in object of this plug-in.
constexpr const char* pluginName = "feldstamm";

#if defined(_WIN32)
// The UTF-8 path of the command line in the code page of the narrow API that
// the loader uses. A relative path is made absolute: LoadLibraryA may search
// the DLL search path for a relative name, with a folder or without. A path
// from a root or with a drive is left as given.
std::string alsDateipfad(const std::string& pfad) {
  std::wstring breit(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, pfad.data(), static_cast<int>(pfad.size()), nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, pfad.data(), static_cast<int>(pfad.size()), breit.data(),
                      static_cast<int>(breit.size()));
  std::string schmal(static_cast<std::size_t>(WideCharToMultiByte(
                         CP_ACP, 0, breit.data(), static_cast<int>(breit.size()), nullptr, 0, nullptr, nullptr)),
                     '\0');
  WideCharToMultiByte(CP_ACP, 0, breit.data(), static_cast<int>(breit.size()), schmal.data(),
                      static_cast<int>(schmal.size()), nullptr, nullptr);
  const bool vonDerWurzel = !schmal.empty() && (schmal.front() == '\\' || schmal.front() == '/');
  const bool mitLaufwerk = schmal.size() >= 2 && schmal[1] == ':';
  if (vonDerWurzel || mitLaufwerk) {
    return schmal;
  }
  const DWORD laenge = GetFullPathNameA(schmal.c_str(), 0, nullptr, nullptr);
  if (laenge == 0) {
    return schmal;
  }
  std::string voll(laenge, '\0');
  voll.resize(GetFullPathNameA(schmal.c_str(), laenge, voll.data(), nullptr));
  return voll;
}
#else
// dlopen searches the library path for a name without a slash; a file name
// given by the user means the file in the current folder.
std::string alsDateipfad(const std::string& pfad) { return pfad.find('/') == std::string::npos ? "./" + pfad : pfad; }
#endif

std::unique_ptr<DynamischeBibliothek> ladeBibliothek(const std::string& angegeben, Rechtepruefung rechte) {
  const std::string pfad = alsDateipfad(angegeben);
  auto geoeffnet = oeffnePluginDatei(pfad, rechte);
  if (const auto* fehler = std::get_if<std::string>(&geoeffnet)) {
    throw Ladefehler("cannot load the plug-in: " + pfad + ": " + *fehler);
  }
  const std::string& ladePfad = std::get<GepruefteDatei>(geoeffnet).getLadePfad();
  try {
    return std::make_unique<DynamischeBibliothek>(ladePfad);
  } catch (const std::runtime_error& fehler) {
    // The loader names the file by the path it was given.
    std::string text = fehler.what();
    if (ladePfad != pfad) {
      for (auto stelle = text.find(ladePfad); stelle != std::string::npos;
           stelle = text.find(ladePfad, stelle + pfad.size())) {
        text.replace(stelle, ladePfad.size(), pfad);
      }
    }
    throw Ladefehler("cannot load the plug-in: " + text);
  }
}

template <typename Funktion>
Funktion holeEinstieg(const DynamischeBibliothek& bibliothek, const std::string& pfad, const char* name) {
  const auto funktion = bibliothek.funktion<Funktion>(name);
  if (funktion == nullptr) {
    throw Ladefehler("the plug-in " + pfad + " has no entry point " + name);
  }
  return funktion;
}

// Runs a call into the plug-in whose failure makes the plug-in unusable.
template <typename Aufruf>
void rufePluginAuf(const char* was, Aufruf aufruf) {
  try {
    aufruf();
  } catch (const Ladefehler&) {
    throw;
  } catch (const std::exception& fehler) {
    throw Ladefehler(std::string(was) + " failed: " + cp1252ZuUtf8(fehler.what()));
  } catch (...) {
    throw Ladefehler(std::string(was) + " failed with an unknown exception");
  }
}

}  // namespace

PluginWirt::PluginWirt(const std::string& pfad, Rechtepruefung rechte)
    : bibliothek(ladeBibliothek(pfad, rechte)), plugin(pluginName), pfad(alsDateipfad(pfad)) {
  const auto getTypes = holeEinstieg<kova_plugin_get_types_fn>(*bibliothek, this->pfad, kovaPluginGetTypesName);
  const auto initialize = holeEinstieg<kova_plugin_initialize_fn>(*bibliothek, this->pfad, kovaPluginInitializeName);
  rufePluginAuf(kovaPluginGetTypesName, [&] { getTypes(&typen); });
  rufePluginAuf(kovaPluginInitializeName, [&] {
    if (!initialize(&plugin)) {
      throw Ladefehler(std::string(kovaPluginInitializeName) + " returned false");
    }
  });
}

PluginWirt::~PluginWirt() = default;

Registrierungsergebnis PluginWirt::getRegistrierung() const {
  return {typen, plugin.getProduktVersion(), plugin.getFileVersion(), plugin.getErweiterungen()};
}

const kova::service::FeldInfoDatenService& PluginWirt::holeService() const {
  const KovaServiceErweiterung* dienst = nullptr;
  for (const auto& erweiterung : plugin.getErweiterungen()) {
    dienst = dynamic_cast<const KovaServiceErweiterung*>(erweiterung.get());
    if (dienst != nullptr) {
      break;
    }
  }
  if (dienst == nullptr) {
    throw Ladefehler("the plug-in registered no service extension");
  }
  const KovaString name = dienst->getServiceFactoryName();
  const auto fabrik = bibliothek->funktion<kova_service_factory_fn>(name.c_str());
  if (fabrik == nullptr) {
    throw Ladefehler("the plug-in " + pfad + " has no service factory " + cp1252ZuUtf8(name.str()));
  }
  const kova::service::FeldInfoDatenService* service = nullptr;
  rufePluginAuf("the service factory", [&] { service = fabrik(); });
  if (service == nullptr) {
    throw Ladefehler("the service factory " + cp1252ZuUtf8(name.str()) + " returned null");
  }
  return *service;
}

std::string PluginWirt::standardPfad() {
  // In the build tree, and in a Windows installation, the plug-in lies beside
  // the program; an installed tree keeps it in a folder of its own, found
  // relative to the program so that the tree works under any prefix.
  constexpr const char* installierterOrdner = FELDINFO_INSTALLIERTER_PLUGIN_ORDNER;
  const std::optional<std::string> ordner = DynamischeBibliothek::programmVerzeichnis();
  if (!ordner) {
    throw Ladefehler("cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)");
  }
  const std::string& programmOrdner = *ordner;
  const std::string datei = DynamischeBibliothek::pluginDateiname(pluginName);
  const std::filesystem::path daneben = programmOrdner + datei;
  std::error_code fehler;
  if (std::filesystem::exists(daneben, fehler)) {
    return daneben.string();
  }
  return programmOrdner + installierterOrdner + "/" + datei;
}

}  // namespace feldstamm::cli
