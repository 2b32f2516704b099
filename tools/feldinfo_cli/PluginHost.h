#pragma once

#include <list>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/loader/DynamicLibrary.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::feldinfo_cli {

using loader::PermissionCheck;

// The plug-in cannot be used: it does not load, lacks an entry point or the
// registered factory, or its registration fails. The program reports it on
// one line and ends with status 2.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the plug-in told the host when it registered.
struct RegistrationResult {
  std::list<kova_plugin_typ_t> typen;         // the codes kova_plugin_get_types appended
  KovaString produktVersion;                  // set by kova_plugin_initialize (Windows-1252)
  KovaString fileVersion;                     // set by kova_plugin_initialize (Windows-1252)
  KovaPluginV1::Erweiterungen erweiterungen;  // the host's copies of the added extensions, in order
};

// The plug-in loaded and registered as the host does it: load the library
// (the file opened and checked once, openPluginFile, and that very file
// loaded), resolve kova_plugin_get_types and kova_plugin_initialize by name, ask for
// the types on an empty list, create a KovaPluginV1("feldstamm") and
// initialise it.
class PluginHost {
 public:
  // Throws LoadError.
  explicit PluginHost(const std::string& pfad, PermissionCheck rechte = PermissionCheck::check);
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;
  ~PluginHost();

  RegistrationResult getRegistration() const;

  // The service of the first registered service extension, from the factory
  // export that extension names. Throws LoadError when there is no such
  // extension or export, or the factory fails or gives null.
  const kova::service::FeldInfoDatenService& getService() const;

  // The default plug-in: the file pluginFileName("feldstamm") in the
  // program's own folder, else in the installed tree's plug-in folder
  // relative to it. Throws LoadError when the program's folder is not known.
  static std::string defaultPath();

 private:
  // Declared first so that it goes last: the plug-in object's extensions and
  // the service live in, or point into, the library.
  std::unique_ptr<DynamicLibrary> library;
  std::list<kova_plugin_typ_t> typen;
  KovaPluginV1 plugin;
  std::string pfad;  // as given, for the messages
};

}  // namespace feldstamm::feldinfo_cli
