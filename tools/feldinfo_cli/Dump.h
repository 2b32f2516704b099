#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/interface/FeldInfoDatenService.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"
#include "tools/feldinfo_cli/LineReader.h"
#include "tools/feldinfo_cli/PluginHost.h"

namespace feldstamm::feldinfo_cli {

// "dump": every question of a fixed query space put to the plug-in, one JSON
// object a line:
//   {"query":{"op":..., <the arguments>},"answer":{...}}
// The lines are sorted by their bytes, which sorts them by the query: by
// operation, sub-case type, year, field, running form number and line index,
// so that two dumps can be compared by reading each once.

// A sub-case type of the query space: a number, given to Unterfallart(int),
// or a name, given to Unterfallart(const char*).
struct SubCase {
  bool istName = false;
  std::int32_t nummer = 0;  // when !istName
  std::string name;         // when istName, UTF-8
};

// The questions of a dump.
struct QuerySpace {
  std::vector<SubCase> unterfaelle;   // each registered sub-case type, one more, one name
  std::vector<std::int32_t> jahre;    // ascending: one before the first registered year to one after the last
  std::vector<FieldArgument> felder;  // once each
  std::vector<std::uint32_t> lfdNrn;  // running form numbers of the Kennzahl lookup
  std::vector<std::uint32_t> zeilen;  // line indexes of the Kennzahl lookup
};

// The name that stands for a sub-case type given by a name.
inline constexpr std::string_view subCaseName = "USt1A";

// Field ids that no data should hold, made from the given ones: the first
// with a letter in lower case, the first with a leading zero without it, the
// first with a "0" appended, and the empty id.
std::vector<std::string> wrongFieldIds(std::span<const std::string_view> feldkennungen);

// The query space of a registered plug-in: its sub-case types, the one after
// the highest and subCaseName; the years around its periods; the field ids
// of the data this program was built with, the false ones made from them and
// `weitere`; running form numbers and line indexes 0 to 2. Throws LoadError
// when the plug-in registered no sub-case type or period.
QuerySpace querySpaceOf(const RegistrationResult& registration, const std::vector<std::string>& weitere);

// The query space of a dump that `path` holds (dump --queries-of): its
// sub-case types, years, fields, running form numbers and line indexes, as
// its queries name them, so that a dump of another build asks exactly what
// it asked; `weitere` fields besides. Throws UsageError for a file that
// holds no dump (as diff reads one) and for a query whose arguments are not
// those of a dump.
QuerySpace querySpaceOfDump(const std::string& path, const std::vector<std::string>& weitere);

// A line of the dump: {"query":QUERY,"answer":ANSWER} as JSON text, DEL
// and the C1 controls escaped too. Throws DumpLineTooLong for a line longer
// than longestDumpLine, which could not be read back.
class DumpLineTooLong : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
std::string dumpLine(nlohmann::ordered_json query, nlohmann::ordered_json answer);

// Takes each line of a dump as it is made.
using LineSink = std::function<void(const std::string& line)>;

// The lines of the dump, without their line ends, each handed to `sink` as
// it is made, in the order of their bytes: the query space is walked in
// that order, so that nothing but the query space is held, whatever its
// size. A query for which the plug-in throws records the exception's type
// and what() text.
void dumpLines(const kova::service::FeldInfoDatenService& service, const RegistrationResult& registration,
               const QuerySpace& raum, const LineSink& sink);

// --fields FILE: the field ids of a dump (the "field" of its queries) when
// its first line begins with '{', else one id a line (a trailing CR
// stripped, empty lines skipped). Each id must be UTF-8 that Windows-1252
// can hold, of at most longestInputLine bytes. Throws UsageError for a file
// that cannot be read and for a line that is neither.
std::vector<std::string> readFieldFile(const std::string& path);
// The same from a file being read.
std::vector<std::string> readFieldFile(LineReader& file);

}  // namespace feldstamm::feldinfo_cli
