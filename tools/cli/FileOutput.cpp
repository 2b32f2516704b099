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

// A new file beside the one to replace, open for writing.
struct TemporaryFile {
  int datei;              // its descriptor
  std::string temporaer;  // its path
};

#if defined(_WIN32)

std::wstring wide(const std::string& utf8) {
  const int laenge = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(laenge), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), laenge);
  return text;
}

// `vorsatz` followed by the process id and a count, made anew while the
// name is taken. Throws for `pfad` when none can be made.
TemporaryFile createTemporary(const std::string& pfad, const std::string& vorsatz) {
  static std::atomic<unsigned> zaehler{0};
  TemporaryFile datei{-1, {}};
  for (int versuch = 0; versuch < 100 && datei.datei < 0; ++versuch) {
    datei.temporaer = vorsatz + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(zaehler++);
    datei.datei =
        _wopen(wide(datei.temporaer).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (datei.datei < 0 && errno != EEXIST) {
      break;
    }
  }
  if (datei.datei < 0) {
    fail(pfad, errno);
  }
  return datei;
}

auto writeSome(int datei, const char* daten, std::size_t laenge) {
  return _write(datei, daten, static_cast<unsigned>(laenge));
}
int closeFile(int datei) { return _close(datei); }
void removeFile(const std::string& temporaer) { _wunlink(wide(temporaer).c_str()); }

// 0, or the error of a rename that failed.
int renameOver(const std::string& temporaer, const std::string& pfad) {
  return MoveFileExW(wide(temporaer).c_str(), wide(pfad).c_str(), MOVEFILE_REPLACE_EXISTING) == 0 ? EACCES : 0;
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

auto writeSome(int datei, const char* daten, std::size_t laenge) { return ::write(datei, daten, laenge); }
int closeFile(int datei) { return ::close(datei); }
void removeFile(const std::string& temporaer) { ::unlink(temporaer.c_str()); }

// `vorsatz` followed by a unique ending (mkstemp), with mode 0644 whatever
// the umask. Throws for `pfad` when it cannot be made.
TemporaryFile createTemporary(const std::string& pfad, const std::string& vorsatz) {
  std::vector<char> name(vorsatz.begin(), vorsatz.end());
  const std::string_view ende = "XXXXXX";
  name.insert(name.end(), ende.begin(), ende.end());
  name.push_back('\0');
  const int datei = mkstemp(name.data());
  if (datei < 0) {
    fail(pfad, errno);
  }
  const std::string temporaer(name.data());
  if (fchmod(datei, 0644) != 0) {
    const int fehlernummer = errno;
    closeFile(datei);
    removeFile(temporaer);
    fail(pfad, fehlernummer);
  }
  return {datei, temporaer};
}

// 0, or the error of a rename that failed.
int renameOver(const std::string& temporaer, const std::string& pfad) {
  return std::rename(temporaer.c_str(), pfad.c_str()) == 0 ? 0 : errno;
}

#endif

// Writes the whole text; 0, or the error of the write that failed (ENOSPC
// for one that wrote nothing).
int writeAll(int datei, std::string_view inhalt) {
  std::size_t geschrieben = 0;
  while (geschrieben < inhalt.size()) {
    const auto ergebnis = writeSome(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
    if (ergebnis < 0 && errno == EINTR) {
      continue;
    }
    if (ergebnis <= 0) {
      return ergebnis < 0 ? errno : ENOSPC;
    }
    geschrieben += static_cast<std::size_t>(ergebnis);
  }
  return 0;
}

// Removes the temporary file and throws the error for `pfad`.
[[noreturn]] void giveUp(const TemporaryFile& datei, const std::string& pfad, int fehlernummer) {
  removeFile(datei.temporaer);
  fail(pfad, fehlernummer);
}

}  // namespace

void replaceFile(const std::string& pfad, std::string_view inhalt) {
  const std::size_t anfang = namensAnfang(pfad);
  if (anfang == pfad.size()) {
    fail(pfad, EISDIR);
  }
#if !defined(_WIN32)
  const NoFileSizeSignal ohneSignal;
#endif
  // Hidden beside the target, so that the rename stays in one file system.
  const TemporaryFile datei = createTemporary(pfad, pfad.substr(0, anfang) + "." + pfad.substr(anfang) + ".");
  if (const int fehlernummer = writeAll(datei.datei, inhalt); fehlernummer != 0) {
    closeFile(datei.datei);
    giveUp(datei, pfad, fehlernummer);
  }
  if (closeFile(datei.datei) != 0) {
    giveUp(datei, pfad, errno);
  }
  if (const int fehlernummer = renameOver(datei.temporaer, pfad); fehlernummer != 0) {
    giveUp(datei, pfad, fehlernummer);
  }
}

}  // namespace feldstamm::cli
