#pragma once

// The plug-in that feldinfo asks: the one its command line names, or the one
// beside the program or in the installed tree, loaded the trusted way and
// registered as the host does it (host/loader/LoadedPlugin.h).

#include <string>

#include "host/loader/LoadError.h"
#include "host/loader/LoadedPlugin.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::feldinfo_cli {

using loader::LoadError;
using loader::PermissionCheck;
using loader::RegistrationResult;

class PluginHost : public loader::LoadedPlugin {
 public:
  // `pfad` as the command line gives it, in UTF-8. Throws LoadError.
  explicit PluginHost(const std::string& path, PermissionCheck permissions = PermissionCheck::check);

  // The default plug-in: the file pluginFileName("feldstamm") in the
  // program's own folder, else in the installed tree's plug-in folder
  // relative to it. Throws LoadError when the program's folder is not known.
  static std::string defaultPath();

  // Where defaultPath looks, for a person: "feldstamm.so beside this program,
  // else ../lib/feldstamm/plugins/feldstamm.so from its folder".
  static std::string defaultPlaces();
};

}  // namespace feldstamm::feldinfo_cli
