// The opening of a plug-in file on Linux and other POSIX systems: opened
// once without blocking, looked at through the descriptor, handed to the
// loader by the descriptor's path (PluginFile.h).

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/loader/FilePermissions.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::loader {

namespace {

std::optional<std::string> keineRegulaereDatei(mode_t art) {
  if (S_ISREG(art)) {
    return std::nullopt;
  }
  if (S_ISDIR(art)) {
    return std::string("is a directory");
  }
  if (S_ISFIFO(art)) {
    return std::string("is a FIFO, not a regular file");
  }
  return std::string("is not a regular file");
}

// The sanitizers' runtimes that must be the first library of the process:
// loaded later, they end it with their own message and status.
bool isEarlyRuntime(const std::string& name) {
  for (const char* anfang : {"libasan.so", "libtsan.so", "libhwasan.so", "libmsan.so", "libclang_rt.asan",
                             "libclang_rt.tsan", "libclang_rt.hwasan", "libclang_rt.msan"}) {
    if (name.rfind(anfang, 0) == 0) {
      return true;
    }
  }
  return false;
}

// The loader knows a library by the name it was loaded under and answers a
// name it knows with that library, whatever file the name leads to now. So
// each descriptor path is handed to it once in a process: the descriptor is
// moved above every number given before. `nummer` is closed when moved; -1
// stays -1.
int ownErrno(int nummer) {
  static std::atomic<int> next{0};
  if (nummer < 0) {
    return nummer;
  }
  int eigene = nummer;
  if (nummer < next.load()) {
    eigene = fcntl(nummer, F_DUPFD_CLOEXEC, next.load());
    const int fehler = errno;
    close(nummer);
    errno = fehler;
  }
  if (eigene >= 0) {
    next.store(eigene + 1);
  }
  return eigene;
}

}  // namespace

std::variant<CheckedFile, std::string> openPluginFile(const std::string& pfad, PermissionCheck rechte) {
  // A special file is refused before it is opened: opening some has effects.
  struct stat vorher {};
  if (stat(pfad.c_str(), &vorher) != 0) {
    return std::string(std::strerror(errno));
  }
  if (auto fehler = keineRegulaereDatei(vorher.st_mode)) {
    return *std::move(fehler);
  }
  // Opened without blocking, and looked at again, in case it was replaced by
  // a FIFO in between; from here on only the open file counts.
  const int nummer = ownErrno(open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (nummer < 0) {
    return std::string(std::strerror(errno));
  }
  CheckedFile datei(nummer, "/proc/self/fd/" + std::to_string(nummer));
  struct stat offen {};
  if (fstat(nummer, &offen) != 0) {
    return std::string(std::strerror(errno));
  }
  if (auto fehler = keineRegulaereDatei(offen.st_mode)) {
    return *std::move(fehler);
  }
  const Reader lies = [nummer](std::uint64_t stelle, std::span<unsigned char> ziel) {
    std::size_t gelesen = 0;
    while (gelesen < ziel.size()) {
      const ssize_t n =
          pread(nummer, ziel.data() + gelesen, ziel.size() - gelesen, static_cast<off_t>(stelle + gelesen));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        return false;
      }
      gelesen += static_cast<std::size_t>(n);
    }
    return true;
  };
  const auto groesse = static_cast<std::uint64_t>(offen.st_size);
  if (auto fehler = elfError(groesse, lies)) {
    return *std::move(fehler);
  }
  for (const std::string& name : elfNeeded(groesse, lies)) {
    if (!isEarlyRuntime(name)) {
      continue;
    }
    if (void* geladen = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
      dlclose(geladen);
    } else {
      return "needs " + name +
             ", a sanitizer's runtime that only a program built with the same sanitizer can load; use that build's "
             "feldinfo";
    }
  }
  if (rechte == PermissionCheck::check) {
    if (auto fehler = permissionErrorOfFile(nummer, pfad)) {
      return *std::move(fehler);
    }
  }
  // The loader opens the descriptor's path, which needs /proc.
  if (access(datei.getLoadPath().c_str(), R_OK) != 0) {
    return "cannot be handed to the loader as the file checked: " + datei.getLoadPath() + ": " + std::strerror(errno) +
           " (is /proc mounted?)";
  }
  return datei;
}

CheckedFile::~CheckedFile() {
  if (fileHandle != -1) {
    close(static_cast<int>(fileHandle));
  }
}

}  // namespace feldstamm::loader
