/*
 * Reads a file line by line and counts the lines, so that after naechste() a caller can name the
 * place of a fault with stelle().
 */
#include "tools/feldinfo_cli/Zeilendatei.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "tools/kommandozeile/Bedienfehler.h"

namespace feldstamm::cli {

Zeilendatei::Zeilendatei(std::string name_, const std::string& pfad)
    : name(std::move(name_)), datei(std::filesystem::path(std::u8string(pfad.begin(), pfad.end())), std::ios::binary) {
  if (!datei) {
    throw Bedienfehler("cannot read " + name + ": " + std::strerror(errno));
  }
}

bool Zeilendatei::naechste(std::string& zeile) {
  if (!std::getline(datei, zeile)) {
    // At the plain end eof is set without bad; another failure is an error, not an end.
    if (datei.bad() || !datei.eof()) {
      throw Bedienfehler("cannot read " + name + ": the read failed");
    }
    return false;
  }
  ++nummer;
  // Binary mode leaves the CR of a CR LF ending in the line.
  if (!zeile.empty() && zeile.back() == '\r') {
    zeile.pop_back();
  }
  return true;
}

std::string Zeilendatei::stelle() const { return name + " line " + std::to_string(nummer); }

}  // namespace feldstamm::cli
