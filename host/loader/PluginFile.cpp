#include "host/loader/PluginFile.h"

// What the opening of a plug-in file has in common on every platform; the
// opening itself is in PluginFileUnix.cpp and PluginFileWindows.cpp, the
// checks of the formats in ElfCheck.cpp and PeCheck.cpp.

#include <utility>

namespace feldstamm::loader {

CheckedFile::CheckedFile(std::intptr_t fileHandle, std::string loadPath)
    : fileHandle(fileHandle), loadPath(std::move(loadPath)) {}

CheckedFile::CheckedFile(CheckedFile&& andere) noexcept
    : fileHandle(std::exchange(andere.fileHandle, -1)), loadPath(std::move(andere.loadPath)) {}

const std::string& CheckedFile::getLoadPath() const { return loadPath; }

std::optional<std::string> pluginFileError(const std::string& pfad, PermissionCheck rechte) {
  auto ergebnis = openPluginFile(pfad, rechte);
  if (auto* fehler = std::get_if<FileRefusal>(&ergebnis)) {
    return std::move(fehler->grund);
  }
  return std::nullopt;
}

}  // namespace feldstamm::loader
