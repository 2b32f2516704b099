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
class DiffSummary {
 public:
  // A query that both dumps asked, and the changes of its answer.
  void changed(const nlohmann::ordered_json& query, const std::vector<Change>& changes);
  // A query that one dump alone asked.
  void onlyIn(bool old, const nlohmann::ordered_json& query);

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
};

}  // namespace feldstamm::dump
