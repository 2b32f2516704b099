#include "tools/feldinfo_cli/FeldinfoRun.h"

#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/TextTable.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpDiff.h"
#include "tools/dump/FieldFile.h"
#include "tools/dump/QuerySpace.h"
#include "tools/feldinfo_cli/DebugLogSink.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"
#include "tools/feldinfo_cli/FeldinfoOutput.h"
#include "tools/feldinfo_cli/FieldIds.h"
#include "tools/feldinfo_cli/FieldSource.h"
#include "tools/feldinfo_cli/PluginHost.h"
#include "tools/feldinfo_cli/Queries.h"
#include "tools/feldinfo_cli/QueryHints.h"

namespace feldstamm::feldinfo_cli {

using cli::columnWidths;
using cli::escapeJsonControlCharacters;
using cli::Help;
using cli::messageLine;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::tabelle;
using cli::UsageError;
using dump::compareDumps;
using dump::dumpLines;
using dump::DumpLineTooLong;
using dump::QuerySpace;
using dump::querySpaceOf;
using dump::querySpaceOfDump;
using dump::readFieldFile;
namespace {

// Set by the build from the project's version.
constexpr const char* programVersion = FELDINFO_VERSION;

void writeOutput(std::ostream& ausgabe, const Invocation& aufruf, const nlohmann::ordered_json& json,
                 const std::string& text) {
  if (aufruf.json) {
    ausgabe << escapeJsonControlCharacters(json.dump()) << '\n';
  } else {
    ausgabe << text;
  }
}

// The hints on a query, each one line on standard error after the answer.
void giveHints(std::ostream& fehler, const PluginHost& wirt, const kova::service::FeldInfoDatenService& service,
               const Invocation& aufruf, const std::vector<std::string>& nichtGefunden) {
  for (const std::string& hinweis :
       queryHints(wirt.getRegistration(), service, aufruf.befehl, aufruf.abfrage, nichtGefunden)) {
    fehler << messageLine("feldinfo", "hint: " + hinweis);
  }
  fehler << std::flush;
}

// How many field ids are asked and written at a time, so that memory stays
// bounded whatever the number of ids; the first block, read before the
// plug-in is loaded, sets the table's column widths, which for every input
// within it are those of the whole table.
constexpr std::size_t fieldsPerBlock = 4096;
constexpr std::size_t blockBytes = std::size_t{256} * 1024;

// Asks and writes the field ids of `quelle` block by block, starting with
// `block`: a table whose header and columns come from the first block, or
// one JSON object whose "results" are written as they come and which is
// closed at the end. A fault of standard input ends it with a UsageError,
// the JSON left open: what was written is not the whole answer. The hints
// on the ids of a block that were not found follow that block; a hint on
// the query as a whole (its sub-case type or year), which stands instead of
// them, follows the answer.
template <typename Question, typename Json, typename Zeilen>
int answerFields(std::ostream& ausgabe, std::ostream& meldungen, const PluginHost& wirt,
                 const kova::service::FeldInfoDatenService& service, const Invocation& aufruf, FieldSource& quelle,
                 std::vector<FieldArgument> block, Question frage, Json json, Zeilen zeilen,
                 std::vector<std::string> kopf) {
  const bool hinweisAufDieAbfrage =
      !queryHints(wirt.getRegistration(), service, aufruf.befehl, aufruf.abfrage, {}).empty();
  bool fehler = false;
  bool erstesErgebnis = true;
  std::vector<std::size_t> breiten;
  if (aufruf.json) {
    std::string anfang = escapeJsonControlCharacters(queryJson(aufruf.abfrage).dump());
    anfang.pop_back();  // the object goes on with the results
    ausgabe << anfang << ",\"results\":[";
  }
  for (bool erster = true; (erster || !block.empty()) && ausgabe; erster = false) {
    const auto antworten = frage(block);
    fehler = fehler || hasError(antworten);
    if (aufruf.json) {
      for (const auto& ergebnis : json(antworten)) {
        ausgabe << (erstesErgebnis ? "" : ",") << escapeJsonControlCharacters(ergebnis.dump());
        erstesErgebnis = false;
      }
    } else {
      auto reihen = zeilen(antworten);
      if (erster) {
        reihen.insert(reihen.begin(), kopf);
        breiten = columnWidths(reihen);
      }
      ausgabe << tabelle(reihen, breiten);
    }
    if (!hinweisAufDieAbfrage) {
      std::vector<std::string> nichtGefunden;
      for (const auto& antwort : antworten) {
        if (!antwort.wert && !antwort.fehler) {
          nichtGefunden.push_back(antwort.feld);
        }
      }
      giveHints(meldungen, wirt, service, aufruf, nichtGefunden);
    }
    block = quelle.next(fieldsPerBlock, blockBytes);
  }
  if (aufruf.json) {
    ausgabe << "]}\n";
  }
  if (hinweisAufDieAbfrage) {
    giveHints(meldungen, wirt, service, aufruf, {});
  }
  return fehler ? statusPluginError : statusAnswered;
}

// The plug-in that the command line names, loaded and registered.
PluginHost loadPlugin(const Invocation& aufruf) {
  return PluginHost(aufruf.pluginPath ? *aufruf.pluginPath : PluginHost::defaultPath(),
                    aufruf.unsafePlugin ? PermissionCheck::skip : PermissionCheck::check);
}

// "dump": every query of the query space (or of the dump --queries-of
// names), the field ids of --fields added.
int dumpAll(const Invocation& aufruf, std::ostream& ausgabe) {
  // Read before the plug-in is loaded: a fault in them is a usage error.
  std::vector<std::string> weitereFelder;
  for (const std::string& datei : aufruf.fieldFiles) {
    const auto gelesen = readFieldFile(datei);
    weitereFelder.insert(weitereFelder.end(), gelesen.begin(), gelesen.end());
  }
  std::optional<QuerySpace> vorgegeben;
  if (!aufruf.queriesOf.empty()) {
    vorgegeben = querySpaceOfDump(aufruf.queriesOf, weitereFelder);
  }
  const PluginHost wirt = loadPlugin(aufruf);
  const RegistrationResult registration = wirt.getRegistration();
  // Standard output that fails ends the questions; it is reported below.
  struct OutputFailed {};
  try {
    dumpLines(wirt.getService(), registration,
              vorgegeben ? *std::move(vorgegeben) : querySpaceOf(registration, fieldIdsOfTheData(), weitereFelder),
              [&ausgabe](const std::string& line) {
                if (!(ausgabe << line << '\n')) {
                  throw OutputFailed{};
                }
              });
  } catch (const OutputFailed&) {
  }
  return statusAnswered;
}

// Each command, in the one place that runs it.
int runCommand(const Invocation& aufruf, FieldSource& quelle, std::vector<FieldArgument> block, std::ostream& ausgabe,
               std::ostream& fehler) {
  const Abfrage& abfrage = aufruf.abfrage;
  switch (aufruf.befehl) {
    case Command::diff: return compareDumps(aufruf.oldPath, aufruf.newPath, aufruf.diffOptions, ausgabe);
    case Command::dump: return dumpAll(aufruf, ausgabe);
    case Command::registration: {
      const PluginHost wirt = loadPlugin(aufruf);
      const RegistrationResult registration = wirt.getRegistration();
      writeOutput(ausgabe, aufruf, registrationJson(registration), registrationText(registration));
      return statusAnswered;
    }
    case Command::version: {
      const PluginHost wirt = loadPlugin(aufruf);
      const RegistrationResult registration = wirt.getRegistration();
      writeOutput(ausgabe, aufruf, versionJson(programVersion, registration),
                  versionText(programVersion, registration));
      return statusAnswered;
    }
    case Command::formulare: {
      const PluginHost wirt = loadPlugin(aufruf);
      const auto& service = wirt.getService();
      const FormsAnswer antwort = askForms(service, abfrage);
      writeOutput(ausgabe, aufruf, formsJson(abfrage, antwort), formsText(antwort));
      giveHints(fehler, wirt, service, aufruf, {});
      return antwort.fehler ? statusPluginError : statusAnswered;
    }
    case Command::formular: {
      const PluginHost wirt = loadPlugin(aufruf);
      const auto& service = wirt.getService();
      return answerFields(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FieldArgument>& felder) { return askForm(service, abfrage, felder); }, formResultsJson,
          formRows, formHeader());
    }
    case Command::format: {
      const PluginHost wirt = loadPlugin(aufruf);
      const auto& service = wirt.getService();
      return answerFields(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FieldArgument>& felder) { return askFormat(service, abfrage, felder); },
          formatResultsJson, formatRows, formatHeader());
    }
    case Command::meta: {
      const PluginHost wirt = loadPlugin(aufruf);
      const auto& service = wirt.getService();
      return answerFields(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FieldArgument>& felder) { return askMeta(service, abfrage, felder); }, metaResultsJson,
          metaRows, metaHeader());
    }
  }
  return statusAnswered;
}

