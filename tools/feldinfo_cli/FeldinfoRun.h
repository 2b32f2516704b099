#pragma once

// feldinfo as a whole: one run of the program from its arguments to its exit status.

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/ExitStatus.h"

namespace feldstamm::feldinfo_cli {

// The whole program: reads the command line (without the program name),
// reads field ids from `input` where asked, loads and registers the plug-in,
// runs the command and writes its answer to `output`, which it flushes; usage
// and load errors, an `output` that fails, and any exception that would
// escape go to `error` as one line "feldinfo: ..." with control characters
// escaped, --debug log lines too. Returns the exit status (tools/cli/ExitStatus.h):
// statusAnswered when every query was answered, found or not;
// statusPluginError when the plug-in threw for at least one query;
// statusUsageError for a usage error, a plug-in that cannot be loaded or
// registered, an answer that cannot be written or anything unexpected.
// Throws nothing but what writing that line may throw.
int run(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output, std::ostream& error);

}  // namespace feldstamm::feldinfo_cli
