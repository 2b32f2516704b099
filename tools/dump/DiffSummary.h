#pragma once

// feldinfo diff --summary: the differences of two dumps by change and place.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/dump/DiffCounts.h"
#include "tools/dump/JsonDiff.h"
#include "tools/dump/Terms.h"

namespace feldstamm::dump {

// "diff --summary": the differences of two dumps, a line for each change of
// a member (its path and old -> new, a member that one side alone has
// whole) and the places where it occurs: the fields, the operations, the
// sub-case types and years of its queries, and their number; the fields
// whose queries share the change and the places share one line. Then a line
// for each set of places where one dump alone asked, by the same rule
// ("113 fields  getFeldFormat, ...  57, 58, 59, USt1A  2012  5424 queries
// only in NEW"); then the counts. Its memory grows with the fields and
// changes it gathers, not with the dumps' lines.
//
// The queries of a new year (one that NEW registers and OLD does not,
// NewYears.h) are not compared with OLD, whose answer to them is that the
// year is not supported: each is compared with NEW's answer to the same
// query in the year before, and these lines follow the others: a line for
// each change of a member ("meta.maxLaenge: 13 -> 15 (against 2010)"), for
// a field that the year before did not find ("new field (against 2010)")
// or that the new year does not find ("field gone (against 2010)"), by the
// same rule; and for each operation the fields all of whose queries in a
// set of sub-case types are answered as in the year before, one line for
// each such set ("111 fields  getKennzahlMetaInformation  57, 58, 59, USt1A
// 2011  999 queries  answered as in 2010").
class DiffSummary {
 public:
  // What an answer of a new year says against the year before.
  enum class Against {
    same,       // the same answer
    newField,   // the year before did not find the field, the new year does
    fieldGone,  // the year before found the field, the new year does not
    notAsked,   // NEW did not ask the query in the year before
    changed,    // members differ
  };

  // A query that both dumps asked, and the changes of its answer.
  void changed(const nlohmann::ordered_json& query, const std::vector<Change>& changes);
  // A query that one dump alone asked.
  void onlyIn(bool old, const nlohmann::ordered_json& query);
  // A query of a new year that NEW asked, against its answer in `yearBefore`
  // (`changes` when changed).
  void againstYearBefore(const nlohmann::ordered_json& query, std::int64_t yearBefore, Against against,
                         const std::vector<Change>& changes);

  // As text, aligned columns: fields (one, or "N fields"), operations,
  // sub-case types, years, "N queries", "member: old -> new" or "only in
  // NEW"; as one JSON object
  //   {"summary":[{"fields":["09"],"member":"meta.maxLaenge","old":95,"new":96,
  //                "ops":[...],"unterfallarten":[57,"USt1A"],"jahre":[2002,...],"queries":216},
  //               {"onlyIn":"NEW","fields":[...],"ops":[...],...,"queries":5476}],
  //    "changed":N,"onlyInOld":N,"onlyInNew":N}
  // (a change of a list as in diff's JSON; "fields" absent for queries
  // without one); or as a Markdown table for a release note. Nothing as text
  // or Markdown when nothing differs.
  void write(DiffFormat format, const DiffCounts& counts, std::ostream& output) const;

  // Where a line's queries are.
  struct Where {
    std::set<std::string> ops;
    std::set<std::int64_t> numbers;  // sub-case types by number
    std::set<std::string> names;     // sub-case types by name
    std::set<std::int64_t> years;
    std::size_t queries = 0;

    void add(const nlohmann::ordered_json& query);
    void merge(const Where& other);
    auto operator<=>(const Where&) const = default;
  };

 private:
  struct ChangeKey {
    std::optional<std::string> field;  // none: the query has no field
    std::string member;
    std::string change;  // the change as diff's JSON writes it, without its member: what tells two apart
    auto operator<=>(const ChangeKey&) const = default;
  };
  struct ChangeLine {
    std::string text;  // the change as diff's text writes it
    Where where;
  };
  std::map<ChangeKey, ChangeLine> changes_;
  // By side (true: OLD) and field.
  std::map<std::pair<bool, std::optional<std::string>>, Where> onlyIn_;

  // The new years' answers that differ from the year before's: by the
  // year before, the field, what it says and, when changed, the change.
  struct YearChangeKey {
    std::int64_t yearBefore = 0;
    std::optional<std::string> field;
    Against against = Against::changed;
    std::string member;
    std::string change;
    auto operator<=>(const YearChangeKey&) const = default;
  };
  std::map<YearChangeKey, ChangeLine> yearChanges_;
  // Those answered as the year before, by the year before, field,
  // operation, sub-case type (as JSON text) and year; `differs` once one
  // query there was not.
  struct SameKey {
    std::int64_t yearBefore = 0;
    std::optional<std::string> field;
    std::string op;
    std::string unterfallart;
    std::int64_t year = 0;
    auto operator<=>(const SameKey&) const = default;
  };
  struct Same {
    Where where;
    bool differs = false;
  };
  std::map<SameKey, Same> same_;
};

}  // namespace feldstamm::dump
