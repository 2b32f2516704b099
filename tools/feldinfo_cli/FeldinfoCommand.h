#pragma once

// What every command of feldinfo is given and can use: the program's options,
// its streams, the plug-in they name, and the table of the commands, one row
// each, defined in the command's own file (RegisterCommand.cpp, ...) and
// listed in FeldinfoCommand.cpp.

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "tools/cli/CommandTable.h"
#include "tools/feldinfo_cli/PluginHost.h"

namespace feldstamm::feldinfo_cli {

// The options of the program, before or after its command.
struct ProgramOptions {
  std::optional<std::string> pluginPath;  // --plugin, a file path passed on unchanged; none: the default
  bool json = false;                      // --json: one JSON object instead of a table
  bool debug = false;                     // --debug: the plug-in's log calls on standard error
  bool unsafePlugin = false;              // --allow-unsafe-plugin: load a plug-in that others could change
};

// Where a command reads and writes.
struct Streams {
  std::istream& input;   // standard input: field ids given as "-"
  std::ostream& output;  // the answer
  std::ostream& errors;  // hints, --debug's lines
};

// How the program runs a command once its line is read: returns the exit
// status; throws UsageError (a fault of standard input or a file named),
// LoadError (a plug-in that cannot be loaded or registered) or
// DumpLineTooLong, which the program reports.
using CommandSignature = int(const ProgramOptions& program, Streams& streams);
using CommandRow = cli::CommandRow<CommandSignature>;
using CommandTable = cli::CommandTable<CommandSignature>;

// The commands, in the order --help lists them: one row each.
CommandTable feldinfoCommands();

// --version, which takes no command: the program's version and the plug-in's
// two version texts (VersionOption.cpp).
int runVersion(const ProgramOptions& program, Streams& streams);

// The plug-in that the program's options name, loaded and registered.
// Throws LoadError.
PluginHost loadPlugin(const ProgramOptions& program);

// An argument in Windows-1252. Throws UsageError "NAME: ..." for one that
// it cannot hold.
std::string inCp1252(const std::string& text, std::string_view name);

// `json` as one line when --json is given, else `text`.
void writeOutput(std::ostream& output, const ProgramOptions& program, const nlohmann::ordered_json& json,
                 const std::string& text);

}  // namespace feldstamm::feldinfo_cli
