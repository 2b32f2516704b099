#pragma once

// The questions of a dump: the sub-case types, years, fields, running form
// numbers and line indexes that "dump" asks about, from a registration or
// from a dump read back.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/loader/LoadedPlugin.h"
#include "tools/dump/Terms.h"

namespace feldstamm::dump {

using loader::RegistrationResult;

// A sub-case type of the query space: a number, given to Unterfallart(int),
// or a name, given to Unterfallart(const char*).
struct SubCase {
  bool isName = false;
  std::int32_t number = 0;  // when !istName
  std::string name;         // when istName, UTF-8
};

// The questions of a dump.
struct QuerySpace {
  std::vector<SubCase> subCases;      // each registered sub-case type, one more, one name
  std::vector<std::int32_t> years;    // ascending: one before the first registered year to one after the last
  std::vector<FieldArgument> fields;  // once each
  std::vector<std::uint32_t> lfdNrn;  // running form numbers of the Kennzahl lookup
  std::vector<std::uint32_t> lines;   // line indexes of the Kennzahl lookup
};

// The name that stands for a sub-case type given by a name.
inline constexpr std::string_view subCaseName = "USt1A";

// Field ids that no data should hold, made from the given ones: the first
// with a letter in lower case, the first with a leading zero without it, the
// first with a "0" appended, and the empty id.
std::vector<std::string> wrongFieldIds(std::span<const std::string_view> fieldIds);

// The query space of a registered plug-in: its sub-case types, the one after
// the highest and subCaseName; the years around its periods; the field ids
// of the data (`dataFieldIds`, those of the build), the false ones made
// from them and `more_`; running form numbers and line indexes 0 to 2.
// Throws LoadError when the plug-in registered no sub-case type or period.
QuerySpace querySpaceOf(const RegistrationResult& registration, std::span<const std::string_view> dataFieldIds,
                        const std::vector<std::string>& more_);

// The query space of a dump that `path` holds: its sub-case types, years,
// fields, running form numbers and line indexes, as its queries name them;
// `more_` fields besides. Throws UsageError for a file that holds no dump (as
// diff reads one) and for a query whose arguments are not those of a dump.
QuerySpace querySpaceOfDump(const std::string& path, const std::vector<std::string>& more_);

// The number of queries that a dump of `space` asks: the register line, and
// per sub-case type and year the forms and, per field, three questions and
// a Kennzahl lookup per running number and line index. As high as a
// uint64_t holds, where more.
std::uint64_t queryCount(const QuerySpace& space);

// How many times the queries of the build's own space a --queries-of space
// may ask. A dump of another build asks about its own years, sub-case
// types and fields, and those of this build besides: a year more, a few
// fields more, a part of the space twice at the most, which makes some two
// to eight times; sixteen leaves room for that and refuses the spaces that
// a crafted dump multiplies up from a few lines (a hundred lines ask 10^10
// queries, a dump of terabytes).
inline constexpr std::uint64_t widestQueryFactor = 16;

// Throws UsageError "--queries-of 'PATH' asks N queries, more than M times
// the K of this build's own ..." when `space` asks more than
// widestQueryFactor times the queries of `own`.
void checkQueryCount(const QuerySpace& space, const QuerySpace& own, const std::string& path);

// The questions that "dump" asks: those of the registered plug-in
// (querySpaceOf), and with `other` (dump --queries-of, the space of an older
// dump) each part the union of the two, so that every combination of the
// older dump's values and the build's own is asked: what the older dump asked
// is asked again, and a field or year that only the build has is asked too.
// The one place where the space that dump walks is made.
QuerySpace querySpaceToAsk(const RegistrationResult& registration, std::span<const std::string_view> dataFieldIds,
                           const std::vector<std::string>& more_, const QuerySpace* other);

}  // namespace feldstamm::dump
