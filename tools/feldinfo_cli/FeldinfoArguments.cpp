#include "tools/feldinfo_cli/FeldinfoArguments.h"

#include <algorithm>
#include <iterator>

#include "host/loader/FilePermissions.h"
#include "tools/cli/Charset.h"
#include "tools/cli/ExitStatus.h"
#include "tools/cli/Hints.h"
#include "tools/cli/Numbers.h"
#include "tools/cli/OptionReader.h"
#include "tools/feldinfo_cli/PluginHost.h"

namespace feldstamm::feldinfo_cli {

using cli::addCommand;
using cli::ConversionError;
using cli::givenCommand;
using cli::Help;
using cli::missingCommand;
using cli::parseCommandLine;
using cli::readUint32;
using cli::readYearWithHint;
using cli::setUpCommandLine;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;
using cli::utf8ToCp1252;
using cli::yearHelp;
using loader::unsafeOption;
namespace {

std::string inCp1252(const std::string& text, std::string_view name) {
  try {
    return utf8ToCp1252(text);
  } catch (const ConversionError& fehler) {
    throw UsageError(std::string(name) + ": " + fehler.what());
  }
}

// The end of --help: one example per command and what the exit status says.
std::string helpEnding() {
  return cli::helpEnding(
      {"feldinfo register", "feldinfo --json forms 57 2010", "feldinfo form 58 2010 09 21",
       "feldinfo format 58 2010 09 - < field-ids.txt", "feldinfo meta --lfdnr 1 --zeile 1 58 2010 09",
       "feldinfo dump > build.jsonl", "feldinfo diff shipped.jsonl build.jsonl", "feldinfo --version"},
      {{statusAnswered, "every query answered, found or not"},
       {statusPluginError, "the plug-in threw for at least one query; diff: the dumps differ"},
       {statusUsageError,
        "usage error, unusable plug-in file or dump, failed registration, or output that could not be "
        "written"}});
}

// The positional arguments that every query command takes.
struct PositionalArguments {
  std::string unterfallart;         // UNTERFALLART
  std::string jahr;                 // JAHR, checked after parsing
  std::vector<std::string> felder;  // FELD..., not for "forms"
};

void addQueryArguments(CLI::App& befehl, PositionalArguments& ziel, bool mitFeldern) {
  befehl
      .add_option("UNTERFALLART", ziel.unterfallart,
                  "sub-case type, a number such as 57 (a name is passed on as the host does, and matches no form)")
      ->required();
  befehl.add_option("JAHR", ziel.jahr, std::string("assessment year, ") + yearHelp)->required();
  if (mitFeldern) {
    befehl.add_option("FELD", ziel.felder, "field ids; - reads them from standard input, one a line")->required();
  }
}

// The diff's format and filters, checked: --markdown is the summary's, and
// a filter that no query can match (an operation no dump asks, a year or a
// field id that is no text of one) is a mistake, not an empty answer.
void readDiffOptions(Invocation& aufruf, bool markdown, const std::vector<std::string>& jahre) {
  DiffOptions& vergleich = aufruf.diffOptions;
  if (markdown && aufruf.json) {
    throw UsageError("--markdown and --json are two ways to write the summary: give one of them");
  }
  if (markdown && !vergleich.summary) {
    throw UsageError("--markdown writes the summary: feldinfo diff --summary --markdown OLD NEW");
  }
  vergleich.format = markdown ? DiffFormat::markdown : aufruf.json ? DiffFormat::json : DiffFormat::text;
  for (const std::string& op : vergleich.filter.ops) {
    if (std::find(std::begin(dumpOperations), std::end(dumpOperations), op) == std::end(dumpOperations)) {
      std::string liste;
      for (const std::string_view name : dumpOperations) {
        liste += liste.empty() ? "" : ", ";
        liste += name;
      }
      throw UsageError("unknown operation '" + op + "' for --op (operations: " + liste.append(")"));
    }
  }
  for (const std::string& jahr : jahre) {
    vergleich.filter.years.push_back(cli::readYear(jahr, "--year"));
  }
  for (const std::string& feld : vergleich.filter.fields) {
    inCp1252(feld, "--field");
  }
  for (const std::string& unterfallart : vergleich.filter.unterfallarten) {
    inCp1252(unterfallart, "--unterfallart");
  }
}

}  // namespace

std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& argumente) {
  CLI::App app("Loads the feldstamm master-data plug-in as the Kova host does and asks it.", "feldinfo");
  setUpCommandLine(app);
  app.footer(helpEnding());

  Invocation aufruf;
  std::string pluginPath;
  app.add_option("--plugin", pluginPath, "the plug-in file (default: " + PluginHost::defaultPlaces() + ")")
      ->type_name("PATH");
  app.add_flag("--json", aufruf.json, "write one JSON object instead of a table");
  app.add_flag("--debug", aufruf.debug, "print every log call of the plug-in on standard error");
  app.add_flag(unsafeOption, aufruf.unsafePlugin,
               "load the plug-in even if a user other than root or you could change it or a folder on its path "
               "(for tests)");
  bool version = false;
  app.add_flag("--version", version, "print the version of this program and of the plug-in");

  PositionalArguments positionen;
  std::string lfdNr = "0";
  std::string zeile = "0";
  auto* registration = addCommand(app, "register", "the plug-in types, versions and extensions",
                                  {"feldinfo register", "feldinfo --json register"});
  auto* formulare = addCommand(app, "forms", "the forms of a sub-case type in a year (getFormulare)",
                               {"feldinfo forms 57 2010", "feldinfo --json forms 58 2005"});
  auto* formular = addCommand(app, "form", "the form that carries each field (getFormularFuerFeld)",
                              {"feldinfo form 58 2010 38 21", "feldinfo form 57 2005 BERATER_PLZ"});
  auto* format = addCommand(app, "format", "the format of each field (getFeldFormat)",
                            {"feldinfo format 58 2010 09 39", "feldinfo format 58 2010 - < field-ids.txt"});
  auto* meta = addCommand(app, "meta", "the Kennzahl metadata of each field (getKennzahlMetaInformation)",
                          {"feldinfo meta 58 2010 09", "feldinfo meta --lfdnr 1 --zeile 1 58 2010 09",
                           "feldinfo --json meta 57 2002 09 10"});
  addQueryArguments(*formulare, positionen, false);
  addQueryArguments(*formular, positionen, true);
  addQueryArguments(*format, positionen, true);
  meta->add_option("--lfdnr", lfdNr, "running number of the form copy (default 0, counts as 1)")->type_name("N");
  meta->add_option("--zeile", zeile, "line index (default 0, counts as 1)")->type_name("N");
  addQueryArguments(*meta, positionen, true);
  auto* dump = addCommand(app, "dump", "every query of the documented query space, one JSON object a line",
                          {"feldinfo dump > build.jsonl", "feldinfo dump --fields more-ids.txt > build.jsonl",
                           "feldinfo dump --queries-of shipped.jsonl > build.jsonl"});
  dump->add_option("--fields", aufruf.fieldFiles, "more field ids: a file of ids, one a line, or a dump")
      ->type_name("FILE");
  dump->add_option("--queries-of", aufruf.queriesOf,
                   "ask exactly what this dump asked (its sub-case types, years, fields, running numbers and line "
                   "indexes) instead of this build's own questions")
      ->type_name("FILE");
  auto* diff =
      addCommand(app, "diff", "the queries whose answers differ between two dumps",
                 {"feldinfo diff shipped.jsonl build.jsonl", "feldinfo diff --summary shipped.jsonl build.jsonl",
                  "feldinfo diff --summary --markdown --year 2011 shipped.jsonl build.jsonl",
                  "feldinfo diff --field 09 --op getKennzahlMetaInformation shipped.jsonl build.jsonl"});
  diff->add_option("OLD", aufruf.oldPath, "the dump of the build before (may be compressed with gzip)")
      ->required()
      ->type_name("FILE");
  diff->add_option("NEW", aufruf.newPath, "the dump of the new build (may be compressed with gzip)")
      ->required()
      ->type_name("FILE");
  DiffOptions& vergleich = aufruf.diffOptions;
  diff->add_flag("--summary", vergleich.summary,
                 "a line per change of a member, with the fields, operations, sub-case types and years where it "
                 "occurs and its number of queries");
  bool markdown = false;
  diff->add_flag("--markdown", markdown, "write the summary as a Markdown table, for a release note");
  std::vector<std::string> jahre;
  diff->add_option("--op", vergleich.filter.ops, "only the queries of this operation (register among them)")
      ->type_name("OP");
  diff->add_option("--field", vergleich.filter.fields, "only the queries of this field id")->type_name("ID");
  diff->add_option("--year", jahre, "only the queries of this year")->type_name("JAHR");
  diff->add_option("--unterfallart", vergleich.filter.unterfallarten,
                   "only the queries of this sub-case type, as the dump writes it (58 and USt1A are two)")
      ->type_name("UNTERFALLART");

  if (std::optional<Help> hilfe = parseCommandLine(app, argumente)) {
    return *std::move(hilfe);
  }
  const CLI::App* befehl = givenCommand(app);
  if (version && befehl != nullptr) {
    throw UsageError("--version takes no command, not '" + befehl->get_name() + "'");
  }
  if (!version && befehl == nullptr) {
    throw missingCommand(app);
  }

  if (!app.get_option("--plugin")->empty()) {
    aufruf.pluginPath = pluginPath;
  }
  if (version) {
    aufruf.befehl = Command::version;
    return aufruf;
  }
  if (registration->parsed()) {
    aufruf.befehl = Command::registration;
    return aufruf;
  }
  if (dump->parsed()) {
    aufruf.befehl = Command::dump;
    return aufruf;
  }
  if (diff->parsed()) {
    aufruf.befehl = Command::diff;
    readDiffOptions(aufruf, markdown, jahre);
    return aufruf;
  }
  if (formulare->parsed()) {
    aufruf.befehl = Command::formulare;
  } else if (formular->parsed()) {
    aufruf.befehl = Command::formular;
  } else if (format->parsed()) {
    aufruf.befehl = Command::format;
  } else {
    aufruf.befehl = Command::meta;
  }
  Abfrage& abfrage = aufruf.abfrage;
  abfrage.unterfallartUtf8 = positionen.unterfallart;
  abfrage.unterfallart = inCp1252(positionen.unterfallart, "UNTERFALLART");
  abfrage.jahr = readYearWithHint(positionen.unterfallart, positionen.jahr, "JAHR");
  abfrage.felder = positionen.felder;
  abfrage.lfdNr = readUint32(lfdNr, "--lfdnr");
  abfrage.zeile = readUint32(zeile, "--zeile");
  return aufruf;
}

}  // namespace feldstamm::feldinfo_cli
