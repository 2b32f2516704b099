#include "host/loader/PluginFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <cerrno>
#  include <dlfcn.h>
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>

#  include "host/loader/FilePermissions.h"
#endif

namespace feldstamm::loader {

namespace {

std::string asText(std::uint64_t wert) { return std::to_string(wert); }

// An unsigned little- or big-endian number of `breite` bytes at `stelle` of a
// header already read.
std::uint64_t zahl(std::span<const unsigned char> bytes, std::size_t stelle, std::size_t breite, bool grossEndian) {
  std::uint64_t wert = 0;
  for (std::size_t i = 0; i < breite; ++i) {
    const unsigned char byte = bytes[stelle + (grossEndian ? i : breite - 1 - i)];
    wert = (wert << 8) | byte;
  }
  return wert;
}

// "ends at byte N, beyond the end of the file (M bytes)" or nullopt.
std::optional<std::string> jenseitsDesEndes(const std::string& was, std::uint64_t anfang, std::uint64_t laenge,
                                            std::uint64_t groesse) {
  if (anfang <= groesse && laenge <= groesse - anfang) {
    return std::nullopt;
  }
  const std::string ende = laenge <= UINT64_MAX - anfang ? "at byte " + asText(anfang + laenge) : "beyond 2^64";
  return "truncated: " + was + " ends " + ende + ", the file has " + asText(groesse) + " bytes";
}

// Where the fields of the ELF header and of a program header lie, per class.
struct ElfLayout {
  std::size_t headerSize;  // the ELF header
  std::size_t phoff, phoffWidth;
  std::size_t phentsize;  // e_phentsize (2 bytes)
  std::size_t phnum;      // e_phnum (2 bytes)
  std::size_t phSize;     // one program header
  std::size_t pOffset, pFilesz, pWidth;
  std::size_t pVaddr;   // p_vaddr (pWidth bytes); p_type is 4 bytes at 0
  std::size_t dynSize;  // one entry of the dynamic section: d_tag, d_val of pWidth bytes each
};
constexpr ElfLayout elf32{52, 28, 4, 42, 44, 32, 4, 16, 4, 8, 8};
constexpr ElfLayout elf64{64, 32, 8, 54, 56, 56, 8, 32, 8, 16, 16};
constexpr std::array<unsigned char, 4> elfMagic = {0x7F, 'E', 'L', 'F'};

}  // namespace

std::optional<std::string> elfError(std::uint64_t groesse, const Reader& lies) {
  std::array<unsigned char, 64> kopf{};
  if (groesse == 0) {
    return std::string("empty file, not a shared library");
  }
  if (groesse < elfMagic.size() || !lies(0, std::span(kopf).first(elfMagic.size())) ||
      !std::equal(elfMagic.begin(), elfMagic.end(), kopf.begin())) {
    return std::string("not an ELF file");
  }
  // The class and the byte order, which tell the header's length.
  constexpr std::size_t kennungGroesse = 6;
  if (auto fehler = jenseitsDesEndes("the ELF header", 0, kennungGroesse, groesse)) {
    return fehler;
  }
  if (!lies(0, std::span(kopf).first(kennungGroesse))) {
    return std::string("the ELF header cannot be read");
  }
  const unsigned char klasse = kopf[4];
  const unsigned char ordnung = kopf[5];
  if (klasse != 1 && klasse != 2) {
    return "unknown ELF class " + asText(klasse);
  }
  if (ordnung != 1 && ordnung != 2) {
    return "unknown ELF byte order " + asText(ordnung);
  }
  const ElfLayout& layout = klasse == 1 ? elf32 : elf64;
  const bool toUpper = ordnung == 2;
  if (auto fehler = jenseitsDesEndes("the ELF header", 0, layout.headerSize, groesse)) {
    return fehler;
  }
  if (!lies(0, std::span(kopf).first(layout.headerSize))) {
    return std::string("the ELF header cannot be read");
  }
  const std::uint64_t phoff = zahl(kopf, layout.phoff, layout.phoffWidth, toUpper);
  const std::uint64_t phentsize = zahl(kopf, layout.phentsize, 2, toUpper);
  const std::uint64_t phnum = zahl(kopf, layout.phnum, 2, toUpper);
  if (phnum != 0 && phentsize != layout.phSize) {
    return "unexpected ELF program header size " + asText(phentsize);
  }
  if (auto fehler = jenseitsDesEndes("the program header table", phoff, phnum * layout.phSize, groesse)) {
    return fehler;
  }
  std::vector<unsigned char> eintrag(layout.phSize);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    if (!lies(phoff + i * layout.phSize, eintrag)) {
      return "program header " + asText(i) + " cannot be read";
    }
    const std::uint64_t offset = zahl(eintrag, layout.pOffset, layout.pWidth, toUpper);
    const std::uint64_t filesz = zahl(eintrag, layout.pFilesz, layout.pWidth, toUpper);
    if (filesz == 0) {
      continue;  // nothing of it in the file
    }
    if (auto fehler = jenseitsDesEndes("segment " + asText(i), offset, filesz, groesse)) {
      return fehler;
    }
  }
  return std::nullopt;
}

