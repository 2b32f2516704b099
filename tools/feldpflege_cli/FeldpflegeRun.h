#pragma once

// feldpflege as a whole: one run of the program from its arguments to its exit status.

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/ExitStatus.h"

namespace feldstamm::feldpflege_cli {

// The whole program: reads the command line (without the program name), asks
// the plug-in's tables and writes the answer to `ausgabe`; a fault goes to
// `fehler` as one line "feldpflege: ...". Returns the exit status
// (tools/cli/ExitStatus.h): statusAnswered when the command ran;
// statusPluginError when a table threw; statusUsageError for a usage error
// (an unknown command, year, sub-case type or field, a report file that
// cannot be written) or output that cannot be written.
int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& error);

}  // namespace feldstamm::feldpflege_cli
