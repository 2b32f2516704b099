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
std::string inLoaderCharset(const std::string& filePath) {
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, filePath.data(),
                                                                 static_cast<int>(filePath.size()), nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, filePath.data(), static_cast<int>(filePath.size()), wide.data(),
                      static_cast<int>(wide.size()));
  std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                      static_cast<int>(narrow.size()), nullptr, nullptr);
  return narrow;
}
#else
// Linux's loader takes the bytes as they are.
const std::string& inLoaderCharset(const std::string& filePath) { return filePath; }
#endif

// In the build tree, and in a Windows installation, the plug-in lies beside
// the program; an installed tree keeps it in a folder of its own, found
// relative to the program so that the tree works under any prefix.
constexpr std::string_view installedFolder = FELDINFO_INSTALLED_PLUGIN_FOLDER;

}  // namespace

PluginHost::PluginHost(const std::string& filePath, PermissionCheck permissions)
    : LoadedPlugin(inLoaderCharset(filePath), permissions) {}

std::string PluginHost::defaultPlaces() {
  const std::string file_ = DynamicLibrary::pluginFileName(loader::pluginObjectName);
  std::string text = file_ + " beside this program";
  if (installedFolder != ".") {
    text += ", else " + std::string(installedFolder) + "/" + file_ + " from its folder";
  }
  return text;
}

std::string PluginHost::defaultPath() {
  const std::optional<std::string> scratch = DynamicLibrary::programFolder();
  if (!scratch) {
    throw LoadError(LoadError::Reason::fileUnusable,
                    "cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)");
  }
  const std::string& programFolder_ = *scratch;
  const std::string file_ = DynamicLibrary::pluginFileName(loader::pluginObjectName);
  const std::filesystem::path beside = programFolder_ + file_;
  std::error_code error;
  if (std::filesystem::exists(beside, error)) {
    return beside.string();
  }
  return programFolder_ + std::string(installedFolder) + "/" + file_;
}

}  // namespace feldstamm::feldinfo_cli
