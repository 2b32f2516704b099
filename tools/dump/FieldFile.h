#pragma once

// dump --fields: the field ids of a file, one a line or those of a dump, and
// the bound of the ids that the dump's readers hold.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "tools/dump/LineReader.h"

namespace feldstamm::dump {

// The most bytes that the distinct field ids read for one dump (those of
// --fields and of --queries-of) may come to: four ids of the longest, or
// some hundred thousand of the few characters a field id has, where the
// data holds a few hundred. Each id is asked some fifty times per year, so
// that more would ask a dump no one can read; the readers hold each id once
// and the dump's walk a few copies of them.
inline constexpr std::size_t mostFieldIdBytes = std::size_t{4} * 1024 * 1024;

// Distinct field ids and the bytes they come to.
struct FieldIds {
  std::set<std::string> ids;
  std::size_t bytes = 0;
};

// Adds `id` to `ids` unless it is there. Throws UsageError "PLACE: the field
// ids come to more than N bytes ..." when the ids would come to more than
// mostFieldIdBytes.
void addFieldId(FieldIds& ids, std::string id, const std::string& place);

// --fields FILE: the field ids of a dump (the "field" of its queries) when
// its first line begins with '{', else one id a line (a trailing CR
// stripped, empty lines skipped), each once, in the order of their bytes.
// Each id must be UTF-8 that Windows-1252 can hold, of at most
// longestInputLine bytes. Throws UsageError for a file that cannot be read,
// for a line that is neither, and as addFieldId.
std::vector<std::string> readFieldFile(const std::string& path);
// The same from a file being read.
std::vector<std::string> readFieldFile(LineReader& file);
// The same added to `ids`, which may hold those of other files.
void readFieldFile(LineReader& file, FieldIds& ids);

}  // namespace feldstamm::dump
