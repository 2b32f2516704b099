/*
 * Turns argument text into values the data knows, or throws a cli::UsageError. A year is read
 * first and then looked up among the data's years; a sub-case type is converted to Windows-1252
 * first, since the tables hold their texts that way.
 */
#include "tools/feldpflege_cli/FeldpflegeCommand.h"

#include <algorithm>
#include <vector>

#include "tools/cli/Charset.h"
#include "tools/cli/Hints.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/Columns.h"

namespace feldstamm::feldpflege_cli {

const char* const unterfallartHelp = "sub-case type, such as 57 or 58";

std::string inCp1252(const std::string& text, const char* name) {
  try {
    return cli::utf8ToCp1252(text);
  } catch (const cli::ConversionError& error) {
    throw cli::UsageError(std::string(name) + ": " + error.what());
  }
}

int checkYear(const DataSet& data, const std::string& unterfallart, const std::string& text, const char* name) {
  const int year = cli::readYearWithHint(unterfallart, text, name);
  const auto years = data.getYears();
  // Membership counts, not the range: with data for 2004, 2005 and 2007, the year 2006 is refused.
  if (std::find(years.begin(), years.end(), year) == years.end()) {
    throw cli::UsageError(cli::yearNotSupported(name, year, years));
  }
  return year;
}

Unterfallart checkUnterfallart(const DataSet& data, const std::string& text) {
  if (auto unterfallart = data.findUnterfallart(inCp1252(text, "UNTERFALLART"))) {
    return *unterfallart;
  }
  std::vector<std::string> known;
  for (const Unterfallart& u : data.getUnterfallArten()) {
    // The known names go back to UTF-8 to match `text`, which is still as given.
    known.push_back(utf8(u.getText().str()));
  }
  throw cli::UsageError(cli::unterfallartNotSupported(text, known));
}

}  // namespace feldstamm::feldpflege_cli
