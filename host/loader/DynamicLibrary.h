#pragma once

// The loading of a library at run time as the host loads its plug-ins, for the
// trusted loading (LoadedPlugin.h), the tests and the programs.

#include "host/interface/LanguageVersion.h"

#include <cstring>
#include <optional>
#include <string>

// A library loaded at run time, as the host loads its plug-ins: dlopen on
// Linux, LoadLibrary on Windows. Unloaded when the object goes.
class DynamicLibrary {
 public:
  // Loads the library at that path; throws std::runtime_error with the
  // loader's own message when it cannot.
  explicit DynamicLibrary(const std::string& pfad);
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  // The address of the exported symbol of that name, or null.
  void* symbol(const char* name) const;

  // The exported function of that name as the given function pointer type,
  // or null.
  template <typename Funktion>
  Funktion function(const char* name) const {
    void* adresse = symbol(name);
    Funktion result = nullptr;
    static_assert(sizeof result == sizeof adresse);
    std::memcpy(&result, &adresse, sizeof result);
    return result;
  }

  const std::string& getPath() const;

  // The folder of the running program, with a trailing separator; nullopt
  // when the system does not tell it (Linux without /proc). Never a guess:
  // the current folder is not the program's.
  static std::optional<std::string> programFolder();
  // The folder of the program at `programmPfad`, with a trailing separator;
  // nullopt unless the path is absolute (from the root, or on Windows with a
  // drive or as a UNC path).
  static std::optional<std::string> folderOf(const std::string& programmPfad);
  // The plug-in file name of a library of that name on this platform, as in
  // "feldstamm.so" or "feldstamm.dll".
  static std::string pluginFileName(const std::string& name);

 private:
  std::string pfad;
  void* handle;
};
