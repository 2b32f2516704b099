#include "tools/feldinfo_cli/PluginHost.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

#if defined(_WIN32)
#  include <windows.h>
#endif

#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "host/loader/PluginFile.h"
#include "tools/cli/Charset.h"

namespace feldstamm::feldinfo_cli {

using cli::cp1252ToUtf8;
using loader::CheckedFile;
using loader::openPluginFile;
namespace {

// The name under which the host creates the plug-in object of this plug-in.
constexpr const char* pluginName = "feldstamm";

#if defined(_WIN32)
// The UTF-8 path of the command line in the code page of the narrow API that
// the loader uses. A relative path is made absolute: LoadLibraryA may search
// the DLL search path for a relative name, with a folder or without. A path
// from a root or with a drive is left as given.
std::string asFilePath(const std::string& pfad) {
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, pfad.data(), static_cast<int>(pfad.size()), nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, pfad.data(), static_cast<int>(pfad.size()), wide.data(),
                      static_cast<int>(wide.size()));
  std::string schmal(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), schmal.data(),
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
std::string asFilePath(const std::string& pfad) { return pfad.find('/') == std::string::npos ? "./" + pfad : pfad; }
#endif

std::unique_ptr<DynamicLibrary> loadLibrary(const std::string& angegeben, PermissionCheck rechte) {
  const std::string pfad = asFilePath(angegeben);
  auto geoeffnet = openPluginFile(pfad, rechte);
  if (const auto* fehler = std::get_if<std::string>(&geoeffnet)) {
    throw LoadError("cannot load the plug-in: " + pfad + ": " + *fehler);
  }
  const std::string& loadPath = std::get<CheckedFile>(geoeffnet).getLoadPath();
  try {
    return std::make_unique<DynamicLibrary>(loadPath);
  } catch (const std::runtime_error& fehler) {
    // The loader names the file by the path it was given.
    std::string text = fehler.what();
    if (loadPath != pfad) {
      for (auto stelle = text.find(loadPath); stelle != std::string::npos;
           stelle = text.find(loadPath, stelle + pfad.size())) {
        text.replace(stelle, loadPath.size(), pfad);
      }
    }
    throw LoadError("cannot load the plug-in: " + text);
  }
}

template <typename Funktion>
Funktion getEntryPoint(const DynamicLibrary& library, const std::string& pfad, const char* name) {
  const auto funktion = library.function<Funktion>(name);
  if (funktion == nullptr) {
    throw LoadError("the plug-in " + pfad + " has no entry point " + name);
  }
  return funktion;
}

// Runs a call into the plug-in whose failure makes the plug-in unusable.
template <typename Invocation>
void callPlugin(const char* was, Invocation aufruf) {
  try {
    aufruf();
  } catch (const LoadError&) {
    throw;
  } catch (const std::exception& fehler) {
    throw LoadError(std::string(was) + " failed: " + cp1252ToUtf8(fehler.what()));
  } catch (...) {
    throw LoadError(std::string(was) + " failed with an unknown exception");
  }
}

}  // namespace

PluginHost::PluginHost(const std::string& pfad, PermissionCheck rechte)
    : library(loadLibrary(pfad, rechte)), plugin(pluginName), pfad(asFilePath(pfad)) {
  const auto getTypes = getEntryPoint<kova_plugin_get_types_fn>(*library, this->pfad, kovaPluginGetTypesName);
  const auto initialize = getEntryPoint<kova_plugin_initialize_fn>(*library, this->pfad, kovaPluginInitializeName);
  callPlugin(kovaPluginGetTypesName, [&] { getTypes(&typen); });
  callPlugin(kovaPluginInitializeName, [&] {
    if (!initialize(&plugin)) {
      throw LoadError(std::string(kovaPluginInitializeName) + " returned false");
    }
  });
}

PluginHost::~PluginHost() = default;

RegistrationResult PluginHost::getRegistration() const {
  return {typen, plugin.getProduktVersion(), plugin.getFileVersion(), plugin.getErweiterungen()};
}

const kova::service::FeldInfoDatenService& PluginHost::getService() const {
  const KovaServiceErweiterung* dienst = nullptr;
  for (const auto& erweiterung : plugin.getErweiterungen()) {
    dienst = dynamic_cast<const KovaServiceErweiterung*>(erweiterung.get());
    if (dienst != nullptr) {
      break;
    }
  }
  if (dienst == nullptr) {
    throw LoadError("the plug-in registered no service extension");
  }
  const KovaString name = dienst->getServiceFactoryName();
  const auto fabrik = library->function<kova_service_factory_fn>(name.c_str());
  if (fabrik == nullptr) {
    throw LoadError("the plug-in " + pfad + " has no service factory " + cp1252ToUtf8(name.str()));
  }
  const kova::service::FeldInfoDatenService* service = nullptr;
  callPlugin("the service factory", [&] { service = fabrik(); });
  if (service == nullptr) {
    throw LoadError("the service factory " + cp1252ToUtf8(name.str()) + " returned null");
  }
  return *service;
}

std::string PluginHost::defaultPath() {
  // In the build tree, and in a Windows installation, the plug-in lies beside
  // the program; an installed tree keeps it in a folder of its own, found
  // relative to the program so that the tree works under any prefix.
  constexpr const char* installierterOrdner = FELDINFO_INSTALLED_PLUGIN_FOLDER;
  const std::optional<std::string> ordner = DynamicLibrary::programFolder();
  if (!ordner) {
    throw LoadError("cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)");
  }
  const std::string& programmOrdner = *ordner;
  const std::string datei = DynamicLibrary::pluginFileName(pluginName);
  const std::filesystem::path daneben = programmOrdner + datei;
  std::error_code fehler;
  if (std::filesystem::exists(daneben, fehler)) {
    return daneben.string();
  }
  return programmOrdner + installierterOrdner + "/" + datei;
}

}  // namespace feldstamm::feldinfo_cli
