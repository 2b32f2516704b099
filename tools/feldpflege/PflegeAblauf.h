#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace feldstamm::pflege {

// The exit statuses of the program, those of feldinfo.
inline constexpr int statusBeantwortet = 0;     // the command ran
inline constexpr int statusTabellenFehler = 1;  // a table threw
inline constexpr int statusBedienfehler = 2;    // usage error: unknown command, year, sub-case type or field,
                                                // or the report file cannot be written

// The whole program: reads the command line (without the program name), asks
// the plug-in's tables and writes the answer to `ausgabe`; a fault goes to
// `fehler` as one line "feldpflege: ...". Returns the exit status.
int fuehreAus(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler);

}  // namespace feldstamm::pflege
