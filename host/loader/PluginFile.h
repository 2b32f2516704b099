#pragma once

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#if defined(FELDSTAMM_CXX20)

namespace feldstamm::loader {

// The dynamic loader maps a library before it has looked at all of it: a
// segment that reaches beyond the end of a cut-off file is mapped anyway and
// ends the process with SIGBUS when touched, and opening a FIFO blocks until
// a writer comes. So the program looks at the file itself first.

// Reads exactly ziel.size() bytes from offset `stelle` of the file; false when
// they cannot be read (the file ends before).
using Reader = std::function<bool(std::uint64_t stelle, std::span<unsigned char> ziel)>;

// Whether an ELF file of `groesse` bytes, read through `lies`, is whole
// enough to be mapped: the magic, a known class and byte order, the program
// header table and the file extent of every segment within the file.
// nullopt if so, otherwise the reason in a few words.
std::optional<std::string> elfError(std::uint64_t groesse, const Reader& lies);

// The same for a PE file (a Windows DLL): the DOS header, the PE signature,
// the headers, the section table and the raw data of every section within
// the file.
std::optional<std::string> peError(std::uint64_t groesse, const Reader& lies);

// The names of the libraries that an ELF file asks for (DT_NEEDED), in its
// order; empty when it has no dynamic section or it cannot be read.
std::vector<std::string> elfNeeded(std::uint64_t groesse, const Reader& lies);

// Why openPluginFile refused a file: the reason in a few words, without the
// path, and whether it is the check of owners and modes that refused it.
struct FileRefusal {
  FileRefusal(std::string warum, bool vonAnderen = false) : grund(std::move(warum)), fremdAenderbar(vonAnderen) {}

  std::string grund;
  bool fremdAenderbar;  // someone but root and this user could change it (permissionErrorOfFile)
};

// Whether the loading looks at the owner and modes of the file and its
// folders (FilePermissions.h); the mingw build does not.
enum class PermissionCheck { check, skip };

// A plug-in file opened once, checked through the open file, and held open
// while it is loaded: the loader is given getLoadPath(), on Linux the path
// of the open descriptor ("/proc/self/fd/N"), so that it maps exactly the
// file that was checked, whatever happens to the path meanwhile; no $ORIGIN
// or other token of the given path is expanded. On Windows the path, the file
// held open without sharing for writing or removing, so that it cannot be
// changed, renamed or removed until it is loaded.
class CheckedFile {
 public:
  CheckedFile(CheckedFile&& andere) noexcept;
  CheckedFile& operator=(CheckedFile&&) = delete;
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;
  ~CheckedFile();

  const std::string& getLoadPath() const;

 private:
  friend std::variant<CheckedFile, FileRefusal> openPluginFile(const std::string& pfad, PermissionCheck rechte);
  CheckedFile(std::intptr_t fileHandle, std::string loadPath);

  std::intptr_t fileHandle;  // the open file: the descriptor or the HANDLE; -1 when moved from
  std::string loadPath;
};

// Opens the file at `pfad` and checks whether it may be handed to the loader
// of this platform: it is a regular file (looked at without opening it, then
// opened without blocking and looked at again), its format's check above
// passes, on Linux it asks for no sanitizer's runtime that this program has
// not loaded (such a runtime ends the process when it comes late), and with
// `rechte` check no one but root and this user could change it
// (permissionErrorOfFile). The open file, or why not.
std::variant<CheckedFile, FileRefusal> openPluginFile(const std::string& pfad,
                                                      PermissionCheck rechte = PermissionCheck::check);

// The reason of openPluginFile alone, the file closed again.
std::optional<std::string> pluginFileError(const std::string& pfad, PermissionCheck rechte = PermissionCheck::check);

}  // namespace feldstamm::loader

#endif  // FELDSTAMM_CXX20
