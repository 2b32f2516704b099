#pragma once

// What every command of feldpflege is: how the program calls it, and the
// checks of the arguments that several commands share.

#include <ostream>
#include <string>

#include "host/interface/Unterfallart.h"
#include "tools/cli/CommandTable.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

namespace feldstamm::feldpflege_cli {

// A command runs on the data in the format the program's options ask for
// and returns the text for standard output; it writes hints to `hints`
// (standard error), each a line as cli::messageLine makes it. A fault of its
// arguments throws cli::UsageError, a table's fault another std::exception.
using CommandSignature = std::string(const DataSet& data, OutputFormat format, std::ostream& hints);
using CommandRow = cli::CommandRow<CommandSignature>;

// How UNTERFALLART is described in every command's help.
extern const char* const unterfallartHelp;

// The UTF-8 argument `text` in Windows-1252, as the tables take it; a
// character without a place there is a usage error named after `name`.
std::string inCp1252(const std::string& text, const char* name);

// The year `text` of the argument `name`, one the data has; `unterfallart`,
// the sub-case type given with it, names a swap of the two.
int checkYear(const DataSet& data, const std::string& unterfallart, const std::string& text, const char* name);

// The sub-case type that `text` (UTF-8) names, one the data has.
Unterfallart checkUnterfallart(const DataSet& data, const std::string& text);

}  // namespace feldstamm::feldpflege_cli
