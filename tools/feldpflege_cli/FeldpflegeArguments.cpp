/*
 * Turns the argument list into one Invocation, or into the text that help or the version asks for.
 * CLI11 fills the members of a single local Invocation while it parses, because the commands'
 * options are bound to them; the flags land in local booleans that are folded into the output
 * format afterwards. The steps after the parse depend on their order: help first, then the
 * version, then the demand for a command. Years, sub-case type and field stay plain text here, so
 * a value the data lacks is refused when the command runs.
 */
#include "tools/feldpflege_cli/FeldpflegeArguments.h"

#include "tools/cli/ExitStatus.h"
#include "tools/cli/OptionReader.h"

namespace feldstamm::feldpflege_cli {
namespace {

using cli::Help;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;

// Set by the build from the project's version.
constexpr const char* programVersion = FELDPFLEGE_VERSION;

std::string helpEnding() {
  return cli::helpEnding({"feldpflege list 58 2010", "feldpflege --csv list 57 2002", "feldpflege diff 58 2004 2005",
                          "feldpflege --json diff 58 2009 2010", "feldpflege changes 2004 2007",
                          "feldpflege history 54", "feldpflege report --html report.html", "feldpflege --version"},
                         {{statusAnswered, "the command ran"},
                          {statusPluginError, "a table threw"},
                          {statusUsageError,
                           "usage error (unknown command, option, year, sub-case type or "
                           "field), a file that could not be written, or output that could "
                           "not be written"}});
}

}  // namespace

std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& argumente) {
  CLI::App app("Shows the feldstamm plug-in's built-in fields by year, as its tables answer.", "feldpflege");
  cli::setUpCommandLine(app);
  app.footer(helpEnding());
  // The options below hold references to these members, so the object must exist before they are
  // added and outlive the parse. Several commands share a member: jahr1 takes JAHR of list and
  // JAHR1 of diff and changes.
  Invocation aufruf;
  bool json = false;
  bool csv = false;
  bool version = false;
  auto* jsonFlag = app.add_flag("--json", json, "write one JSON object instead of a table");
  // CLI11 rejects --json and --csv given together, so at most one of the two booleans is true
  // after the parse.
  app.add_flag("--csv", csv, "write CSV instead of a table")->excludes(jsonFlag);
  app.add_flag("--version", version, "print the version of this program");

  const std::string unterfallartHilfe = "sub-case type, such as 57 or 58";
  const std::string yearHelp = std::string("assessment year, ") + cli::yearHelp;
  auto* liste = cli::addCommand(app, "list", "every field of the sub-case type's forms in a year",
                                {"feldpflege list 58 2010", "feldpflege --csv list 57 2002"});
  liste->add_option("UNTERFALLART", aufruf.unterfallart, unterfallartHilfe)->required();
  liste->add_option("JAHR", aufruf.jahr1, yearHelp)->required();
  auto* diff = cli::addCommand(app, "diff", "the fields added, removed and changed from one year to another",
                               {"feldpflege diff 58 2004 2005", "feldpflege --json diff 58 2009 2010"});
  diff->add_option("UNTERFALLART", aufruf.unterfallart, unterfallartHilfe)->required();
  diff->add_option("JAHR1", aufruf.jahr1, "the earlier year, " + std::string(cli::yearHelp))->required();
  diff->add_option("JAHR2", aufruf.jahr2, "the later year, " + std::string(cli::yearHelp))->required();
  auto* aenderungen =
      cli::addCommand(app, "changes", "every form's fields added, removed and changed from each year to the next",
                      {"feldpflege changes", "feldpflege changes 2004 2007", "feldpflege --csv changes 2009 2010"});
  // Neither year is required for changes. A year left out keeps its member empty, and the run then
  // puts the data's first or last year in its place.
  aenderungen->add_option("JAHR1", aufruf.jahr1,
                          "the first year (default: the first of the data), " + std::string(cli::yearHelp));
  aenderungen->add_option("JAHR2", aufruf.jahr2,
                          "the last year (default: the last of the data), " + std::string(cli::yearHelp));
  auto* history = cli::addCommand(app, "history", "one field in every year: its forms and metadata",
                                  {"feldpflege history 54", "feldpflege --csv history BERATER_PLZ"});
  history->add_option("FELD", aufruf.feld, "field id, such as 09 or BERATER_PLZ")->required();
  auto* bericht =
      cli::addCommand(app, "report", "writes an HTML page of every form's fields by year",
                      {"feldpflege report --html report.html", "feldpflege report --changes-only --html changes.html"});
  bericht->add_option("--html", aufruf.datei, "the HTML file to write (replaced whole; - for standard output)")
      ->required()
      ->type_name("FILE");
  bericht->add_flag("--changes-only", aufruf.changesOnly, "open the page showing only the fields that change");

  if (std::optional<Help> hilfe = cli::parseCommandLine(app, argumente)) {
    return *std::move(hilfe);
  }
  // A command together with --version is a usage error, so the parsed command has to be known
  // before the version text is returned.
  const CLI::App* befehl = cli::givenCommand(app);
  if (version && befehl != nullptr) {
    throw UsageError("--version takes no command, not '" + befehl->get_name() + "'");
  }
  if (version) {
    return Help{std::string("feldpflege ") + programVersion + "\n"};
  }
  // Asked after the version, since --version on its own names no command and would otherwise end
  // here as a fault.
  if (befehl == nullptr) {
    throw cli::missingCommand(app);
  }
  aufruf.format = json ? OutputFormat::json : csv ? OutputFormat::csv : OutputFormat::table;
  // Report is what remains when the four others were not parsed, so a new command needs its own
  // branch here or it would run as report.
  aufruf.befehl = liste->parsed()         ? Command::list
                  : diff->parsed()        ? Command::diff
                  : aenderungen->parsed() ? Command::changes
                  : history->parsed()     ? Command::history
                                          : Command::report;
  return aufruf;
}

}  // namespace feldstamm::feldpflege_cli