// The run up to the answer; usage and load errors are reported through
// `melde`.
template <typename Melde>
int runWithoutFlush(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe,
                    std::ostream& fehler, Melde melde) {
  Invocation aufruf;
  std::optional<FieldSource> quelle;
  std::vector<FieldArgument> block;
  try {
    auto gelesen = parseArguments(argumente);
    if (const auto* hilfe = std::get_if<Help>(&gelesen)) {
      ausgabe << hilfe->text;
      return statusAnswered;
    }
    aufruf = std::get<Invocation>(std::move(gelesen));
    // The first block of standard input is read before the plug-in is
    // loaded, so that a fault in it is a usage error like one on the command
    // line.
    quelle.emplace(aufruf.abfrage.felder, eingabe);
    block = quelle->next(fieldsPerBlock, blockBytes);
  } catch (const UsageError& bedienfehler) {
    if (!bedienfehler.getUsageLine().empty()) {
      fehler << bedienfehler.getUsageLine() << '\n';
    }
    return melde(bedienfehler.what());
  }

  // Installed before the plug-in is loaded and removed after it is unloaded,
  // so that the log calls of loading and unloading are seen too.
  std::optional<DebugLogSink> debug;
  if (aufruf.debug) {
    debug.emplace(fehler);
  }
  try {
    return runCommand(aufruf, *quelle, std::move(block), ausgabe, fehler);
  } catch (const DumpLineTooLong& zuLang) {
    ausgabe.flush();
    return melde(zuLang.what());
  } catch (const LoadError& ladefehler) {
    return melde(ladefehler.what());
  } catch (const UsageError& bedienfehler) {
    // of a file of field ids, or of standard input after the first block
    ausgabe.flush();
    return melde(bedienfehler.what());
  }
}

}  // namespace

int run(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe, std::ostream& fehler) {
  const auto melde = [&fehler](const std::string& text) {
    fehler << messageLine("feldinfo", text) << std::flush;
    return statusUsageError;
  };
  try {
    const int status = runWithoutFlush(argumente, eingabe, ausgabe, fehler, melde);
    // An answer that did not reach its reader is no answer.
    ausgabe.flush();
    if (!ausgabe) {
      return melde("cannot write to standard output");
    }
    return status;
  } catch (const std::bad_alloc&) {
    // A message that needs no memory.
    fehler << "feldinfo: out of memory\n" << std::flush;
  } catch (const std::exception& ausnahme) {
    melde(std::string("unexpected error: ") + ausnahme.what());
  } catch (...) {
    fehler << "feldinfo: unexpected error of unknown type\n" << std::flush;
  }
  return statusUsageError;
}

}  // namespace feldstamm::feldinfo_cli
