#pragma once

// feldinfo as a whole: one run of the program from its arguments to its exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace feldstamm::feldinfo_cli {

// The exit statuses of the program.
inline constexpr int statusAnswered = 0;     // every query answered, found or not
inline constexpr int statusPluginError = 1;  // the plug-in threw for at least one query
// usage error, the plug-in cannot be loaded or registered, the answer cannot be
// written, or anything unexpected
inline constexpr int statusUsageError = 2;

// The whole program: reads the command line (without the program name),
// reads field ids from `eingabe` where asked, loads and registers the plug-in,
// runs the command and writes its answer to `ausgabe`, which it flushes; usage
// and load errors, an `ausgabe` that fails, and any exception that would
// escape go to `fehler` as one line "feldinfo: ..." with control characters
// escaped, --debug log lines too. Returns the exit status; throws nothing
// but what writing that line may throw.
int run(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe, std::ostream& fehler);

}  // namespace feldstamm::feldinfo_cli
