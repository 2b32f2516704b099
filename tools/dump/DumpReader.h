#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/dump/LineReader.h"
#include "tools/dump/Terms.h"

namespace feldstamm::dump {

// Reading what "dump" writes: the limits of its lines, a line's JSON parsed
// within them, and a dump read a line at a time in its order, as "diff"
// reads one.

// The longest line of a dump. The only text of a query that comes from
// outside is its field id, from a line of at most longestInputLine bytes
// (standard input, a --fields file) or from the data; written as JSON, each
// of its bytes becomes at most six (a control character as \u0001). The
// query's other arguments and the plug-in's answer fit in what is left.
inline constexpr std::size_t longestDumpLine = 6 * longestInputLine + std::size_t{64} * 1024;

// The deepest nesting of arrays and objects in a line of a dump: the
// register line's {"answer":{"extensions":[{"unterfallarten":[{
// "veranlagungszeitraeume":[...]}]}]}}. A deeper line is refused before it
// is parsed: the JSON library copies, compares and writes values
// recursively.
inline constexpr std::size_t deepestDumpNesting = 7;

// The most members of one object in a line of a dump, well above the
// Kennzahl metadata's 13, the most a dump has. A wider object is refused before it is parsed:
// the JSON library finds the place of each member by a search through those
// before it, so that its time grows with the square of their number.
inline constexpr std::size_t widestDumpObject = 32;

// The limit of a dump's lines for a LineReader.
inline constexpr LineLimit dumpLineLimit{longestDumpLine, "no line of a dump is longer"};

// Whether the arrays and objects of the JSON text `text` nest deeper than
// `deepest`, or one of its objects has more than `widest` members; exact
// for valid JSON. When it fits, `members` (unless null) gets the number of
// members of all its objects as written.
enum class Shape { fits, tooDeep, tooWide };
Shape shapeOf(std::string_view text, std::size_t deepest, std::size_t widest, std::size_t* members = nullptr);

// The JSON text of a line of a dump parsed; discarded when it is no JSON.
// Throws UsageError "PLACE is nested deeper than N levels ..." for a text
// nested deeper than deepestDumpNesting, one that names the limit for
// an object wider than widestDumpObject, and "PLACE gives the member NAME
// twice in one object ..." for an object with two members of one name.
nlohmann::ordered_json parseDumpJson(const std::string& text, const std::string& place);

// The years a dump's query may name: those of four digits, as every year
// that feldinfo and the host read.
inline constexpr std::int64_t firstDumpYear = 1000;
inline constexpr std::int64_t lastDumpYear = 9999;

// Throws UsageError "PLACE: the query's NAME is not ..." for an argument of
// `query` that no dump asks: a sub-case type that is neither a name nor an
// int, a year outside firstDumpYear..lastDumpYear, a running number or line
// index outside 0..2^32-1, a field that is no text or is longer than
// longestInputLine bytes (as --fields and standard input refuse).
void checkQueryArguments(const nlohmann::ordered_json& query, const std::string& place);

// A line of a dump: {"query":{"op":...,...},"answer":...}.
struct DumpLine {
  std::string key;  // the query as the dump writes it: what the lines are sorted by
  nlohmann::ordered_json query;
  nlohmann::ordered_json answer;
};

// A dump read a line at a time: each line checked to be one of a dump and
// to sort after the one before, its query's arguments checked as above. `role` names the file in messages ("OLD",
// "NEW"). Throws UsageError for a file that cannot be read, a line that is
// no line of a dump, and lines out of order or asking a query twice.
class DumpReader {
 public:
  DumpReader(const std::string& role, const std::string& path);
  // The same over a stream that the caller keeps while this reads it.
  DumpReader(const std::string& role, const std::string& path, std::istream& input);

  bool atEnd() const { return !current; }
  // The current line; only when !atEnd().
  const DumpLine& line() const { return *current; }

  // Reads the next line; at the end of the file atEnd() becomes true.
  void advance();

  // "NAME line N" for the line read last.
  std::string place() const { return file.place(); }

 private:
  LineReader file;
  std::optional<DumpLine> current;
};

}  // namespace feldstamm::dump
