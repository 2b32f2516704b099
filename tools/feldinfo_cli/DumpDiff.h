#pragma once

// feldinfo diff: two dumps compared query by query.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace feldstamm::feldinfo_cli {

// "diff OLD NEW": compares two dumps of "dump", reading each once, line by
// line, so that memory stays bounded by the longest line. Their lines are
// sorted by the query, so a query that only one of them asked shows where
// the other one's next query sorts after it.
//
// Writes to `ausgabe`, in the dumps' order (by operation, sub-case type,
// year, field, ...):
// - for each query that both asked with different answers, a line with the
//   operation and the query's arguments, then one indented line per changed
//   member of the answer, "meta.maxLaenge: 95 -> 96" ("(none)" where one side
//   has no such member);
// - for each query that one asked, "only in OLD: ..." or "only in NEW: ...";
// - when anything differed, a last line with the counts.
// Two equal dumps give no output; two answers that differ in any way, the
// order of their members included, are a change. With `json`, one object
//   {"differences":[{"query":{...},"changes":[{"member":...,"old":...,"new":...}]},
//                   {"query":{...},"onlyIn":"OLD"}, ...],
//    "changed":N,"onlyInOld":N,"onlyInNew":N}
// written as the files are read.
//
// Returns 0 when the dumps are equal, 1 when they differ. Throws UsageError
// for a file that cannot be read, a line that is not one of a dump, and lines
// out of order or asking the same query twice.
// One change of an answer: the path of the member or element that changed
// and its values, as "diff" lists them. A path joins members by "." and
// writes elements as "[i]"; a member's name that is not letters, digits and
// "_" alone is written as a JSON string (`"format.c"`), so that each path
// names one place. Where the members that both answers have come in another
// order, the object whose order changed is the change, whole; answerPath
// stands for the answer itself.
struct Change {
  std::string member;
  const nlohmann::ordered_json* old;  // null: OLD has no such member
  const nlohmann::ordered_json* neu;  // null: NEW has no such member
};

inline constexpr std::string_view answerPath = "(answer)";

// The changes from `old` to `neu`, those of OLD's members in its order
// first, then those only NEW has; empty exactly when the two are equal
// (member order counting, as a dump fixes it). The changes point into the
// two values.
std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& neu);

int compareDumps(const std::string& oldPath, const std::string& newPath, bool json, std::ostream& ausgabe);

}  // namespace feldstamm::feldinfo_cli
