#pragma once

// feldinfo's command line: the program's options, its commands from their
// table (FeldinfoCommand.h), and the reading of the arguments into one run.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "tools/cli/UsageError.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"

namespace feldstamm::feldinfo_cli {

using cli::Help;

// One run of the program as the command line asks for it.
struct Invocation {
  ProgramOptions program;
  std::string command;                  // the command's name, or "--version"
  std::function<CommandSignature> run;  // the command with its own option values, read and checked
};

// The name that stands for --version, which takes no command.
inline constexpr const char* versionName = "--version";

// Reads the command line without the program name. Throws UsageError with
// a one-line message for every fault: unknown command or option (also where
// no command follows), missing or surplus arguments, --version together with
// a command, and whatever the command's check finds in its values (a
// malformed number, text that is not valid UTF-8 or not representable in
// Windows-1252, diff --markdown without --summary or with --json, an
// operation of --op that no dump asks).
std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& arguments);

}  // namespace feldstamm::feldinfo_cli
