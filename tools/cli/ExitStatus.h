#pragma once

// The command-line kit's exit statuses, the same for both programs; each
// program's --help says what they mean for its commands.

namespace feldstamm::cli {

inline constexpr int statusAnswered = 0;     // the command ran and answered
inline constexpr int statusPluginError = 1;  // the plug-in's code threw: its service for a query, or one of its tables
// a usage error, or anything else that kept the command from answering: an
// unusable plug-in, output that cannot be written, an unexpected failure
inline constexpr int statusUsageError = 2;

}  // namespace feldstamm::cli
