/*
 * Collects everything on the way to an open file into one chain and judges it by owner and mode.
 * permissionErrorOfFile walks twice: upwards from the path the system holds for the descriptor,
 * then downwards along the path as given, following links itself. Both walks compare device and
 * inode with the descriptor, so that the chain belongs to the file that was opened. Only when both
 * walks succeed does permissionError look at the chain, and it reports the first entry that fails.
 * The descriptor must stay open throughout.
 */
#include "host/loader/FilePermissions.h"

#include "host/loader/EscapedText.h"

#include <algorithm>
#include <cstdio>

#if !defined(_WIN32)
#  include <cerrno>
#  include <cstring>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace feldstamm::loader {

namespace {

constexpr std::uint32_t groupWrites = 020;
constexpr std::uint32_t othersWrite = 002;
constexpr std::uint32_t stickyBit = 01000;

// The mask leaves at most four octal digits, which fit the buffer with their terminator.
std::string octal(std::uint32_t modus) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(modus & 07777));
  return text;
}

// Call it only when one of the two write bits is set; with neither it would still answer "others".
std::string whoCanWrite(std::uint32_t modus) {
  const bool gruppe = (modus & groupWrites) != 0;
  const bool andere = (modus & othersWrite) != 0;
  return gruppe && andere ? "its group and others" : gruppe ? "its group" : "others";
}

}  // namespace

std::optional<std::string> permissionError(const std::vector<PathLink>& kette, std::uint32_t selbst) {
  for (const PathLink& glied : kette) {
    std::string text = glied.link ? "the link " : glied.ordner ? "the folder " : "the file ";
    text += glied.pfad;
    // Ownership is tested before the mode and for links too, because an owner can change the mode
    // of an entry whatever it is now.
    if (glied.owner != 0 && glied.owner != selbst) {
      text += " is owned by user ";
      text += std::to_string(glied.owner);
      text += ", not by root or this user (";
      text += std::to_string(selbst);
      text += "), who could replace the plug-in";
      return text;
    }
    const bool schreibbar = (glied.modus & (groupWrites | othersWrite)) != 0;
    // The sticky bit excuses folders only. A folder of mode 1777 passes, one of mode 0775 is
    // refused for its group, and a file that others may write to is refused even with the bit set.
    if (schreibbar && !glied.link && !(glied.ordner && (glied.modus & stickyBit) != 0)) {
      text += " is writable by ";
      text += whoCanWrite(glied.modus);
      text += " (mode ";
      text += octal(glied.modus);
      text += "), who could replace the plug-in: chmod go-w ";
      text += shellQuoted(glied.pfad);
      return text;
    }
  }
  return std::nullopt;
}

#if !defined(_WIN32)

