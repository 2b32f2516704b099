// feldpflege changes: every form's fields added, removed and changed from
// each year to the next.

#include <algorithm>
#include <iterator>
#include <vector>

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

std::string runChanges(const ChangesOptions& options, const DataSet& data, OutputFormat format) {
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
  return render(changesResult(firstYear, lastYear, yearChanges(data, range)), format);
}

}  // namespace

CommandRow changesCommand() {
  return cli::commandRow("changes", "every form's fields added, removed and changed from each year to the next",
                         {"feldpflege changes", "feldpflege changes 2004 2007", "feldpflege --csv changes 2009 2010"},
                         {"feldpflege changes 2004 2007"}, &readChanges, &runChanges);
}

}  // namespace feldstamm::feldpflege_cli