namespace {

constexpr std::uint64_t ptLoad = 1;
constexpr std::uint64_t ptDynamic = 2;
constexpr std::uint64_t dtNull = 0;
constexpr std::uint64_t dtNeeded = 1;
constexpr std::uint64_t dtStrtab = 5;
// A library name longer than this is not read.
constexpr std::size_t namensGrenze = 4096;

struct Segment {
  std::uint64_t typ, offset, filesz, vaddr;
};

}  // namespace

std::vector<std::string> elfNeeded(std::uint64_t groesse, const Reader& lies) {
  if (elfError(groesse, lies)) {
    return {};
  }
  std::array<unsigned char, 64> kopf{};
  lies(0, std::span(kopf).first(6));
  const ElfLayout& layout = kopf[4] == 1 ? elf32 : elf64;
  const bool toUpper = kopf[5] == 2;
  lies(0, std::span(kopf).first(layout.headerSize));
  const std::uint64_t phoff = zahl(kopf, layout.phoff, layout.phoffWidth, toUpper);
  const std::uint64_t phnum = zahl(kopf, layout.phnum, 2, toUpper);
  std::vector<Segment> segmente;
  std::vector<unsigned char> eintrag(layout.phSize);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    if (!lies(phoff + i * layout.phSize, eintrag)) {
      return {};
    }
    segmente.push_back({zahl(eintrag, 0, 4, toUpper), zahl(eintrag, layout.pOffset, layout.pWidth, toUpper),
                        zahl(eintrag, layout.pFilesz, layout.pWidth, toUpper),
                        zahl(eintrag, layout.pVaddr, layout.pWidth, toUpper)});
  }
  const auto dynamisch =
      std::find_if(segmente.begin(), segmente.end(), [](const Segment& s) { return s.typ == ptDynamic; });
  if (dynamisch == segmente.end()) {
    return {};
  }
  // The entries: the offsets of the names in the string table, and where
  // that table is in memory.
  std::vector<std::uint64_t> namen;
  std::optional<std::uint64_t> tabelle;
  std::vector<unsigned char> dyn(layout.dynSize);
  for (std::uint64_t stelle = 0; stelle + layout.dynSize <= dynamisch->filesz; stelle += layout.dynSize) {
    if (!lies(dynamisch->offset + stelle, dyn)) {
      return {};
    }
    const std::uint64_t tag = zahl(dyn, 0, layout.pWidth, toUpper);
    const std::uint64_t wert = zahl(dyn, layout.pWidth, layout.pWidth, toUpper);
    if (tag == dtNull) {
      break;
    }
    if (tag == dtNeeded) {
      namen.push_back(wert);
    } else if (tag == dtStrtab) {
      tabelle = wert;
    }
  }
  if (!tabelle) {
    return {};
  }
  // The string table's place in the file, from the segment that maps it.
  const auto abbildung = std::find_if(segmente.begin(), segmente.end(), [&](const Segment& s) {
    return s.typ == ptLoad && *tabelle >= s.vaddr && *tabelle - s.vaddr < s.filesz;
  });
  if (abbildung == segmente.end()) {
    return {};
  }
  const std::uint64_t anfang = abbildung->offset + (*tabelle - abbildung->vaddr);
  std::vector<std::string> ergebnis;
  for (const std::uint64_t name : namen) {
    std::string text;
    std::array<unsigned char, 1> zeichen{};
    while (text.size() < namensGrenze && anfang + name + text.size() < groesse &&
           lies(anfang + name + text.size(), zeichen) && zeichen[0] != 0) {
      text.push_back(static_cast<char>(zeichen[0]));
    }
    ergebnis.push_back(std::move(text));
  }
  return ergebnis;
}

