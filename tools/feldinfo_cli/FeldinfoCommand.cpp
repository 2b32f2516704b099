/*
 * Holds the list of commands and the helpers they share: converting an argument, loading the
 * plug-in and writing the answer. A command gets its plug-in from the program's options through
 * loadPlugin and hands its result to writeOutput in both forms, of which one is written.
 */
#include "tools/feldinfo_cli/FeldinfoCommand.h"

#include <ostream>

#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::feldinfo_cli {

// Each command's row, defined in the command's own file (FormsCommand.cpp:
// formsCommand()); a new command is one line here and one row below.
CommandRow registerCommand();
CommandRow formsCommand();
CommandRow formCommand();
CommandRow formatCommand();
CommandRow metaCommand();
CommandRow dumpCommand();
CommandRow diffCommand();

CommandTable feldinfoCommands() {
  return CommandTable({
      registerCommand(),
      formsCommand(),
      formCommand(),
      formatCommand(),
      metaCommand(),
      dumpCommand(),
      diffCommand(),
  });
}

std::string inCp1252(const std::string& text, std::string_view name) {
  try {
    return cli::utf8ToCp1252(text);
  } catch (const cli::ConversionError& error) {
    // Rethrown as a usage error with the argument's name in front, so the message tells which
    // argument could not be converted.
    throw cli::UsageError(std::string(name) + ": " + error.what());
  }
}

PluginHost loadPlugin(const ProgramOptions& program) {
  return PluginHost(program.pluginPath ? *program.pluginPath : PluginHost::defaultPath(),
                    program.unsafePlugin ? PermissionCheck::skip : PermissionCheck::check);
}

void writeOutput(std::ostream& output, const ProgramOptions& program, const nlohmann::ordered_json& json,
                 const std::string& text) {
  if (program.json) {
    // The escaping runs over the serialised text because dump() by default escapes only the
    // control characters below U+0020. The line break is added here, whereas `text` has to bring
    // its own.
    output << cli::escapeJsonControlCharacters(json.dump()) << '\n';
  } else {
    output << text;
  }
}

}  // namespace feldstamm::feldinfo_cli
