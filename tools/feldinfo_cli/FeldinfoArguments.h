#pragma once

// feldinfo's command line: its commands and the reading of the arguments into
// one run of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/cli/UsageError.h"
#include "tools/dump/Terms.h"

namespace feldstamm::feldinfo_cli {

using cli::Help;
using dump::DiffFormat;
using dump::DiffOptions;
using dump::dumpOperations;
using dump::FieldArgument;

// The commands of the program.
enum class Command {
  registration,  // "register": what the plug-in registered
  formulare,     // "forms": getFormulare
  formular,      // "form": getFormularFuerFeld per field
  format,        // "format": getFeldFormat per field
  meta,          // "meta": getKennzahlMetaInformation per field
  version,       // "--version": the program's version and the plug-in's two version texts
  dump,          // "dump": every query of the query space (Dump.h)
  diff,          // "diff": two dumps compared (DumpDiff.h)
};

// The arguments of a query command, as given and as the plug-in gets them.
struct Abfrage {
  std::string unterfallartUtf8;     // UNTERFALLART as given, for the output
  std::string unterfallart;         // the same in Windows-1252, for Unterfallart(const char*)
  int jahr = 0;                     // JAHR, for Veranlagungszeitraum(jahr, "YYYY")
  std::vector<std::string> felder;  // FELD... as given (UTF-8); "-" still stands for standard input
  std::uint32_t lfdNr = 0;          // --lfdnr: running number of the form copy (0 counts as 1)
  std::uint32_t zeile = 0;          // --zeile: line index (0 counts as 1)
};

// One run of the program as the command line asks for it.
struct Invocation {
  Command befehl = Command::registration;  // the command
  std::optional<std::string> pluginPath;   // --plugin, a file path passed on unchanged; none: the default
  bool json = false;                       // --json: one JSON object instead of a table
  bool debug = false;                      // --debug: the plug-in's log calls on standard error
  bool unsafePlugin = false;               // --allow-unsafe-plugin: load a plug-in that others could change
  Abfrage abfrage;                         // the query's arguments; empty for "register"
  std::vector<std::string> fieldFiles;     // dump --fields FILE...: more field ids to ask about
  std::string queriesOf;                   // dump --queries-of DUMP: ask what that dump asked; empty: not given
  std::string oldPath;                     // diff OLD
  std::string newPath;                     // diff NEW
  DiffOptions diffOptions;                 // diff --summary, --markdown (or --json) and the filters
};

// Reads the command line without the program name. Throws UsageError with
// a one-line message for every fault: unknown command or option (also where
// no command follows), missing or surplus arguments, --version together with
// a command, a malformed number, text that is not valid UTF-8 or not
// representable in Windows-1252, diff --markdown without --summary or with
// --json, an operation of --op that no dump asks.
std::variant<Invocation, Help> parseArguments(const std::vector<std::string>& argumente);

}  // namespace feldstamm::feldinfo_cli