namespace {

// Where the fields of a PE file lie that the check reads.
constexpr std::size_t dosHeaderSize = 64;
constexpr std::size_t eLfanew = 0x3C;  // 4 bytes: where "PE\0\0" stands
constexpr std::size_t coffAfter = 4;   // the COFF header follows the signature
constexpr std::size_t coffSize = 20;
constexpr std::size_t coffNumberOfSections = 2;    // 2 bytes, within the COFF header
constexpr std::size_t coffOptionalSize = 16;       // 2 bytes, within the COFF header
constexpr std::size_t optionalSizeOfHeaders = 60;  // 4 bytes, within the optional header, PE32 and PE32+
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t sectionSizeOfRawData = 16;     // 4 bytes, within a section header
constexpr std::size_t sectionPointerToRawData = 20;  // 4 bytes, within a section header
constexpr std::array<unsigned char, 4> peSignature = {'P', 'E', 0, 0};

}  // namespace

std::optional<std::string> peError(std::uint64_t groesse, const Reader& lies) {
  std::array<unsigned char, dosHeaderSize> dos{};
  if (groesse == 0) {
    return std::string("empty file, not a DLL");
  }
  if (groesse < 2 || !lies(0, std::span(dos).first(2)) || dos[0] != 'M' || dos[1] != 'Z') {
    return std::string("not a PE file");
  }
  if (auto fehler = jenseitsDesEndes("the DOS header", 0, dosHeaderSize, groesse)) {
    return fehler;
  }
  if (!lies(0, dos)) {
    return std::string("the DOS header cannot be read");
  }
  const std::uint64_t pe = zahl(dos, eLfanew, 4, false);
  if (auto fehler = jenseitsDesEndes("the PE header", pe, coffAfter + coffSize, groesse)) {
    return fehler;
  }
  std::array<unsigned char, coffAfter + coffSize> kopf{};
  if (!lies(pe, kopf) || !std::equal(peSignature.begin(), peSignature.end(), kopf.begin())) {
    return std::string("not a PE file: no PE signature");
  }
  const std::uint64_t abschnitte = zahl(kopf, coffAfter + coffNumberOfSections, 2, false);
  const std::uint64_t optionalGroesse = zahl(kopf, coffAfter + coffOptionalSize, 2, false);
  const std::uint64_t optional = pe + coffAfter + coffSize;
  if (optionalGroesse < optionalSizeOfHeaders + 4) {
    return "optional header too small: " + asText(optionalGroesse) + " bytes";
  }
  if (auto fehler = jenseitsDesEndes("the optional header", optional, optionalGroesse, groesse)) {
    return fehler;
  }
  const std::uint64_t tabelle = optional + optionalGroesse;
  if (auto fehler = jenseitsDesEndes("the section table", tabelle, abschnitte * sectionHeaderSize, groesse)) {
    return fehler;
  }
  std::array<unsigned char, 4> wert{};
  if (!lies(optional + optionalSizeOfHeaders, wert)) {
    return std::string("the optional header cannot be read");
  }
  if (auto fehler = jenseitsDesEndes("the header area", 0, zahl(wert, 0, 4, false), groesse)) {
    return fehler;
  }
  std::array<unsigned char, sectionHeaderSize> section{};
  for (std::uint64_t i = 0; i < abschnitte; ++i) {
    if (!lies(tabelle + i * sectionHeaderSize, section)) {
      return "section header " + asText(i) + " cannot be read";
    }
    const std::uint64_t laenge = zahl(section, sectionSizeOfRawData, 4, false);
    const std::uint64_t anfang = zahl(section, sectionPointerToRawData, 4, false);
    if (laenge == 0) {
      continue;  // uninitialised data: nothing in the file
    }
    if (auto fehler = jenseitsDesEndes("section " + asText(i), anfang, laenge, groesse)) {
      return fehler;
    }
  }
  return std::nullopt;
}

#if defined(_WIN32)

namespace {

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
std::variant<CheckedFile, std::string> openPluginFile(const std::string& pfad, PermissionCheck) {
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

#else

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

#endif

CheckedFile::CheckedFile(std::intptr_t fileHandle, std::string loadPath)
    : fileHandle(fileHandle), loadPath(std::move(loadPath)) {}

CheckedFile::CheckedFile(CheckedFile&& andere) noexcept
    : fileHandle(std::exchange(andere.fileHandle, -1)), loadPath(std::move(andere.loadPath)) {}

const std::string& CheckedFile::getLoadPath() const { return loadPath; }

std::optional<std::string> pluginFileError(const std::string& pfad, PermissionCheck rechte) {
  auto ergebnis = openPluginFile(pfad, rechte);
  if (auto* fehler = std::get_if<std::string>(&ergebnis)) {
    return std::move(*fehler);
  }
  return std::nullopt;
}

}  // namespace feldstamm::loader
