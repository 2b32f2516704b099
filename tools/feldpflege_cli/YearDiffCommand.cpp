// feldpflege diff: the fields of a sub-case type added, removed and changed
// from one year to another.

#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/FeldpflegeCommand.h"

namespace feldstamm::feldpflege_cli {
namespace {

// Compares the fields of one sub-case type in two years and renders the difference as text. The
// arguments stay plain strings while CLI11 parses them; runYearDiff then turns them into checked
// values, looks up the fields of both years and passes them on to be compared. yearDiffCommand
// ties the reading and running steps into one command row.
struct YearDiffOptions {
  std::string unterfallart;  // UNTERFALLART as given (UTF-8)
  std::string firstYear;     // JAHR1 as given
  std::string secondYear;    // JAHR2 as given
};

// CLI11 keeps references to these members and fills them while parsing, so `options` must outlive
// the parse. Positionals are filled in the order they are added: `diff 58 2004 2005` gives "58",
// "2004", "2005".
void readYearDiff(CLI::App& command, YearDiffOptions& options) {
  command.add_option("UNTERFALLART", options.unterfallart, unterfallartHelp)->required();
  command.add_option("JAHR1", options.firstYear, "the earlier year, " + std::string(cli::yearHelp))->required();
  command.add_option("JAHR2", options.secondYear, "the later year, " + std::string(cli::yearHelp))->required();
}

std::string runYearDiff(const YearDiffOptions& options, const DataSet& data, OutputFormat format,
                        std::ostream& /*hints*/) {
  const int firstYear = checkYear(data, options.unterfallart, options.firstYear, "JAHR1");
  const int secondYear = checkYear(data, options.unterfallart, options.secondYear, "JAHR2");
  const Unterfallart unterfallart = checkUnterfallart(data, options.unterfallart);
  // The result carries the sub-case type as typed, while the lookups use the checked value. Both
  // calls keep the first year before the second.
  return render(
      diffResult(options.unterfallart, firstYear, secondYear,
                 compareFields(data.findFields(unterfallart, firstYear), data.findFields(unterfallart, secondYear))),
      format);
}

}  // namespace

CommandRow yearDiffCommand() {
  return cli::commandRow("diff", "the fields added, removed and changed from one year to another",
                         {"feldpflege diff 58 2004 2005", "feldpflege --json diff 58 2009 2010"},
                         {"feldpflege diff 58 2004 2005", "feldpflege --json diff 58 2009 2010"}, &readYearDiff,
                         &runYearDiff);
}

}  // namespace feldstamm::feldpflege_cli
