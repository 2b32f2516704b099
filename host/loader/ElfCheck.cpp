// The look at an ELF file before it is handed to the dynamic loader
// (elfError), and the libraries it asks for (elfNeeded): PluginFile.h.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/loader/HeaderFields.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::loader {

namespace {

using detail::asText;
using detail::jenseitsDesEndes;
using detail::zahl;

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

}  // namespace feldstamm::loader
