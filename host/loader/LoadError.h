#pragma once

// Why a plug-in cannot be used, as the trusted loading (host/loader/
// LoadedPlugin.h) reports it: the step that refused it, and one line that
// says what was refused and why, every byte that is not printable UTF-8 in
// it escaped (host/loader/EscapedText.h).

#include "host/interface/LanguageVersion.h"

#include <stdexcept>
#include <string>

#include "host/loader/EscapedText.h"

namespace feldstamm::loader {

class LoadError : public std::runtime_error {
 public:
  // The step that refused the plug-in.
  enum class Reason {
    fileUnusable,        // the file cannot be opened or is no whole ELF or PE file (host/loader/PluginFile.h)
    untrustedFile,       // someone but root and this user could change the file or a folder on its way
                         // (host/loader/FilePermissions.h)
    notLoadable,         // the system's loader refused the checked file (dlopen, LoadLibrary)
    noEntryPoint,        // kova_plugin_get_types or kova_plugin_initialize is not exported
    registrationFailed,  // an entry point threw, or kova_plugin_initialize returned false
    noServiceExtension,  // the registration added no service extension
    noFactory,           // the export that the service extension names is not there
    factoryFailed,       // the factory threw or returned null
  };

  // `message`: in UTF-8, without a program's name in front; what() is it
  // escaped, one line whatever the paths and texts in it hold.
  LoadError(Reason why, const std::string& message)
      : std::runtime_error(escapeControlCharacters(message)), reason(why) {}

  Reason getReason() const { return reason; }

 private:
  Reason reason;
};

}  // namespace feldstamm::loader
