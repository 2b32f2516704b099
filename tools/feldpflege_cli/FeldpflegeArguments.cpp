/*
 * Turns the argument list into either a text to print or an Invocation to run. parseArguments sets
 * up the program's options, adds the commands from the table, parses, and only then looks at the
 * flags and the command. The order of the checks after parsing decides which answer or error wins
 * when several would apply.
 */
#include "tools/feldpflege_cli/FeldpflegeArguments.h"

#include "tools/cli/CommandTable.h"
#include "tools/cli/ExitStatus.h"
#include "tools/cli/OptionReader.h"

namespace feldstamm::feldpflege_cli {

// Each command's row, defined in the command's own file (ListCommand.cpp:
// listCommand()); a new command is one line here and one row below.
CommandRow listCommand();
// These declarations have to stay outside the unnamed namespace below: inside it they would
// declare other functions, local to this file, and the definitions in the commands' files would
// not match them.
CommandRow yearDiffCommand();
CommandRow changesCommand();
CommandRow historyCommand();
CommandRow reportCommand();

namespace {

using cli::Help;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;

// Set by the build from the project's version.
constexpr const char* programVersion = FELDPFLEGE_VERSION;

// The commands, in the order --help lists them.
cli::CommandTable<CommandSignature> commandTable() {
  return cli::CommandTable<CommandSignature>({
      listCommand(),
      yearDiffCommand(),
      changesCommand(),
      historyCommand(),
      reportCommand(),
  });
}

std::string helpEnding(const cli::CommandTable<CommandSignature>& commands) {
  std::vector<std::string> examples = commands.programExamples();
  // --version belongs to no command, so no command's row can supply its example.
  examples.emplace_back("feldpflege --version");
  return cli::helpEnding(examples, {{statusAnswered, "the command ran"},
                                    {statusPluginError, "a table threw"},
                                    {statusUsageError,
                                     "usage error (unknown command, option, year, sub-case type or "
                                     "field), a file that could not be written, or output that could "
                                     "not be written"}});
}

}  // namespace

std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& arguments) {
  cli::CommandTable<CommandSignature> commands = commandTable();
  CLI::App app("Shows the feldstamm plug-in's built-in fields by year, as its tables answer.", "feldpflege");
  cli::setUpCommandLine(app);
  app.footer(helpEnding(commands));
  // CLI11 keeps references to these flags and sets them while parsing, so they must outlive the
  // parse and mean nothing before it.
  bool json = false;
  bool csv = false;
  bool version = false;
  auto* jsonFlag = app.add_flag("--json", json, "write one JSON object instead of a table");
  // CLI11 applies an exclusion in both directions, so --json with --csv is refused in either
  // order.
  app.add_flag("--csv", csv, "write CSV instead of a table")->excludes(jsonFlag);
  app.add_flag("--version", version, "print the version of this program");
  commands.addTo(app);

  // A help text ends the reading here, before --version or a missing command is considered.
  if (std::optional<Help> help = cli::parseCommandLine(app, arguments)) {
    return *std::move(help);
  }
  const CLI::App* command = cli::givenCommand(app);
  // This must come before the plain version answer, or "feldpflege --version changes" would print
  // the version and silently drop the command.
  if (version && command != nullptr) {
    throw UsageError("--version takes no command, not '" + command->get_name() + "'");
  }
  if (version) {
    return Help{std::string("feldpflege ") + programVersion + "\n"};
  }
  // Checked after --version, which is complete without a command.
  if (command == nullptr) {
    throw cli::missingCommand(app);
  }
  // At most one of json and csv is true here because the flags exclude each other; with neither,
  // the table is the default.
  return Invocation{json ? OutputFormat::json : csv ? OutputFormat::csv : OutputFormat::table, commands.given(app)};
}

}  // namespace feldstamm::feldpflege_cli