std::optional<std::string> permissionErrorOfFile(int deskriptor, const std::string& alsGegeben) {
  // Taken from the descriptor, not from a path, so it describes the opened file even if the path
  // now leads elsewhere.
  struct stat datei {};
  if (fstat(deskriptor, &datei) != 0) {
    return std::string(std::strerror(errno));
  }
  // The path the system holds for the open file, every link resolved.
  const std::string verweis = "/proc/self/fd/" + std::to_string(deskriptor);
  std::string pfad(4096, '\0');
  const ssize_t laenge = readlink(verweis.c_str(), pfad.data(), pfad.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as too long.
  if (laenge < 0 || static_cast<std::size_t>(laenge) >= pfad.size()) {
    return "where the open file lies cannot be told (" + verweis + ": " +
           (laenge < 0 ? std::strerror(errno) : "too long") + ")";
  }
  pfad.resize(static_cast<std::size_t>(laenge));
  struct stat nachPfad {};
  // For a removed file Linux appends a note to this path, so stat fails or finds another inode.
  if (pfad.empty() || pfad.front() != '/' || stat(pfad.c_str(), &nachPfad) != 0 || nachPfad.st_dev != datei.st_dev ||
      nachPfad.st_ino != datei.st_ino) {
    return std::string("the file was moved or removed while it was checked");
  }
  std::vector<PathLink> kette;
  kette.push_back(
      {pfad, static_cast<std::uint32_t>(datei.st_uid), static_cast<std::uint32_t>(datei.st_mode & 07777), false});
  std::string ordner = pfad;
  // For /usr/lib/x.so this adds /usr/lib, /usr and /, then stops. The root is therefore in the
  // chain even when the file lies directly in it.
  while (ordner != "/") {
    const auto trenner = ordner.find_last_of('/');
    ordner = trenner == 0 ? std::string("/") : ordner.substr(0, trenner);
    struct stat angaben {};
    if (lstat(ordner.c_str(), &angaben) != 0) {
      return "the folder " + ordner + ": " + std::strerror(errno);
    }
    kette.push_back({ordner, static_cast<std::uint32_t>(angaben.st_uid),
                     static_cast<std::uint32_t>(angaben.st_mode & 07777), true});
  }

  // The path as given, a name at a time from the root (a relative one from
  // the current folder, whose path the system holds resolved): a link's
  // target continues the walk from the folder that holds the link.
  std::vector<std::string> namen;  // those still to walk, the next last
  // Adds the parts of a path in reverse, so that the next pop_back gives its first name: a/b is
  // stored as b, a. Empty parts from leading or doubled slashes are dropped.
  const auto dazu = [&namen](const std::string& weg) {
    std::vector<std::string> teile;
    for (std::size_t anfang = 0; anfang <= weg.size();) {
      const std::size_t ende = std::min(weg.find('/', anfang), weg.size());
      if (ende > anfang) {
        teile.push_back(weg.substr(anfang, ende - anfang));
      }
      anfang = ende + 1;
    }
    namen.insert(namen.end(), teile.rbegin(), teile.rend());
  };
  dazu(alsGegeben);
  if (alsGegeben.empty() || alsGegeben.front() != '/') {
    std::string hier(4096, '\0');
    if (getcwd(hier.data(), hier.size()) == nullptr) {
      return "the current folder cannot be told: " + std::string(std::strerror(errno));
    }
    hier.resize(std::strlen(hier.c_str()));
    // Added after the given path, so the names of the current folder are taken first.
    dazu(hier);
  }
  // The root is not added again here, as the first walk ended with it.
  std::string aktuell = "/";
  std::size_t verfolgt = 0;
  while (!namen.empty()) {
    const std::string name = std::move(namen.back());
    namen.pop_back();
    if (name == ".") {
      continue;
    }
    if (name == "..") {
      const auto trenner = aktuell.find_last_of('/');
      // Cutting off the last name is enough, because `aktuell` holds only names already found not
      // to be links. At the root it stays at the root.
      aktuell = trenner == 0 ? std::string("/") : aktuell.substr(0, trenner);
      continue;
    }
    std::string weiter = aktuell;
    if (weiter != "/") {
      weiter += '/';
    }
    weiter += name;
    // lstat, so that a link is seen itself and not its target.
    struct stat angaben {};
    if (lstat(weiter.c_str(), &angaben) != 0) {
      return std::string("the file was moved or removed while it was checked");
    }
    if (S_ISLNK(angaben.st_mode)) {
      // The folder holding the link is checked already; the link's own
      // permission bits mean nothing.
      kette.push_back({weiter, static_cast<std::uint32_t>(angaben.st_uid), 0, false, true});
      std::string ziel(4096, '\0');
      const ssize_t zielLaenge = readlink(weiter.c_str(), ziel.data(), ziel.size());
      // As the system, which gives up after 40 links.
      if (zielLaenge <= 0 || static_cast<std::size_t>(zielLaenge) >= ziel.size() || ++verfolgt > 40) {
        return "the link " + weiter + " cannot be followed";
      }
      ziel.resize(static_cast<std::size_t>(zielLaenge));
      // A relative target continues from `aktuell`, which still names the folder holding the link.
      // The target's names go on top of those left, so the rest of the path follows after them.
      if (ziel.front() == '/') {
        aktuell = "/";
      }
      dazu(ziel);
      continue;
    }
    if (namen.empty()) {
      // The file at the end: the one that was opened, checked above.
      if (angaben.st_dev != datei.st_dev || angaben.st_ino != datei.st_ino) {
        return std::string("the file was moved or removed while it was checked");
      }
      break;
    }
    // Folders from the first walk can appear twice; each entry is judged alone, so this does not
    // change the verdict.
    kette.push_back({weiter, static_cast<std::uint32_t>(angaben.st_uid),
                     static_cast<std::uint32_t>(angaben.st_mode & 07777), true});
    aktuell = weiter;
  }
  // The effective user id counts, since file access is decided by it.
  return permissionError(kette, static_cast<std::uint32_t>(geteuid()));
}

#endif

}  // namespace feldstamm::loader
