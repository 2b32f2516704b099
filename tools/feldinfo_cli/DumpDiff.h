#pragma once

// feldinfo diff: two dumps compared query by query.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace feldstamm::feldinfo_cli {

// "diff OLD NEW": compares two dumps of "dump", reading each once, line by
// line, so that memory stays bounded by the longest line (and, for the
// summary, by its lines). Their lines are sorted by the query, so a query
// that only one of them asked shows where the other one's next query sorts
// after it.

// The queries that diff looks at: those that every kind of condition given
// accepts, a kind accepting a query that matches one of its values. A query
// without the argument that a kind asks about (register has no field)
// matches none of that kind.
struct QueryFilter {
  std::vector<std::string> ops;             // --op: the operation ("register" among them)
  std::vector<std::string> fields;          // --field: the field id (UTF-8)
  std::vector<int> years;                   // --year: the query's jahr
  std::vector<std::string> unterfallarten;  // --unterfallart: as the dump writes it: 58 a number, USt1A a name

  bool accepts(const nlohmann::ordered_json& query) const;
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

// One change of an answer: the path of the member or element that changed
// and its values, as "diff" lists them. A path joins members by "." and
// writes elements as "[i]"; a member's name that is not letters, digits and
// "_" alone is written as a JSON string (`"format.c"`), so that each path
// names one place. Where the members that both answers have come in another
// order, the object whose order changed is the change, whole; answerPath
// stands for the answer itself.
//
// An array is compared as a sequence, as the host receives it: an element
// that one side alone has is inserted (at its index in NEW) or removed
// (from its index in OLD), one that both have at other places is moved;
// where elements between the same common ones differ, they are compared in
// turn, the first of OLD with the first of NEW, and so on.
struct Change {
  enum class Kind {
    value,     // member: old -> new (a null side has no such member)
    inserted,  // member is the array: neu inserted at index `to`
    removed,   // member is the array: old removed from index `from`
    moved,     // member is the array: old (equal to neu) moved from `from` to `to`
  };
  std::string member;
  const nlohmann::ordered_json* old;  // null: OLD has no such member
  const nlohmann::ordered_json* neu;  // null: NEW has no such member
  Kind kind = Kind::value;
  std::size_t from = 0;
  std::size_t to = 0;
};

inline constexpr std::string_view answerPath = "(answer)";

// How a member that one side alone has is listed: each of its leaves under
// its own path (the diff), or once, whole (the summary).
enum class OneSided { leaves, whole };

// The changes from `old` to `neu`, in OLD's order with those only NEW has
// after them; empty exactly when the two are equal (member order counting,
// as a dump fixes it). The changes point into the two values.
std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& neu,
                                  OneSided oneSided = OneSided::leaves);

// A change as the text of diff writes it after the member's path:
// "95 -> 96", "+ \"2011\" at [3]", "- \"2006\" at [7]",
// "\"2006\" moved from [7] to [3]".
std::string changeText(const Change& change);

// A change as diff's JSON writes it: {"member":...,"old":...,"new":...},
// {...,"inserted":V,"at":I}, {...,"removed":V,"at":I} or
// {...,"moved":V,"from":I,"to":J}.
nlohmann::ordered_json changeJson(const Change& change);

// The JSON text as diff writes it: control characters escaped.
std::string jsonText(const nlohmann::ordered_json& value);

// The queries that differ: asked by both with different answers, or by one.
struct DiffCounts {
  std::size_t changed = 0;
  std::size_t onlyInOld = 0;
  std::size_t onlyInNew = 0;

  bool any() const { return changed + onlyInOld + onlyInNew != 0; }
};

// "4845 changed, 0 only in OLD, 6004 only in NEW".
std::string countsText(const DiffCounts& counts);

// Compares OLD and NEW and writes, in the dumps' order (by operation,
// sub-case type, year, field, ...), of the queries that the filter accepts:
// - for each query that both asked with different answers, a line with the
//   operation and the query's arguments, then one indented line per change
//   of the answer, "meta.maxLaenge: 95 -> 96" ("(none)" where one side has
//   no such member);
// - for each query that one asked, "only in OLD: ..." or "only in NEW: ...";
// - when anything differed, a last line with the counts.
// Two equal dumps give no output. As JSON, one object
//   {"differences":[{"query":{...},"changes":[{"member":...,"old":...,"new":...}]},
//                   {"query":{...},"onlyIn":"OLD"}, ...],
//    "changed":N,"onlyInOld":N,"onlyInNew":N}
// written as the files are read; a list's change is {"member":...,
// "inserted":V,"at":I}, {...,"removed":V,"at":I} or {...,"moved":V,"from":I,"to":J}.
// With summary, the summary instead (DiffSummary.h), as text, JSON or
// Markdown (which is only the summary's).
//
// Each file may be compressed with gzip. Returns 0 when the dumps agree on
// every query that the filter accepts, 1 when they differ. Throws UsageError
// for a file that cannot be read, a line that is not one of a dump, lines
// out of order or asking the same query twice, and a file that holds no
// dump: no line, or no register line (which every dump has, sorted last);
// what was written before that is then incomplete.
int compareDumps(const std::string& oldPath, const std::string& newPath, const DiffOptions& options,
                 std::ostream& ausgabe);

}  // namespace feldstamm::feldinfo_cli
