/*
 * Takes a plug-in from a path to a registered object and, on request, to its service. The
 * constructor has the file checked, loads it, finds both entry points and then calls them: first
 * the one for the types, then the one that fills the plug-in object. getService works from the
 * extensions registered there and calls the factory that one of them names. Refusals at these
 * steps are thrown as LoadError with the Reason of the step.
 */
#include "host/loader/LoadedPlugin.h"

#include <exception>
#include <stdexcept>
#include <variant>

#if defined(_WIN32)
#  include <windows.h>
#endif

#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "host/loader/Windows1252.h"

namespace feldstamm::loader {
namespace {

using Reason = LoadError::Reason;

#if defined(_WIN32)
// LoadLibraryA may search the DLL search path for a relative name, with a
// folder or without: a relative path is made absolute. A path from a root or
// with a drive is left as given.
std::string asFilePath(const std::string& pfad) {
  const bool vonDerWurzel = !pfad.empty() && (pfad.front() == '\\' || pfad.front() == '/');
  const bool mitLaufwerk = pfad.size() >= 2 && pfad[1] == ':';
  if (vonDerWurzel || mitLaufwerk) {
    return pfad;
  }
  // Called without a buffer, it returns the size including the terminating null; the second call
  // returns the length without it, which the resize then cuts to.
  const DWORD laenge = GetFullPathNameA(pfad.c_str(), 0, nullptr, nullptr);
  if (laenge == 0) {
    return pfad;
  }
  std::string voll(laenge, '\0');
  voll.resize(GetFullPathNameA(pfad.c_str(), laenge, voll.data(), nullptr));
  return voll;
}
#else
// dlopen searches the library path for a name without a slash; a file name
// given by the user means the file in the current folder.
std::string asFilePath(const std::string& pfad) { return pfad.find('/') == std::string::npos ? "./" + pfad : pfad; }
#endif

// Turns a missing export into a LoadError, so callers get a pointer that is not null.
template <typename Funktion>
Funktion getEntryPoint(const DynamicLibrary& library, const std::string& pfad, const char* name) {
  const auto funktion = library.function<Funktion>(name);
  if (funktion == nullptr) {
    throw LoadError(Reason::noEntryPoint, "the plug-in " + pfad + " has no entry point " + name);
  }
  return funktion;
}

// Runs a call into the plug-in whose failure makes the plug-in unusable.
template <typename Invocation>
void callPlugin(Reason reason, const char* was, Invocation aufruf) {
  try {
    // A LoadError thrown inside the call passes unchanged. This handler must stay first, because
    // LoadError is a std::exception too and would otherwise be wrapped a second time.
    aufruf();
  } catch (const LoadError&) {
    throw;
  } catch (const std::exception& fehler) {
    throw LoadError(reason, std::string(was) + " failed: " + cp1252ToUtf8(fehler.what()));
  } catch (...) {
    throw LoadError(reason, std::string(was) + " failed with an unknown exception");
  }
}

}  // namespace

// The check comes before the load because loading already runs the library's initialisers.
// `geoeffnet` lives until the return, so the checked file is held while the loader works.
std::unique_ptr<DynamicLibrary> loadCheckedPlugin(const std::string& angegeben, PermissionCheck rechte) {
  const std::string pfad = asFilePath(angegeben);
  auto geoeffnet = openPluginFile(pfad, rechte);
  if (const auto* fehler = std::get_if<FileRefusal>(&geoeffnet)) {
    throw LoadError(fehler->fremdAenderbar ? Reason::untrustedFile : Reason::fileUnusable,
                    "cannot load the plug-in: " + pfad + ": " + fehler->grund);
  }
  const std::string& loadPath = std::get<CheckedFile>(geoeffnet).getLoadPath();
  try {
    return std::make_unique<DynamicLibrary>(loadPath);
  } catch (const std::runtime_error& fehler) {
    // The loader names the file by the path it was given.
    std::string text = fehler.what();
    // Puts the user's path back into the loader's message. The search resumes behind the inserted
    // text: with /p.so replaced by /d/p.so it would otherwise find its own insertion again and
    // never end.
    if (loadPath != pfad) {
      for (auto stelle = text.find(loadPath); stelle != std::string::npos;
           stelle = text.find(loadPath, stelle + pfad.size())) {
        text.replace(stelle, loadPath.size(), pfad);
      }
    }
    throw LoadError(Reason::notLoadable, "cannot load the plug-in: " + text);
  }
}

// In the body the parameter hides the member: this->pfad is the path after asFilePath, the one to
// use in messages. If the body throws, the members already built are destroyed, which also unloads
// the library.
LoadedPlugin::LoadedPlugin(const std::string& pfad, PermissionCheck rechte)
    : library(loadCheckedPlugin(pfad, rechte)), plugin(pluginObjectName), pfad(asFilePath(pfad)) {
  // Both entry points are looked up before either is called, so a plug-in that lacks the second
  // never starts its registration.
  const auto getTypes = getEntryPoint<kova_plugin_get_types_fn>(*library, this->pfad, kovaPluginGetTypesName);
  const auto initialize = getEntryPoint<kova_plugin_initialize_fn>(*library, this->pfad, kovaPluginInitializeName);
  callPlugin(Reason::registrationFailed, kovaPluginGetTypesName, [&] { getTypes(&typen); });
  callPlugin(Reason::registrationFailed, kovaPluginInitializeName, [&] {
    if (!initialize(&plugin)) {
      // Thrown inside the call, so that callPlugin passes it on as it is.
      throw LoadError(Reason::registrationFailed, std::string(kovaPluginInitializeName) + " returned false");
    }
  });
}

LoadedPlugin::~LoadedPlugin() = default;

RegistrationResult LoadedPlugin::getRegistration() const {
  return {typen, plugin.getProduktVersion(), plugin.getFileVersion(), plugin.getErweiterungen()};
}

// Each call runs the factory again, as no result is kept. The service's code lies in the library,
// so the reference must not be used after this object is gone.
const kova::service::FeldInfoDatenService& LoadedPlugin::getService() const {
  const KovaServiceErweiterung* dienst = nullptr;
  // The first service extension in order of registration wins; later ones are not looked at.
  for (const auto& erweiterung : plugin.getErweiterungen()) {
    dienst = dynamic_cast<const KovaServiceErweiterung*>(erweiterung.get());
    if (dienst != nullptr) {
      break;
    }
  }
  if (dienst == nullptr) {
    throw LoadError(Reason::noServiceExtension, "the plug-in registered no service extension");
  }
  const KovaString name = dienst->getServiceFactoryName();
  const auto fabrik = library->function<kova_service_factory_fn>(name.c_str());
  if (fabrik == nullptr) {
    throw LoadError(Reason::noFactory, "the plug-in " + pfad + " has no service factory " + cp1252ToUtf8(name.str()));
  }
  const kova::service::FeldInfoDatenService* service = nullptr;
  // The pointer is set through the capture, so null afterwards means that the factory returned
  // null; if it threw, the lines below are not reached.
  callPlugin(Reason::factoryFailed, "the service factory", [&] { service = fabrik(); });
  if (service == nullptr) {
    throw LoadError(Reason::factoryFailed, "the service factory " + cp1252ToUtf8(name.str()) + " returned null");
  }
  return *service;
}

const std::string& LoadedPlugin::getPath() const { return pfad; }

}  // namespace feldstamm::loader
