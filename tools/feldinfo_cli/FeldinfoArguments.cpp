/*
 * Builds the command line with CLI11 and turns the parsed arguments into one Invocation, which
 * carries the program's options and a callable to run. Options are bound to local variables and to
 * fields of the Invocation, so their values exist only after parseCommandLine has run. A request
 * for help ends the reading early. Otherwise exactly one of --version and a command decides what
 * is run.
 */
#include "tools/feldinfo_cli/FeldinfoArguments.h"

#include "host/loader/FilePermissions.h"
#include "tools/cli/ExitStatus.h"
#include "tools/cli/OptionReader.h"
#include "tools/feldinfo_cli/PluginHost.h"

namespace feldstamm::feldinfo_cli {

using cli::givenCommand;
using cli::missingCommand;
using cli::parseCommandLine;
using cli::setUpCommandLine;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;
using loader::unsafeOption;

namespace {

// The end of --help: one example per command and what the exit status says.
std::string helpEnding(const CommandTable& commands) {
  // The table knows only real commands, so the example for --version, which has no row there, is
  // appended by hand.
  std::vector<std::string> examples = commands.programExamples();
  examples.emplace_back("feldinfo --version");
  return cli::helpEnding(
      examples, {{statusAnswered, "every query answered, found or not"},
                 {statusPluginError, "the plug-in threw for at least one query; diff: the dumps differ"},
                 {statusUsageError,
                  "usage error, unusable plug-in file or dump, failed registration, or output that could not be "
                  "written"}});
}

}  // namespace

std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& arguments) {
  CLI::App app("Loads the feldstamm master-data plug-in as the Kova host does and asks it.", "feldinfo");
  setUpCommandLine(app);
  CommandTable commands = feldinfoCommands();
  app.footer(helpEnding(commands));

  Invocation invocation;
  // The flags below write straight into this Invocation through the reference, so the object must
  // stay in place until parsing is done.
  ProgramOptions& program = invocation.program;
  std::string pluginPath;
  app.add_option("--plugin", pluginPath, "the plug-in file (default: " + PluginHost::defaultPlaces() + ")")
      ->type_name("PATH");
  app.add_flag("--json", program.json, "write one JSON object instead of a table");
  app.add_flag("--debug", program.debug, "print every log call of the plug-in on standard error");
  app.add_flag(unsafeOption, program.unsafePlugin,
               "load the plug-in even if a user other than root or you could change it or a folder on its path "
               "(for tests)");
  bool version = false;
  app.add_flag(versionName, version, "print the version of this program and of the plug-in");
  commands.addTo(app);

  // Help is returned before the checks below, so asking for it needs no command.
  if (std::optional<Help> help_ = parseCommandLine(app, arguments)) {
    return *std::move(help_);
  }
  const CLI::App* command = givenCommand(app);
  if (version && command != nullptr) {
    throw UsageError("--version takes no command, not '" + command->get_name() + "'");
  }
  if (!version && command == nullptr) {
    throw missingCommand(app);
  }
  // The option itself is asked whether it was given, so pluginPath stays nullopt without --plugin
  // and loadPlugin falls back to the default path.
  if (!app.get_option("--plugin")->empty()) {
    program.pluginPath = pluginPath;
  }
  if (version) {
    invocation.command = versionName;
    invocation.run = runVersion;
    return invocation;
  }
  // The two checks above and the return for --version leave only the case with a command, so the
  // pointer is not null here.
  invocation.command = command->get_name();
  invocation.run = commands.given(app);
  return invocation;
}

}  // namespace feldstamm::feldinfo_cli
