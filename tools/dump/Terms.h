#pragma once

// The words that feldinfo's commands and the dump's code share: a field id
// as given and as the plug-in gets it, the limit of an input line, and what
// diff is asked to compare and how to write it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace feldstamm::dump {

// A field id as given (UTF-8) and as the plug-in gets it (Windows-1252).
struct FieldArgument {
  std::string utf8;    // for the output
  std::string cp1252;  // for the query
};

// The longest line of standard input taken as a field id; a field id is a
// few characters, and a line is held whole while it is answered.
inline constexpr std::size_t longestInputLine = std::size_t{1024} * 1024;

// The queries that diff looks at: those that every kind of condition given
// accepts, a kind accepting a query that matches one of its values. A query
// without the argument that a kind asks about (register has no field)
// matches none of that kind.
struct QueryFilter {
  std::vector<std::string> ops;             // --op: the operation ("register" among them)
  std::vector<std::string> fields;          // --field: the field id (UTF-8)
  std::vector<int> years;                   // --year: the query's jahr
  std::vector<std::string> unterfallarten;  // --unterfallart: as the dump writes it: 58 a number, USt1A a name
};

// The operations that a dump asks, by the names its queries carry.
inline constexpr std::string_view dumpOperations[] = {"register",
                                                      "getFormulare",
                                                      "getFormularFuerFeld",
                                                      "hatFormularFuerFeld",
                                                      "getFeldFormat",
                                                      "getKennzahlMetaInformation"};

// How diff writes what it finds.
enum class DiffFormat { text, json, markdown };

struct DiffOptions {
  DiffFormat format = DiffFormat::text;
  bool summary = false;  // --summary: one line per field and changed member (DiffSummary.h)
  QueryFilter filter;
};

}  // namespace feldstamm::dump
