#include "tools/cli/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/cli/UsageError.h"

#if defined(_WIN32)
#  include <windows.h>

#  include <fcntl.h>
#  include <io.h>
#  include <sys/stat.h>

#  include <atomic>
#  include <vector>
#else
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/stat.h>
#  include <unistd.h>

#  include <vector>
#endif

namespace feldstamm::cli {
namespace {

[[noreturn]] void fail(const std::string& pfad, int fehlernummer) {
  throw UsageError("cannot write '" + pfad + "': " + std::strerror(fehlernummer));
}

// The folder part of the path with its separator ("" for a bare name) and
// the name.
std::size_t namensAnfang(const std::string& pfad) {
#if defined(_WIN32)
  const std::size_t trenner = pfad.find_last_of("/\\:");
#else
  const std::size_t trenner = pfad.rfind('/');
#endif
  return trenner == std::string::npos ? 0 : trenner + 1;
}

#if defined(_WIN32)

std::wstring wide(const std::string& utf8) {
  const int laenge = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(laenge), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), laenge);
  return text;
}

#else

// SIGXFSZ would end the program at a file size limit, before it could say so
// or clean up; while it is ignored, the write fails with EFBIG instead.
class NoFileSizeSignal {
 public:
  NoFileSizeSignal() {
    struct sigaction ignorieren {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    sigaction(SIGXFSZ, &ignorieren, &vorher);
  }
  NoFileSizeSignal(const NoFileSizeSignal&) = delete;
  NoFileSizeSignal& operator=(const NoFileSizeSignal&) = delete;
  ~NoFileSizeSignal() { sigaction(SIGXFSZ, &vorher, nullptr); }

 private:
  struct sigaction vorher {};
};

#endif

}  // namespace

void replaceFile(const std::string& pfad, std::string_view inhalt) {
  const std::size_t anfang = namensAnfang(pfad);
  if (anfang == pfad.size()) {
    fail(pfad, EISDIR);
  }
  // Hidden beside the target, so that the rename stays in one file system.
  const std::string muster = pfad.substr(0, anfang) + "." + pfad.substr(anfang) + ".XXXXXX";
#if defined(_WIN32)
  static std::atomic<unsigned> zaehler{0};
  std::string temporaer;
  int datei = -1;
  for (int versuch = 0; versuch < 100 && datei < 0; ++versuch) {
    temporaer =
        muster.substr(0, muster.size() - 6) + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(zaehler++);
    datei = _wopen(wide(temporaer).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (datei < 0 && errno != EEXIST) {
      break;
    }
  }
  if (datei < 0) {
    fail(pfad, errno);
  }
  const auto writeOutput = [datei](const char* daten, std::size_t laenge) {
    return _write(datei, daten, static_cast<unsigned>(laenge));
  };
  const auto close = [datei] { return _close(datei); };
  const auto entferne = [&temporaer] { _wunlink(wide(temporaer).c_str()); };
#else
  const NoFileSizeSignal ohneSignal;
  std::vector<char> name(muster.begin(), muster.end());
  name.push_back('\0');
  const int datei = mkstemp(name.data());
  if (datei < 0) {
    fail(pfad, errno);
  }
  const std::string temporaer(name.data());
  const auto writeOutput = [datei](const char* daten, std::size_t laenge) { return ::write(datei, daten, laenge); };
  const auto close = [datei] { return ::close(datei); };
  const auto entferne = [&temporaer] { ::unlink(temporaer.c_str()); };
  if (fchmod(datei, 0644) != 0) {
    const int fehlernummer = errno;
    close();
    entferne();
    fail(pfad, fehlernummer);
  }
#endif
  std::size_t geschrieben = 0;
  while (geschrieben < inhalt.size()) {
    const auto ergebnis = writeOutput(inhalt.data() + geschrieben, inhalt.size() - geschrieben);
    if (ergebnis < 0 && errno == EINTR) {
      continue;
    }
    if (ergebnis <= 0) {
      const int fehlernummer = ergebnis < 0 ? errno : ENOSPC;
      close();
      entferne();
      fail(pfad, fehlernummer);
    }
    geschrieben += static_cast<std::size_t>(ergebnis);
  }
  if (close() != 0) {
    const int fehlernummer = errno;
    entferne();
    fail(pfad, fehlernummer);
  }
#if defined(_WIN32)
  if (MoveFileExW(wide(temporaer).c_str(), wide(pfad).c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    entferne();
    fail(pfad, EACCES);
  }
#else
  if (std::rename(temporaer.c_str(), pfad.c_str()) != 0) {
    const int fehlernummer = errno;
    entferne();
    fail(pfad, fehlernummer);
  }
#endif
}

}  // namespace feldstamm::cli
