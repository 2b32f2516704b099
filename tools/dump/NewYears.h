#pragma once

// diff --summary for a new year: the years that NEW registers and OLD does
// not, and each answer of such a year against NEW's answer to the same query
// in the year before.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tools/dump/DiffSummary.h"

namespace feldstamm::dump {

// The years of the periods that the register line of the dump at `path`
// names, for every sub-case type of every extension; none when it has no
// register line. Reads the dump to that line; throws UsageError as
// DumpReader does, naming the file by `role`.
std::set<std::int64_t> registeredYears(const std::string& role, const std::string& path);

// NEW's answers of the years before the new ones, held while NEW is read in
// its order (the lines of one operation and sub-case type come year by
// year), so that each answer of a new year is compared with the answer to
// the same query in the year before, the members "veranlagungszeitraum"
// left out. Holds the answers of one operation and sub-case type at a time.
class YearBefore {
 public:
  explicit YearBefore(std::set<std::int64_t> newYears_);

  // Whether there is a new year at all.
  bool any() const { return !newYears.empty(); }
  // Whether the query asks about a new year.
  bool isNew(const nlohmann::ordered_json& query) const;

  // Each line of NEW, in its order. A line of a new year that `accepted`
  // is handed to the summary with what it says against the year before.
  void see(const nlohmann::ordered_json& query, const nlohmann::ordered_json& answer, bool accepted,
           DiffSummary& summary);

 private:
  std::set<std::int64_t> newYears;
  std::optional<std::pair<nlohmann::ordered_json, nlohmann::ordered_json>> heldFor;  // op, unterfallart
  // By year and the query without its year.
  std::map<std::pair<std::int64_t, std::string>, nlohmann::ordered_json> held;
};

}  // namespace feldstamm::dump
