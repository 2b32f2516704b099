// feldpflege changes: every form's fields added, removed and changed from
// each year to the next.

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/FeldpflegeCommand.h"

namespace feldstamm::feldpflege_cli {
namespace {

struct ChangesOptions {
  std::string firstYear;  // JAHR1 as given (empty: the first year of the data)
  std::string lastYear;   // JAHR2 as given (empty: the last year of the data)
};

void readChanges(CLI::App& command, ChangesOptions& options) {
  command.add_option("JAHR1", options.firstYear,
                     "the first year (default: the first of the data), " + std::string(cli::yearHelp));
  command.add_option("JAHR2", options.lastYear,
                     "the last year (default: the last of the data), " + std::string(cli::yearHelp));
}

// A range of one year has no step: what to give instead, as a hint. From
// the last year on, an earlier JAHR1; else a later JAHR2.
std::string oneYearHint(const std::vector<int>& years, int year) {
  const std::string start = "hint: changes compares each year with the next; ";
  if (year == years.back()) {
    const int before = *std::prev(years.end(), 2);
    return start + std::to_string(year) + " is the last year of the data: give an earlier JAHR1, as in changes " +
           std::to_string(before) + " " + std::to_string(year);
  }
  const int after = *std::upper_bound(years.begin(), years.end(), year);
  return start + "JAHR1 and JAHR2 are both " + std::to_string(year) + ": give a later JAHR2, as in changes " +
         std::to_string(year) + " " + std::to_string(after);
}

std::string runChanges(const ChangesOptions& options, const DataSet& data, OutputFormat format, std::ostream& hints) {
  const auto years = data.getYears();
  if (years.empty()) {
    return render(changesResult(0, 0, {}), format);
  }
  // No sub-case type is given with the years.
  const int firstYear = options.firstYear.empty() ? years.front() : checkYear(data, "", options.firstYear, "JAHR1");
  const int lastYear = options.lastYear.empty() ? years.back() : checkYear(data, "", options.lastYear, "JAHR2");
  if (firstYear > lastYear) {
    throw cli::UsageError("JAHR1 " + std::to_string(firstYear) + " is after JAHR2 " + std::to_string(lastYear) +
                          " (give the earlier year first)");
  }
  std::vector<int> range;
  std::copy_if(years.begin(), years.end(), std::back_inserter(range),
               [&](int year) { return year >= firstYear && year <= lastYear; });
  if (range.size() == 1 && years.size() > 1) {
    hints << cli::messageLine("feldpflege", oneYearHint(years, range.front()));
  }
  return render(changesResult(firstYear, lastYear, yearChanges(data, range)), format);
}

}  // namespace

CommandRow changesCommand() {
  return cli::commandRow("changes", "every form's fields added, removed and changed from each year to the next",
                         {"feldpflege changes", "feldpflege changes 2004 2007", "feldpflege --csv changes 2009 2010"},
                         {"feldpflege changes 2004 2007"}, &readChanges, &runChanges);
}

}  // namespace feldstamm::feldpflege_cli
