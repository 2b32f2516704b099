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

// A signal ignored while the object lives: SIGXFSZ would end the program at
// a file size limit, SIGPIPE at a FIFO whose reader has gone, before it could
// say so or clean up; while they are ignored, the write fails with EFBIG or
// EPIPE instead.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signal) : signal(signal) {
    struct sigaction ignorieren {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    sigaction(signal, &ignorieren, &vorher);
  }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;
  ~IgnoredSignal() { sigaction(signal, &vorher, nullptr); }

 private:
  int signal;
  struct sigaction vorher {};
};

// How the name is written: a regular file, a link to one (the link is
// replaced, not followed) or nothing is replaced by a new file; a FIFO or a
// character device, or a link to one, is written into as the shell's ">"
// would, since it holds no file to keep whole and replacing it would remove
// the device or the FIFO its reader waits at.
enum class Way { replace, writeInto };

std::string kindOf(mode_t mode) {
  return S_ISSOCK(mode) ? "a socket" : S_ISBLK(mode) ? "a block device" : "neither a file nor a device";
}

Way wayOf(const std::string& pfad) {
  struct stat angaben {};
  // Whatever keeps the name from being looked at, the new file's creation
  // reports too.
  if (lstat(pfad.c_str(), &angaben) != 0) {
    return Way::replace;
  }
  if (S_ISLNK(angaben.st_mode) && stat(pfad.c_str(), &angaben) != 0) {
    return Way::replace;  // a link to nothing
  }
  if (S_ISREG(angaben.st_mode) || S_ISLNK(angaben.st_mode)) {
    return Way::replace;
  }
  if (S_ISFIFO(angaben.st_mode) || S_ISCHR(angaben.st_mode)) {
    return Way::writeInto;
  }
  if (S_ISDIR(angaben.st_mode)) {
    fail(pfad, EISDIR);
  }
  throw UsageError("cannot write '" + pfad + "': it is " + kindOf(angaben.st_mode) +
                   ", which a report neither replaces nor writes into (name a file, or - for standard output)");
}

void writeAll(int datei, std::string_view inhalt, const std::string& pfad) {
  std::size_t geschrieben = 0;
  while (geschrieben < inhalt.size()) {
    const auto ergebnis = ::write(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
    if (ergebnis < 0 && errno == EINTR) {
      continue;
    }
    if (ergebnis <= 0) {
      const int fehlernummer = ergebnis < 0 ? errno : ENOSPC;
      ::close(datei);
      fail(pfad, fehlernummer);
    }
    geschrieben += static_cast<std::size_t>(ergebnis);
  }
}

// Writes into the FIFO or device at the name, as ">" would.
void writeInto(const std::string& pfad, std::string_view inhalt) {
  const IgnoredSignal ohnePipeSignal(SIGPIPE);
  const int datei = ::open(pfad.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (datei < 0) {
    fail(pfad, errno);
  }
  struct stat offen {};
  if (fstat(datei, &offen) != 0 || !(S_ISFIFO(offen.st_mode) || S_ISCHR(offen.st_mode))) {
    ::close(datei);
    throw UsageError("cannot write '" + pfad + "': it was replaced while it was opened");
  }
  writeAll(datei, inhalt, pfad);
  if (::close(datei) != 0) {
    fail(pfad, errno);
  }
}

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
  if (wayOf(pfad) == Way::writeInto) {
    writeInto(pfad, inhalt);
    return;
  }
  const IgnoredSignal ohneSignal(SIGXFSZ);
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
