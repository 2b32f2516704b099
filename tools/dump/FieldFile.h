#pragma once

// dump --fields: the field ids of a file, one a line or those of a dump.

#include <string>
#include <vector>

#include "tools/dump/LineReader.h"

namespace feldstamm::dump {

// --fields FILE: the field ids of a dump (the "field" of its queries) when
// its first line begins with '{', else one id a line (a trailing CR
// stripped, empty lines skipped). Each id must be UTF-8 that Windows-1252
// can hold, of at most longestInputLine bytes. Throws UsageError for a file
// that cannot be read and for a line that is neither.
std::vector<std::string> readFieldFile(const std::string& path);
// The same from a file being read.
std::vector<std::string> readFieldFile(LineReader& file);

}  // namespace feldstamm::dump
