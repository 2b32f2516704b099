/*
 * Finds out from a plug-in file's own headers whether the file is cut short, without loading it.
 * pluginDateiFehler refuses what is no regular file, opens the rest and passes the size and a
 * reading function to peFehler on Windows and to elfFehler elsewhere. These two compute where each
 * table and each segment or section ends and compare that with the size. A part is read only after
 * its place was checked against the size, and the first fault found is returned as text; nullopt
 * means that none was found.
 */
#include "tools/feldinfo_cli/PluginDatei.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <cerrno>
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace feldstamm::cli {
namespace {

std::string alsText(std::uint64_t wert) { return std::to_string(wert); }

// An unsigned little- or big-endian number of `breite` bytes at `stelle` of a
// header already read.
std::uint64_t zahl(std::span<const unsigned char> bytes, std::size_t stelle, std::size_t breite, bool grossEndian) {
  // Takes the most significant byte first in either order: for the little-endian bytes 34 12, i =
  // 0 picks index 1, then index 0 follows, giving 0x1234. The caller makes sure that stelle +
  // breite lies within the bytes and that breite is at most 8.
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
  // Compares with a subtraction, as anfang + laenge could wrap around; the first test keeps the
  // subtraction from going below zero. With anfang 100, laenge 50 and groesse 120, only 20 bytes
  // are left, so the part ends at byte 150 and is reported. A part that ends exactly at the end of
  // the file is accepted.
  if (anfang <= groesse && laenge <= groesse - anfang) {
    return std::nullopt;
  }
  const std::string ende = laenge <= UINT64_MAX - anfang ? "at byte " + alsText(anfang + laenge) : "beyond 2^64";
  return "truncated: " + was + " ends " + ende + ", the file has " + alsText(groesse) + " bytes";
}

// Where the fields of the ELF header and of a program header lie, per class.
struct ElfLayout {
  std::size_t kopfGroesse;  // the ELF header
  std::size_t phoff, phoffBreite;
  std::size_t phentsize;  // e_phentsize (2 bytes)
  std::size_t phnum;      // e_phnum (2 bytes)
  std::size_t phGroesse;  // one program header
  std::size_t pOffset, pFilesz, pBreite;
};
// In bytes from the start of the header or entry: in elf64 the 8 bytes of phoff run from 32 up to
// 40.
constexpr ElfLayout elf32{52, 28, 4, 42, 44, 32, 4, 16, 4};
constexpr ElfLayout elf64{64, 32, 8, 54, 56, 56, 8, 32, 8};
constexpr std::array<unsigned char, 4> elfMagie = {0x7F, 'E', 'L', 'F'};

}  // namespace

// Reads the header in three steps, because each tells how to read the next: the magic bytes, then
// class and byte order, then the whole header in the layout they select. After that it walks the
// program headers.
std::optional<std::string> elfFehler(std::uint64_t groesse, const Leser& lies) {
  std::array<unsigned char, 64> kopf{};
  if (groesse == 0) {
    return std::string("empty file, not a shared library");
  }
  if (groesse < elfMagie.size() || !lies(0, std::span(kopf).first(elfMagie.size())) ||
      !std::equal(elfMagie.begin(), elfMagie.end(), kopf.begin())) {
    return std::string("not an ELF file");
  }
  // The class and the byte order, which tell the header's length.
  constexpr std::size_t kennungGroesse = 6;
  // A file of 5 bytes that starts with the magic is thus called truncated, ending at byte 6, and
  // not "not an ELF file".
  if (auto fehler = jenseitsDesEndes("the ELF header", 0, kennungGroesse, groesse)) {
    return fehler;
  }
  if (!lies(0, std::span(kopf).first(kennungGroesse))) {
    return std::string("the ELF header cannot be read");
  }
  const unsigned char klasse = kopf[4];
  const unsigned char ordnung = kopf[5];
  if (klasse != 1 && klasse != 2) {
    return "unknown ELF class " + alsText(klasse);
  }
  if (ordnung != 1 && ordnung != 2) {
    return "unknown ELF byte order " + alsText(ordnung);
  }
  const ElfLayout& layout = klasse == 1 ? elf32 : elf64;
  const bool gross = ordnung == 2;
  if (auto fehler = jenseitsDesEndes("the ELF header", 0, layout.kopfGroesse, groesse)) {
    return fehler;
  }
  if (!lies(0, std::span(kopf).first(layout.kopfGroesse))) {
    return std::string("the ELF header cannot be read");
  }
  const std::uint64_t phoff = zahl(kopf, layout.phoff, layout.phoffBreite, gross);
  const std::uint64_t phentsize = zahl(kopf, layout.phentsize, 2, gross);
  const std::uint64_t phnum = zahl(kopf, layout.phnum, 2, gross);
  // The entries below are read in steps of layout.phGroesse, so another size would put the fields
  // in the wrong places. Without entries the size has no effect and is not looked at.
  if (phnum != 0 && phentsize != layout.phGroesse) {
    return "unexpected ELF program header size " + alsText(phentsize);
  }
  // phnum has two bytes, so the product is at most 65535 * 56 = 3669960 and cannot overflow. Once
  // the table is known to lie in the file, the positions computed in the loop cannot either.
  if (auto fehler = jenseitsDesEndes("the program header table", phoff, phnum * layout.phGroesse, groesse)) {
    return fehler;
  }
  std::vector<unsigned char> eintrag(layout.phGroesse);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    if (!lies(phoff + i * layout.phGroesse, eintrag)) {
      return "program header " + alsText(i) + " cannot be read";
    }
    const std::uint64_t offset = zahl(eintrag, layout.pOffset, layout.pBreite, gross);
    const std::uint64_t filesz = zahl(eintrag, layout.pFilesz, layout.pBreite, gross);
    if (filesz == 0) {
      continue;  // nothing of it in the file
    }
    // A mapping may reach beyond the end of a file without an error; touching its missing pages
    // then ends the process with SIGBUS.
    if (auto fehler = jenseitsDesEndes("segment " + alsText(i), offset, filesz, groesse)) {
      return fehler;
    }
  }
  return std::nullopt;
}

