/*
 * Runs a command-line program inside a fixed frame: fuehreProgrammAus checks that standard output
 * is usable, keeps a Konsole alive for the whole run, passes the arguments without the program
 * name to lauf, and turns escaping exceptions into status 2. On Windows the arguments are fetched
 * afresh as UTF-16 and converted, and Konsole switches the console to UTF-8 until its destructor
 * restores it. Elsewhere argv is taken as it stands and Konsole does nothing.
 */
#include "tools/kommandozeile/Kommandozeile.h"

#include <cstdio>
#include <new>

#if defined(_WIN32)
// windows.h first: shellapi.h builds on it.
#  include <windows.h>

#  include <fcntl.h>
#  include <io.h>
#  include <shellapi.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace feldstamm::cli {

#if defined(_WIN32)

namespace {

std::string utf8Von(const wchar_t* breit) {
  const int laenge = WideCharToMultiByte(CP_UTF8, 0, breit, -1, nullptr, 0, nullptr, nullptr);
  // Length -1 makes the count include the NUL: 1 is an empty string, 0 a failed conversion.
  if (laenge <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(laenge), '\0');
  WideCharToMultiByte(CP_UTF8, 0, breit, -1, text.data(), laenge, nullptr, nullptr);
  text.pop_back();  // the terminating NUL
  return text;
}

bool istKonsole(DWORD welche) {
  DWORD modus = 0;
  return GetConsoleMode(GetStdHandle(welche), &modus) != 0;
}

}  // namespace

std::vector<std::string> kommandozeileUtf8(int, char**) {
  int anzahl = 0;
  wchar_t** breit = CommandLineToArgvW(GetCommandLineW(), &anzahl);
  std::vector<std::string> argumente;
  if (breit == nullptr) {
    return argumente;
  }
  for (int i = 1; i < anzahl; ++i) {
    argumente.push_back(utf8Von(breit[i]));
  }
  LocalFree(breit);
  return argumente;
}

bool istStandardausgabeOffen() {
  const HANDLE ausgabe = GetStdHandle(STD_OUTPUT_HANDLE);
  return ausgabe != nullptr && ausgabe != INVALID_HANDLE_VALUE;
}

Konsole::Konsole() {
  const bool ausgabeKonsole = istKonsole(STD_OUTPUT_HANDLE);
  if (ausgabeKonsole || istKonsole(STD_ERROR_HANDLE)) {
    vorherigeCodepage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
  // Into a file or pipe, text mode would turn each "\n" into "\r\n".
  if (!ausgabeKonsole) {
    _setmode(_fileno(stdout), _O_BINARY);
  }
  if (!istKonsole(STD_ERROR_HANDLE)) {
    _setmode(_fileno(stderr), _O_BINARY);
  }
}

Konsole::~Konsole() {
  if (vorherigeCodepage != 0) {
    // Buffered UTF-8 text must reach the console before the old code page returns.
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(vorherigeCodepage);
  }
}

#else

std::vector<std::string> kommandozeileUtf8(int argc, char** argv) {
  // With argc 0 both ends are argv, giving an empty list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool istStandardausgabeOffen() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

Konsole::Konsole() = default;

Konsole::~Konsole() = default;

#endif

int fuehreProgrammAus(const char* name, int argc, char** argv, int (*lauf)(const std::vector<std::string>&)) {
  constexpr int statusFehler = 2;
  const auto melde = [name](const char* text) {
    std::fputs(name, stderr);
    std::fputs(text, stderr);
  };
  try {
    if (!istStandardausgabeOffen()) {
      melde(": standard output is closed\n");
      return statusFehler;
    }
    // Destroyed before a handler below runs, so the error messages come after the console is
    // restored.
    const Konsole konsole;
    return lauf(kommandozeileUtf8(argc, argv));
  } catch (const std::bad_alloc&) {
    melde(": out of memory\n");
  } catch (...) {
    melde(": unexpected error\n");
  }
  return statusFehler;
}

}  // namespace feldstamm::cli
