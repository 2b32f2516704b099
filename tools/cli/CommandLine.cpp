/*
 * Frames the run of a program: runProgram tests standard output, sets up a Console, fetches the
 * arguments and returns what `run_` returns. The Console lives until `run_` has returned or
 * thrown, so its destructor has already run when a catch handler reports. Windows and POSIX each
 * have their own definitions of the functions that runProgram relies on.
 */
#include "tools/cli/CommandLine.h"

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

#include "tools/cli/ExitStatus.h"

namespace feldstamm::cli {

#if defined(_WIN32)

namespace {

std::string utf8Of(const wchar_t* wide) {
  // Length -1 makes the count include the terminating NUL: "ä" gives 3, an empty argument 1, a
  // failure 0.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the terminating NUL
  return text;
}

bool isConsole(DWORD which) {
  DWORD mode_ = 0;
  return GetConsoleMode(GetStdHandle(which), &mode_) != 0;
}

}  // namespace

std::vector<std::string> commandLineUtf8(int, char**) {
  int count_ = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count_);
  std::vector<std::string> arguments;
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count_; ++i) {
    arguments.push_back(utf8Of(wide[i]));
  }
  // The array and its strings are one block, so a single call frees both.
  LocalFree(wide);
  return arguments;
}

bool isStandardOutputOpen() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE;
}

Console::Console() {
  const bool outputConsole = isConsole(STD_OUTPUT_HANDLE);
  // The code page belongs to the console, not to a stream, so one stream on it is enough.
  if (outputConsole || isConsole(STD_ERROR_HANDLE)) {
    previousCodepage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
  if (!outputConsole) {
    _setmode(_fileno(stdout), _O_BINARY);
  }
  if (!isConsole(STD_ERROR_HANDLE)) {
    _setmode(_fileno(stderr), _O_BINARY);
  }
}

Console::~Console() {
  if (previousCodepage != 0) {
    // Flushed first, so that buffered UTF-8 reaches the console before its code page changes back.
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(previousCodepage);
  }
}

#else

std::vector<std::string> commandLineUtf8(int argc, char** argv) {
  // With argc 0 there is no name to skip, and argv + 1 would lie past the end of the range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool isStandardOutputOpen() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

Console::Console() = default;

Console::~Console() = default;

#endif

int runProgram(const char* name, int argc, char** argv, int (*run_)(const std::vector<std::string>&)) {
  const auto report = [name](const char* text) {
    std::fputs(name, stderr);
    std::fputs(text, stderr);
  };
  try {
    if (!isStandardOutputOpen()) {
      report(": standard output is closed\n");
      return statusUsageError;
    }
    const Console console;
    return run_(commandLineUtf8(argc, argv));
  } catch (const std::bad_alloc&) {
    report(": out of memory\n");
  } catch (...) {
    report(": unexpected error\n");
  }
  return statusUsageError;
}

}  // namespace feldstamm::cli