namespace {

// Where the fields of a PE file lie that the check reads.
constexpr std::size_t dosKopfGroesse = 64;
constexpr std::size_t eLfanew = 0x3C;  // 4 bytes: where "PE\0\0" stands
constexpr std::size_t coffNach = 4;    // the COFF header follows the signature
constexpr std::size_t coffGroesse = 20;
constexpr std::size_t coffAnzahlAbschnitte = 2;    // 2 bytes, within the COFF header
constexpr std::size_t coffOptionalGroesse = 16;    // 2 bytes, within the COFF header
constexpr std::size_t optionalSizeOfHeaders = 60;  // 4 bytes, within the optional header, PE32 and PE32+
constexpr std::size_t abschnittGroesse = 40;
constexpr std::size_t abschnittSizeOfRawData = 16;     // 4 bytes, within a section header
constexpr std::size_t abschnittPointerToRawData = 20;  // 4 bytes, within a section header
constexpr std::array<unsigned char, 4> peSignatur = {'P', 'E', 0, 0};

}  // namespace

// Follows the chain of a PE file: the DOS header gives the place of the signature, the COFF header
// behind it the number of sections and the optional header's length, and the section table follows
// that. With the signature at 128, the optional header starts at 152; if it has 240 bytes, the
// table starts at 392, and three sections end it at 512.
std::optional<std::string> peFehler(std::uint64_t groesse, const Leser& lies) {
  std::array<unsigned char, dosKopfGroesse> dos{};
  if (groesse == 0) {
    return std::string("empty file, not a DLL");
  }
  // Two bytes decide the kind of file; one that starts with MZ but has fewer than 64 bytes is
  // reported as truncated.
  if (groesse < 2 || !lies(0, std::span(dos).first(2)) || dos[0] != 'M' || dos[1] != 'Z') {
    return std::string("not a PE file");
  }
  if (auto fehler = jenseitsDesEndes("the DOS header", 0, dosKopfGroesse, groesse)) {
    return fehler;
  }
  if (!lies(0, dos)) {
    return std::string("the DOS header cannot be read");
  }
  const std::uint64_t pe = zahl(dos, eLfanew, 4, false);
  if (auto fehler = jenseitsDesEndes("the PE header", pe, coffNach + coffGroesse, groesse)) {
    return fehler;
  }
  std::array<unsigned char, coffNach + coffGroesse> kopf{};
  if (!lies(pe, kopf) || !std::equal(peSignatur.begin(), peSignatur.end(), kopf.begin())) {
    return std::string("not a PE file: no PE signature");
  }
  const std::uint64_t abschnitte = zahl(kopf, coffNach + coffAnzahlAbschnitte, 2, false);
  const std::uint64_t optionalGroesse = zahl(kopf, coffNach + coffOptionalGroesse, 2, false);
  const std::uint64_t optional = pe + coffNach + coffGroesse;
  // The field read below ends at byte 64 of the optional header; in a shorter one that read would
  // run into the section table.
  if (optionalGroesse < optionalSizeOfHeaders + 4) {
    return "optional header too small: " + alsText(optionalGroesse) + " bytes";
  }
  if (auto fehler = jenseitsDesEndes("the optional header", optional, optionalGroesse, groesse)) {
    return fehler;
  }
  const std::uint64_t tabelle = optional + optionalGroesse;
  if (auto fehler = jenseitsDesEndes("the section table", tabelle, abschnitte * abschnittGroesse, groesse)) {
    return fehler;
  }
  std::array<unsigned char, 4> wert{};
  if (!lies(optional + optionalSizeOfHeaders, wert)) {
    return std::string("the optional header cannot be read");
  }
  if (auto fehler = jenseitsDesEndes("the header area", 0, zahl(wert, 0, 4, false), groesse)) {
    return fehler;
  }
  std::array<unsigned char, abschnittGroesse> abschnitt{};
  for (std::uint64_t i = 0; i < abschnitte; ++i) {
    if (!lies(tabelle + i * abschnittGroesse, abschnitt)) {
      return "section header " + alsText(i) + " cannot be read";
    }
    const std::uint64_t laenge = zahl(abschnitt, abschnittSizeOfRawData, 4, false);
    const std::uint64_t anfang = zahl(abschnitt, abschnittPointerToRawData, 4, false);
    if (laenge == 0) {
      continue;  // uninitialised data: nothing in the file
    }
    // With 512 bytes of raw data from byte 1024 on, the file needs at least 1536 bytes.
    if (auto fehler = jenseitsDesEndes("section " + alsText(i), anfang, laenge, groesse)) {
      return fehler;
    }
  }
  return std::nullopt;
}

