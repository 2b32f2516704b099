/*
 * Wraps the system's run-time loader and finds the running program's folder. The constructor
 * either loads the library or throws, so symbol and the destructor can rely on a valid handle.
 * Addresses from symbol hold only while the library stays loaded, which the destructor ends for
 * this object's share.
 */
#include "host/loader/DynamicLibrary.h"

#include <stdexcept>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
std::string letzterFehler() {
  // Read first, before another system call can overwrite it.
  const DWORD code = GetLastError();
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // text stays null when the system has no message for the code; the number then stands in.
  std::string result = text != nullptr ? text : "error " + std::to_string(code);
  LocalFree(text);
  // System messages end in a line break, which would split the error line.
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
    result.pop_back();
  }
  return result;
}
#endif

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& pfad) : pfad(pfad), handle(nullptr) {
#if defined(_WIN32)
  handle = LoadLibraryA(pfad.c_str());
  if (handle == nullptr) {
    throw std::runtime_error(pfad + ": " + letzterFehler());
  }
#else
  // RTLD_NOW makes a missing function fail here instead of at its first call; RTLD_LOCAL keeps the
  // library's symbols from serving libraries loaded later.
  handle = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* fehler = dlerror();
    throw std::runtime_error(fehler != nullptr ? fehler : pfad + ": cannot be loaded");
  }
#endif
}

DynamicLibrary::~DynamicLibrary() {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

void* DynamicLibrary::symbol(const char* name) const {
#if defined(_WIN32)
  FARPROC adresse = GetProcAddress(static_cast<HMODULE>(handle), name);
  void* result = nullptr;
  static_assert(sizeof result == sizeof adresse);
  // Copies the bits, since the language does not guarantee a cast from function pointer to void*.
  std::memcpy(&result, &adresse, sizeof result);
  return result;
#else
  return dlsym(handle, name);
#endif
}

const std::string& DynamicLibrary::getPath() const { return pfad; }

std::optional<std::string> DynamicLibrary::programFolder() {
#if defined(_WIN32)
  std::string puffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD laenge = GetModuleFileNameA(nullptr, puffer.data(), static_cast<DWORD>(puffer.size()));
    if (laenge == 0) {
      return std::nullopt;
    }
    // A result as long as the buffer means the path was cut off, so the loop retries with twice
    // the room.
    if (laenge < puffer.size()) {
      puffer.resize(laenge);
      break;
    }
    puffer.resize(puffer.size() * 2);
  }
#else
  std::string puffer(256, '\0');
  for (;;) {
    const ssize_t laenge = readlink("/proc/self/exe", puffer.data(), puffer.size());
    if (laenge < 0) {
      return std::nullopt;
    }
    // readlink cuts a long path without an error, so a full buffer counts as too small: 256 bytes
    // filled leads to a try with 512.
    if (static_cast<std::size_t>(laenge) < puffer.size()) {
      puffer.resize(static_cast<std::size_t>(laenge));
      break;
    }
    puffer.resize(puffer.size() * 2);
  }
#endif
  return folderOf(puffer);
}

std::optional<std::string> DynamicLibrary::folderOf(const std::string& programmPfad) {
#if defined(_WIN32)
  // A drive needs a separator behind it, because "C:x" is relative to that drive's current folder.
  const bool absolut =
      (programmPfad.size() >= 3 && programmPfad[1] == ':' && (programmPfad[2] == '\\' || programmPfad[2] == '/')) ||
      programmPfad.rfind("\\\\", 0) == 0;
  const auto trenner = programmPfad.find_last_of("\\/");
#else
  const bool absolut = !programmPfad.empty() && programmPfad.front() == '/';
  const auto trenner = programmPfad.find_last_of('/');
#endif
  if (!absolut || trenner == std::string::npos) {
    return std::nullopt;
  }
  // Keeps the separator, so a file name can be appended directly: "/opt/prog" gives "/opt/" and
  // "/prog" gives "/".
  return programmPfad.substr(0, trenner + 1);
}

std::string DynamicLibrary::pluginFileName(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#else
  return name + ".so";
#endif
}
