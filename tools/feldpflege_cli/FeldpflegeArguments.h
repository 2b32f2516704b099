#pragma once

// feldpflege's command line: the program's own options and its table of
// commands, read into one run of the program.

#include <string>
#include <variant>
#include <vector>

#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/FeldpflegeCommand.h"

namespace feldstamm::feldpflege_cli {

// One run of the program as the command line asks for it: the command with
// its own option values read, its sub-case type, years and field checked
// against the data when it runs.
struct Invocation {
  OutputFormat format = OutputFormat::table;  // --json, --csv or neither
  cli::CommandRun<CommandSignature> command;  // never empty
};

// Reads the command line without the program name: the run it asks for, or
// the text that --help or --version asks for. Throws cli::UsageError with a
// one-line message, worded as feldinfo words it, for every fault.
std::variant<Invocation, cli::Help> parseArguments(const std::vector<std::string>& arguments);

}  // namespace feldstamm::feldpflege_cli
