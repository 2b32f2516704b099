// feldpflege list: every field of a sub-case type's forms in a year.

#include "tools/feldpflege_cli/FeldpflegeCommand.h"

namespace feldstamm::feldpflege_cli {
namespace {

struct ListOptions {
  std::string unterfallart;  // UNTERFALLART as given (UTF-8)
  std::string year;          // JAHR as given
};

void readList(CLI::App& command, ListOptions& options) {
  command.add_option("UNTERFALLART", options.unterfallart, unterfallartHelp)->required();
  command.add_option("JAHR", options.year, std::string("assessment year, ") + cli::yearHelp)->required();
}

std::string runList(const ListOptions& options, const DataSet& data, OutputFormat format, std::ostream& /*hints*/) {
  // The year first, as feldinfo reads it: a swap is named there.
  const int year = checkYear(data, options.unterfallart, options.year, "JAHR");
  const Unterfallart unterfallart = checkUnterfallart(data, options.unterfallart);
  return render(listResult(options.unterfallart, year, data.findFields(unterfallart, year)), format);
}

}  // namespace

CommandRow listCommand() {
  return cli::commandRow("list", "every field of the sub-case type's forms in a year",
                         {"feldpflege list 58 2010", "feldpflege --csv list 57 2002"},
                         {"feldpflege list 58 2010", "feldpflege --csv list 57 2002"}, &readList, &runList);
}

}  // namespace feldstamm::feldpflege_cli
