#include "tools/dump/NewYears.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "tools/dump/DumpReader.h"
#include "tools/dump/JsonDiff.h"
#include "tools/dump/LineReader.h"

namespace feldstamm::dump {

using nlohmann::ordered_json;
namespace {

// A period's text as its year: four digits, as the plug-in writes it.
std::optional<std::int64_t> yearOfPeriod(const ordered_json& period) {
  if (!period.is_string()) {
    return std::nullopt;
  }
  const std::string& text = period.get_ref<const std::string&>();
  if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// The answer without its members "veranlagungszeitraum", at every depth:
// the period that a new year's answer names differs from the year before's.
ordered_json withoutPeriods(const ordered_json& value) {
  if (value.is_object()) {
    ordered_json object = ordered_json::object();
    for (const auto& [name, member] : value.items()) {
      if (name != "veranlagungszeitraum") {
        object[name] = withoutPeriods(member);
      }
    }
    return object;
  }
  if (value.is_array()) {
    ordered_json array = ordered_json::array();
    for (const auto& element : value) {
      array.push_back(withoutPeriods(element));
    }
    return array;
  }
  return value;
}

// Whether an answer finds what it was asked about: it returned true, or
// gave forms.
bool finds(const ordered_json& answer) {
  const auto returned = answer.find("returned");
  if (returned != answer.end()) {
    return returned->is_boolean() && returned->get<bool>();
  }
  const auto forms = answer.find("forms");
  return forms != answer.end() && forms->is_array() && !forms->empty();
}

}  // namespace

std::set<std::int64_t> registeredYears(const std::string& role, const std::string& path) {
  // Only the register line is parsed: it begins as the dump writes it. The
  // other lines are checked when the dumps are compared.
  constexpr std::string_view registerStart = R"({"query":{"op":"register"})";
  std::set<std::int64_t> years;
  LineReader file(role + " '" + path + "'", path, dumpLineLimit);
  for (std::string text; file.next(text);) {
    if (text.compare(0, registerStart.size(), registerStart) != 0) {
      continue;
    }
    const ordered_json line = parseDumpJson(text, file.place());
    const auto answerOf = line.is_object() ? line.find("answer") : line.end();
    if (answerOf == line.end() || !answerOf->is_object()) {
      break;
    }
    const ordered_json& answer = *answerOf;
    const auto extensions = answer.find("extensions");
    if (extensions == answer.end() || !extensions->is_array()) {
      break;
    }
    for (const ordered_json& extension : *extensions) {
      const auto subCases = extension.find("unterfallarten");
      if (!extension.is_object() || subCases == extension.end() || !subCases->is_array()) {
        continue;
      }
      for (const ordered_json& subCase : *subCases) {
        const auto periods = subCase.find("veranlagungszeitraeume");
        if (!subCase.is_object() || periods == subCase.end() || !periods->is_array()) {
          continue;
        }
        for (const ordered_json& period : *periods) {
          if (const auto year = yearOfPeriod(period)) {
            years.insert(*year);
          }
        }
      }
    }
    break;
  }
  return years;
}

YearBefore::YearBefore(std::set<std::int64_t> newYears_) : newYears(std::move(newYears_)) {}

namespace {

std::optional<std::int64_t> yearOf(const ordered_json& query) {
  const auto year = query.find("jahr");
  if (year == query.end() || !year->is_number_integer()) {
    return std::nullopt;
  }
  return year->get<std::int64_t>();
}

// The query without its year, as text: what a query of one year shares
// with the same one of another.
std::string withoutYear(const ordered_json& query) {
  ordered_json rest = query;
  rest.erase("jahr");
  return jsonText(rest);
}

}  // namespace

bool YearBefore::isNew(const ordered_json& query) const {
  const auto year = yearOf(query);
  return year && newYears.count(*year) != 0;
}

void YearBefore::see(const ordered_json& query, const ordered_json& answer, bool accepted, DiffSummary& summary) {
  if (newYears.empty()) {
    return;
  }
  const auto year = yearOf(query);
  const bool asked = year && accepted && newYears.count(*year) != 0;
  if (!year || (!asked && newYears.count(*year + 1) == 0)) {
    return;
  }
  // A new operation or sub-case type: the answers held are of no more use.
  std::pair<ordered_json, ordered_json> place(query.value("op", ordered_json()),
                                              query.value("unterfallart", ordered_json()));
  if (!heldFor || *heldFor != place) {
    held.clear();
    heldFor = std::move(place);
  }
  if (newYears.count(*year + 1) != 0) {
    held[{*year, withoutYear(query)}] = withoutPeriods(answer);
  }
  if (!asked) {
    return;
  }
  const std::int64_t yearBefore = *year - 1;
  const auto before = held.find({yearBefore, withoutYear(query)});
  if (before == held.end()) {
    summary.againstYearBefore(query, yearBefore, DiffSummary::Against::notAsked, {});
    return;
  }
  const ordered_json now = withoutPeriods(answer);
  using Against = DiffSummary::Against;
  if (now == before->second) {
    summary.againstYearBefore(query, yearBefore, Against::same, {});
  } else if (query.contains("field") && finds(now) != finds(before->second)) {
    summary.againstYearBefore(query, yearBefore, finds(now) ? Against::newField : Against::fieldGone, {});
  } else {
    summary.againstYearBefore(query, yearBefore, Against::changed, answerChanges(before->second, now, OneSided::whole));
  }
}

}  // namespace feldstamm::dump
