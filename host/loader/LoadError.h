#pragma once

// Why a plug-in cannot be used, as the trusted loading (host/loader/
// LoadedPlugin.h) reports it: the step that refused it, and one line that
// says what was refused and why.

#include <stdexcept>
#include <string>

namespace feldstamm::loader {

class LoadError : public std::runtime_error {
 public:
  // The step that refused the plug-in.
  enum class Reason {
    fileUnusable,        // the file cannot be opened, is no whole ELF or PE file, or fails the check of
                         // owners and modes (host/loader/PluginFile.h, host/loader/FilePermissions.h)
    notLoadable,         // the system's loader refused the checked file (dlopen, LoadLibrary)
    noEntryPoint,        // kova_plugin_get_types or kova_plugin_initialize is not exported
    registrationFailed,  // an entry point threw, or kova_plugin_initialize returned false
    noServiceExtension,  // the registration added no service extension
    noFactory,           // the export that the service extension names is not there
    factoryFailed,       // the factory threw or returned null
  };

  // `message`: one line in UTF-8, without a program's name in front.
  LoadError(Reason why, const std::string& message) : std::runtime_error(message), reason(why) {}

  Reason getReason() const { return reason; }

 private:
  Reason reason;
};

}  // namespace feldstamm::loader
