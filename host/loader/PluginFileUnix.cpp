// The opening of a plug-in file on Linux and other POSIX systems: opened
// once without blocking, looked at through the descriptor, handed to the
// loader by the descriptor's path (PluginFile.h).

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The loader knows a library by every name it was loaded under, as long as
// it stays loaded, and answers a name it knows with that library, whatever
// file the name leads to now. So the descriptor is handed over under a
// number whose path names no library loaded at the time: each candidate is
// held by a placeholder, a descriptor of the root folder, which no library
// can be, so that the loader can only know the candidate by its name
// (RTLD_NOLOAD); a free one takes the file (dup3), the known ones are let go
// again. Numbers come back once their libraries are unloaded. `nummer` is
// closed when moved; -1 stays -1, and so does a failure, with errno set.
int numberUnknownToLoader(int nummer) {
  if (nummer < 0) {
    return nummer;
  }
  std::vector<int> bekannt;  // placeholders at the numbers the loader knows
  int eigene = -1;
  for (;;) {
    const int platzhalter = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (platzhalter < 0) {
      break;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(platzhalter);
    if (void* geladen = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
      dlclose(geladen);
      bekannt.push_back(platzhalter);
      continue;
    }
    dlerror();  // the loader's refusal of the folder is of no interest
    eigene = dup3(nummer, platzhalter, O_CLOEXEC);
    if (eigene < 0) {
      const int fehler = errno;
      close(platzhalter);
      errno = fehler;
    }
    break;
  }
  const int fehler = errno;
  close(nummer);
  for (const int platzhalter : bekannt) {
    close(platzhalter);
  }
  errno = fehler;
  return eigene;
}

}  // namespace

std::variant<CheckedFile, FileRefusal> openPluginFile(const std::string& pfad, PermissionCheck rechte) {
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
  const int nummer = numberUnknownToLoader(open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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
      return FileRefusal(*std::move(fehler), true);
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
