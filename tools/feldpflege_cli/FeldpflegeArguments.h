#pragma once

// feldpflege's command line: its commands and the reading of the arguments into
// one run of the program.

#include <string>
#include <variant>
#include <vector>

#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

namespace feldstamm::feldpflege_cli {

// The commands of the program.
enum class Command { list, diff, changes, history, report };

// One run of the program as the command line asks for it; the sub-case type,
// years and field as given, checked against the data when it runs.
struct Invocation {
  Command befehl = Command::list;
  OutputFormat format = OutputFormat::table;
  std::string unterfallart;  // UNTERFALLART as given (UTF-8)
  std::string jahr1;         // JAHR, or JAHR1 of diff and changes (empty: the first year)
  std::string jahr2;         // JAHR2 of diff and changes (empty: the last year)
  std::string feld;          // FELD of history (UTF-8)
  std::string datei;         // --html FILE of report
  bool changesOnly = false;  // --changes-only of report
};

// Reads the command line without the program name: the run it asks for, or
// the text that --help or --version asks for. Throws cli::UsageError with a
// one-line message, worded as feldinfo words it, for every fault.
std::variant<Invocation, cli::Help> parseArguments(const std::vector<std::string>& argumente);

}  // namespace feldstamm::feldpflege_cli
