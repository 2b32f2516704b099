/*
 * Reads a text file line by line and counts the lines, so that a caller's message can name the
 * place of the last one.
 */
#include "tools/feldinfo_cli/LineReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "tools/cli/UsageError.h"

namespace feldstamm::feldinfo_cli {

using cli::UsageError;

LineReader::LineReader(std::string name_, const std::string& pfad)
    : name(std::move(name_)), datei(std::filesystem::path(std::u8string(pfad.begin(), pfad.end())), std::ios::binary) {
  if (!datei) {
    throw UsageError("cannot read " + name + ": " + std::strerror(errno));
  }
}

bool LineReader::next(std::string& zeile) {
  if (!std::getline(datei, zeile)) {
    // getline also fails on a read error; only eof without bad is the end. A last line without a
    // newline is still delivered first.
    if (datei.bad() || !datei.eof()) {
      throw UsageError("cannot read " + name + ": the read failed");
    }
    return false;
  }
  ++nummer;
  if (!zeile.empty() && zeile.back() == '\r') {
    zeile.pop_back();
  }
  return true;
}

std::string LineReader::stelle() const { return name + " line " + std::to_string(nummer); }

}  // namespace feldstamm::feldinfo_cli
