#pragma once

// feldinfo diff: two dumps compared query by query.

#include <iosfwd>
#include <string>

#include "tools/dump/Terms.h"

namespace feldstamm::dump {

// "diff OLD NEW": compares two dumps of "dump", reading each once, line by
// line, so that memory stays bounded by the longest line (and, for the
// summary, by its lines). Their lines are sorted by the query, so a query
// that only one of them asked shows where the other one's next query sorts
// after it.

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
// what was written before that is then incomplete, and a JSON document
// begun is closed as `...],"complete":false,"error":"MESSAGE"}`.
int compareDumps(const std::string& oldPath, const std::string& newPath, const DiffOptions& options,
                 std::ostream& output);

}  // namespace feldstamm::dump
