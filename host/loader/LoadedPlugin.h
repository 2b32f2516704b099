#pragma once

// The plug-in loaded the trusted way and registered, as the host does it:
//
//   1. open: the file is opened once (openPluginFile, host/loader/PluginFile.h);
//   2. check: through the open file, a whole regular ELF or PE file that asks
//      for no sanitizer's runtime the process lacks, and (unless
//      PermissionCheck::skip, for tests) owned by root or this user and
//      writable by no one else, every folder up to the root alike
//      (host/loader/FilePermissions.h);
//   3. load the checked file: that very open file goes to the system's loader
//      (loadCheckedPlugin);
//   4. register: kova_plugin_get_types on an empty list, a KovaPluginV1 made
//      for it, kova_plugin_initialize (LoadedPlugin);
//   5. find the factory: the first service extension, its factory resolved by
//      the name it gives and called (LoadedPlugin::getService).
//
// Each refusal is a LoadError (host/loader/LoadError.h) that names its step
// and says in one line of UTF-8 what was refused: the plug-in's own texts in
// it (an exception's message, a factory's name) are converted from
// Windows-1252.

#include "host/interface/LanguageVersion.h"

#include <list>
#include <memory>
#include <string>

#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/loader/DynamicLibrary.h"
#include "host/loader/LoadError.h"
#include "host/loader/PluginFile.h"

#if defined(FELDSTAMM_CXX20)

namespace feldstamm::loader {

// What the plug-in told the host when it registered.
struct RegistrationResult {
  std::list<kova_plugin_typ_t> typen;         // the codes kova_plugin_get_types appended
  KovaString produktVersion;                  // set by kova_plugin_initialize (Windows-1252)
  KovaString fileVersion;                     // set by kova_plugin_initialize (Windows-1252)
  KovaPluginV1::Erweiterungen erweiterungen;  // the host's copies of the added extensions, in order
};

// The name under which the host makes the plug-in object of this plug-in.
inline constexpr const char* pluginObjectName = "feldstamm";

// Steps 1 to 3: the plug-in at `pfad` opened, checked and loaded. The path is
// in the narrow character set of the system's loader (on Windows the ANSI
// code page). A path without a folder means the file in the current folder,
// never one that the loader searches for; on Windows a relative path is made
// absolute for the same reason. Throws LoadError (fileUnusable, notLoadable).
std::unique_ptr<DynamicLibrary> loadCheckedPlugin(const std::string& pfad,
                                                  PermissionCheck rechte = PermissionCheck::check);

// Steps 1 to 4 on construction, step 5 on request. The registration's
// extensions and the service live in the library, which is unloaded when
// this object goes: no reference obtained from it may outlive it.
//
// Threads: the const members change nothing and may be called from any
// number of threads at once, the first getService() among them (the
// factory's one construction makes the others wait); so may the service's
// operations (host/interface/FeldInfoDatenService.h). Construction and
// destruction are not synchronised with them: make the object before any
// thread uses it, destroy it after every thread is done with it and with its
// service. Make and destroy LoadedPlugin objects from one thread at a time:
// unloading the library destroys its service, and nothing here orders that
// against calls in other threads.
class LoadedPlugin {
 public:
  // Throws LoadError (any reason up to registrationFailed).
  explicit LoadedPlugin(const std::string& pfad, PermissionCheck rechte = PermissionCheck::check);
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
  ~LoadedPlugin();

  RegistrationResult getRegistration() const;

  // The service of the first registered service extension, from the factory
  // export that extension names; the same object on every call. Throws
  // LoadError (noServiceExtension, noFactory, factoryFailed).
  const kova::service::FeldInfoDatenService& getService() const;

  // The path as the messages name it (the given one, made a file path).
  const std::string& getPath() const;

 private:
  // Declared first so that it goes last: the plug-in object's extensions and
  // the service live in, or point into, the library.
  std::unique_ptr<DynamicLibrary> library;
  std::list<kova_plugin_typ_t> typen;
  KovaPluginV1 plugin;
  std::string pfad;
};

}  // namespace feldstamm::loader

#endif  // FELDSTAMM_CXX20
