// The opening of a plug-in file on Windows: held open without sharing for
// writing, its PE headers looked at through the open file (PluginFile.h).

#include <windows.h>

#include <cstdint>

#include "host/loader/HeaderFields.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::loader {

namespace {

using detail::asText;

// The system's text for an error code, in UTF-8, without the line end.
std::string systemError(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string ergebnis;
  if (text != nullptr) {
    const int laenge = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (laenge > 1) {
      ergebnis.resize(static_cast<std::size_t>(laenge));
      WideCharToMultiByte(CP_UTF8, 0, text, -1, ergebnis.data(), laenge, nullptr, nullptr);
      ergebnis.pop_back();  // the terminating NUL
    }
    LocalFree(text);
  }
  while (!ergebnis.empty() && (ergebnis.back() == '\n' || ergebnis.back() == '\r' || ergebnis.back() == ' ')) {
    ergebnis.pop_back();
  }
  return (ergebnis.empty() ? std::string("error") : ergebnis) + " (error " + asText(code) + ")";
}

}  // namespace

// The narrow API as the loader's LoadLibraryA, so that both see the same file.
std::variant<CheckedFile, FileRefusal> openPluginFile(const std::string& pfad, PermissionCheck) {
  const DWORD attribute = GetFileAttributesA(pfad.c_str());
  if (attribute == INVALID_FILE_ATTRIBUTES) {
    return systemError(GetLastError());
  }
  if ((attribute & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::string("is a directory");
  }
  // Shared for reading only: no one can write, rename or remove the file
  // while it is held open, until the loader has mapped it.
  HANDLE datei =
      CreateFileA(pfad.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (datei == INVALID_HANDLE_VALUE) {
    return systemError(GetLastError());
  }
  CheckedFile offen(reinterpret_cast<std::intptr_t>(datei), pfad);
  LARGE_INTEGER groesse{};
  if (GetFileType(datei) != FILE_TYPE_DISK) {
    return std::string("is not a regular file");
  }
  if (!GetFileSizeEx(datei, &groesse)) {
    return "its size cannot be read: " + systemError(GetLastError());
  }
  const Reader lies = [datei](std::uint64_t stelle, std::span<unsigned char> ziel) {
    LARGE_INTEGER ziel_stelle{};
    ziel_stelle.QuadPart = static_cast<LONGLONG>(stelle);
    DWORD gelesen = 0;
    return SetFilePointerEx(datei, ziel_stelle, nullptr, FILE_BEGIN) &&
           ReadFile(datei, ziel.data(), static_cast<DWORD>(ziel.size()), &gelesen, nullptr) && gelesen == ziel.size();
  };
  if (auto fehler = peError(static_cast<std::uint64_t>(groesse.QuadPart), lies)) {
    return *std::move(fehler);
  }
  return offen;
}

CheckedFile::~CheckedFile() {
  if (fileHandle != -1) {
    CloseHandle(reinterpret_cast<HANDLE>(fileHandle));
  }
}

}  // namespace feldstamm::loader
