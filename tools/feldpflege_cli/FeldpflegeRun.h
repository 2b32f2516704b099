#pragma once

// feldpflege as a whole: one run of the program from its arguments to its exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace feldstamm::feldpflege_cli {

// The exit statuses of the program, those of feldinfo.
inline constexpr int statusAnswered = 0;    // the command ran
inline constexpr int statusTableError = 1;  // a table threw
inline constexpr int statusUsageError = 2;  // usage error: unknown command, year, sub-case type or field,
                                            // or the report file cannot be written

// The whole program: reads the command line (without the program name), asks
// the plug-in's tables and writes the answer to `ausgabe`; a fault goes to
// `fehler` as one line "feldpflege: ...". Returns the exit status.
int run(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler);

}  // namespace feldstamm::feldpflege_cli