#if defined(_WIN32)

namespace {

// The system's text for an error code, in UTF-8, without the line end.
std::string systemFehler(DWORD code) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores the address of a buffer of its own in
  // text, hence the cast and the LocalFree. If it finds no message, text stays null and the result
  // is "error (error N)".
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string ergebnis;
  if (text != nullptr) {
    // The length -1 makes the count include the terminating NUL, so 1 stands for an empty text.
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
  return (ergebnis.empty() ? std::string("error") : ergebnis) + " (error " + alsText(code) + ")";
}

}  // namespace

// The narrow API as the loader's LoadLibraryA, so that both see the same file.
std::optional<std::string> pluginDateiFehler(const std::string& pfad) {
  const DWORD attribute = GetFileAttributesA(pfad.c_str());
  if (attribute == INVALID_FILE_ATTRIBUTES) {
    return systemFehler(GetLastError());
  }
  // Asked before opening, as CreateFileA refuses a directory opened this way with a mere access
  // error.
  if ((attribute & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::string("is a directory");
  }
  HANDLE datei = CreateFileA(pfad.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (datei == INVALID_HANDLE_VALUE) {
    return systemFehler(GetLastError());
  }
  // The branches below fill this in instead of returning, so that they all come to the one
  // CloseHandle.
  std::optional<std::string> fehler;
  LARGE_INTEGER groesse{};
  if (GetFileType(datei) != FILE_TYPE_DISK) {
    fehler = "is not a regular file";
  } else if (!GetFileSizeEx(datei, &groesse)) {
    fehler = "its size cannot be read: " + systemFehler(GetLastError());
  } else {
    // Sets the position for each read, since the headers are not read one after another. ReadFile
    // also succeeds at the end of the file with fewer bytes, so the count has to be compared.
    const Leser lies = [datei](std::uint64_t stelle, std::span<unsigned char> ziel) {
      LARGE_INTEGER ziel_stelle{};
      ziel_stelle.QuadPart = static_cast<LONGLONG>(stelle);
      DWORD gelesen = 0;
      return SetFilePointerEx(datei, ziel_stelle, nullptr, FILE_BEGIN) &&
             ReadFile(datei, ziel.data(), static_cast<DWORD>(ziel.size()), &gelesen, nullptr) && gelesen == ziel.size();
    };
    fehler = peFehler(static_cast<std::uint64_t>(groesse.QuadPart), lies);
  }
  CloseHandle(datei);
  return fehler;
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

// The file descriptor, closed when the object goes.
class Deskriptor {
 public:
  explicit Deskriptor(int nummer) : nummer(nummer) {}
  // A copy would close the same descriptor a second time.
  Deskriptor(const Deskriptor&) = delete;
  Deskriptor& operator=(const Deskriptor&) = delete;
  ~Deskriptor() {
    if (nummer >= 0) {
      close(nummer);
    }
  }
  int nummer;
};

}  // namespace

std::optional<std::string> pluginDateiFehler(const std::string& pfad) {
  // A special file is refused before it is opened: opening some has effects.
  struct stat vorher {};
  // stat follows symbolic links, so a link to a library is judged by its target.
  if (stat(pfad.c_str(), &vorher) != 0) {
    return std::string(std::strerror(errno));
  }
  if (auto fehler = keineRegulaereDatei(vorher.st_mode)) {
    return fehler;
  }
  // Opened without blocking, and looked at again, in case it was replaced by
  // a FIFO in between.
  const Deskriptor datei(open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (datei.nummer < 0) {
    return std::string(std::strerror(errno));
  }
  // From here on the type, the size and the reads all belong to the opened file, even if the path
  // now names another.
  struct stat offen {};
  if (fstat(datei.nummer, &offen) != 0) {
    return std::string(std::strerror(errno));
  }
  if (auto fehler = keineRegulaereDatei(offen.st_mode)) {
    return fehler;
  }
  // pread may return fewer bytes than asked for, so it is repeated from where it stopped, also
  // after a signal. Zero means that the file ended early, for instance because it shrank after
  // fstat, and counts as a failed read.
  const Leser lies = [&datei](std::uint64_t stelle, std::span<unsigned char> ziel) {
    std::size_t gelesen = 0;
    while (gelesen < ziel.size()) {
      const ssize_t n =
          pread(datei.nummer, ziel.data() + gelesen, ziel.size() - gelesen, static_cast<off_t>(stelle + gelesen));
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
  return elfFehler(static_cast<std::uint64_t>(offen.st_size), lies);
}

#endif

}  // namespace feldstamm::cli
