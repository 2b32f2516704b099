// feldpflege history: one field in every year, its forms and metadata.

#include <algorithm>
#include <vector>

#include "tools/cli/Hints.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/Columns.h"
#include "tools/feldpflege_cli/FeldpflegeCommand.h"

namespace feldstamm::feldpflege_cli {
namespace {

struct HistoryOptions {
  std::string field;  // FELD as given (UTF-8)
};

void readHistory(CLI::App& command, HistoryOptions& options) {
  command.add_option("FELD", options.field, "field id, such as 09 or BERATER_PLZ")->required();
}

// "field '9' is on no form in 2002-2010", with the fields meant where the
// data has them, every one equally close in byte order.
std::string unknownField(const DataSet& data, const std::string& field, const std::vector<int>& years) {
  // This text alone is the message when no known id is close enough to suggest.
  std::string message = "field '" + field + "' is on no form in " + cli::yearList(years);
  std::vector<std::string> known;
  for (const int year : years) {
    for (const Unterfallart& unterfallart : data.getUnterfallArten()) {
      for (const FieldEntry& entry : data.findFields(unterfallart, year)) {
        const std::string id = utf8(entry.fieldId);
        // The same id turns up in many years and sub-case types; each is kept once, so no
        // suggestion is repeated.
        if (std::find(known.begin(), known.end(), id) == known.end()) {
          known.push_back(id);
        }
      }
    }
  }
  // The binary search in isKnown is valid only on a sorted list, so this has to come before its
  // first call.
  std::sort(known.begin(), known.end());
  const auto isKnown = [&](const std::string& id) { return std::binary_search(known.begin(), known.end(), id); };
  if (const std::vector<std::string> meant = cli::meantFields(field, known, isKnown); !meant.empty()) {
    return message + "; " + cli::didYouMean(meant);
  }
  return message;
}

std::string runHistory(const HistoryOptions& options, const DataSet& data, OutputFormat format,
                       std::ostream& /*hints*/) {
  const auto years = data.getYears();
  // The look-up runs on the Windows-1252 form of the id, while the messages and the result keep
  // the UTF-8 text as typed.
  const auto fieldHistory = history(data, inCp1252(options.field, "FELD"), years);
  // One year with an entry is enough for an answer: a field found in 2005 alone is rendered with
  // the other years empty. Only when no year has an entry is it a usage error, and an empty list
  // of years counts as that too, since all_of holds for an empty range.
  if (std::all_of(fieldHistory.begin(), fieldHistory.end(),
                  [](const HistoryYear& year) { return year.entries.empty(); })) {
    throw cli::UsageError(unknownField(data, options.field, years));
  }
  return render(historyResult(options.field, fieldHistory), format);
}

}  // namespace

CommandRow historyCommand() {
  return cli::commandRow("history", "one field in every year: its forms and metadata",
                         {"feldpflege history 54", "feldpflege --csv history BERATER_PLZ"}, {"feldpflege history 54"},
                         &readHistory, &runHistory);
}

}  // namespace feldstamm::feldpflege_cli
