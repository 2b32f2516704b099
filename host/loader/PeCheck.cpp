// The look at a PE file (a Windows DLL) before it is handed to the system's
// loader (peError): PluginFile.h. Built on every platform, so that its tests
// run on Linux too.

#include <algorithm>
#include <array>
#include <cstdint>

#include "host/loader/HeaderFields.h"
#include "host/loader/PluginFile.h"

namespace feldstamm::loader {

namespace {

using detail::asText;
using detail::jenseitsDesEndes;
using detail::zahl;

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

}  // namespace feldstamm::loader
