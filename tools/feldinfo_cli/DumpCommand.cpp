// feldinfo dump: every query of the query space, or of the dump --queries-of
// names, one JSON object a line (tools/dump/).

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/ExitStatus.h"
#include "tools/dump/Dump.h"
#include "tools/dump/FieldFile.h"
#include "tools/dump/QuerySpace.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/FieldIds.h"

namespace feldstamm::feldinfo_cli {
namespace {

struct Options {
  std::vector<std::string> fieldFiles;  // --fields FILE...: more field ids to ask about
  std::string queriesOf;                // --queries-of DUMP: ask what that dump asked; empty: not given
};

void read(CLI::App& command, Options& options) {
  command.add_option("--fields", options.fieldFiles, "more field ids: a file of ids, one a line, or a dump")
      ->type_name("FILE");
  command
      .add_option("--queries-of", options.queriesOf,
                  "ask exactly what this dump asked (its sub-case types, years, fields, running numbers and line "
                  "indexes) instead of this build's own questions")
      ->type_name("FILE");
}

int run(const Options& options, const ProgramOptions& program, Streams& streams) {
  // Read before the plug-in is loaded: a fault in them is a usage error.
  std::vector<std::string> weitereFelder;
  for (const std::string& datei : options.fieldFiles) {
    const auto gelesen = dump::readFieldFile(datei);
    weitereFelder.insert(weitereFelder.end(), gelesen.begin(), gelesen.end());
  }
  std::optional<dump::QuerySpace> vorgegeben;
  if (!options.queriesOf.empty()) {
    vorgegeben = dump::querySpaceOfDump(options.queriesOf, weitereFelder);
  }
  const PluginHost wirt = loadPlugin(program);
  const RegistrationResult registration = wirt.getRegistration();
  // Standard output that fails ends the questions; it is reported by the program.
  struct OutputFailed {};
  std::ostream& ausgabe = streams.output;
  try {
    dump::dumpLines(
        wirt.getService(), registration,
        vorgegeben ? *std::move(vorgegeben) : dump::querySpaceOf(registration, fieldIdsOfTheData(), weitereFelder),
        [&ausgabe](const std::string& line) {
          if (!(ausgabe << line << '\n')) {
            throw OutputFailed{};
          }
        });
  } catch (const OutputFailed&) {
  }
  return cli::statusAnswered;
}

}  // namespace

CommandRow dumpCommand() {
  return cli::commandRow("dump", "every query of the documented query space, one JSON object a line",
                         {"feldinfo dump > build.jsonl", "feldinfo dump --fields more-ids.txt > build.jsonl",
                          "feldinfo dump --queries-of shipped.jsonl > build.jsonl"},
                         {"feldinfo dump > build.jsonl"}, read, run);
}

}  // namespace feldstamm::feldinfo_cli
