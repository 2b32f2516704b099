#include "tools/feldinfo_cli/PluginHost.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#  include <windows.h>
#endif

#include "host/loader/DynamicLibrary.h"

namespace feldstamm::feldinfo_cli {
namespace {

#if defined(_WIN32)
// The UTF-8 path of the command line in the code page of the narrow API that
// the loader uses.
std::string inLoaderCharset(const std::string& pfad) {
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
  return schmal;
}
#else
// Linux's loader takes the bytes as they are.
const std::string& inLoaderCharset(const std::string& pfad) { return pfad; }
#endif

// In the build tree, and in a Windows installation, the plug-in lies beside
// the program; an installed tree keeps it in a folder of its own, found
// relative to the program so that the tree works under any prefix.
constexpr std::string_view installedFolder = FELDINFO_INSTALLED_PLUGIN_FOLDER;

}  // namespace

PluginHost::PluginHost(const std::string& pfad, PermissionCheck rechte) : LoadedPlugin(inLoaderCharset(pfad), rechte) {}

std::string PluginHost::defaultPlaces() {
  const std::string datei = DynamicLibrary::pluginFileName(loader::pluginObjectName);
  std::string text = datei + " beside this program";
  if (installedFolder != ".") {
    text += ", else " + std::string(installedFolder) + "/" + datei + " from its folder";
  }
  return text;
}

std::string PluginHost::defaultPath() {
  const std::optional<std::string> ordner = DynamicLibrary::programFolder();
  if (!ordner) {
    throw LoadError(LoadError::Reason::fileUnusable,
                    "cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)");
  }
  const std::string& programmOrdner = *ordner;
  const std::string datei = DynamicLibrary::pluginFileName(loader::pluginObjectName);
  const std::filesystem::path daneben = programmOrdner + datei;
  std::error_code fehler;
  if (std::filesystem::exists(daneben, fehler)) {
    return daneben.string();
  }
  return programmOrdner + std::string(installedFolder) + "/" + datei;
}

}  // namespace feldstamm::feldinfo_cli
