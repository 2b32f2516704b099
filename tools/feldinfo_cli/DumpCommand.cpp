// feldinfo dump: every query of the query space, with --queries-of widened by
// the values of an older dump, one JSON object a line (tools/dump/).

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/ExitStatus.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/FieldFile.h"
#include "tools/dump/QuerySpace.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/FieldIds.h"

namespace feldstamm::feldinfo_cli {
namespace {

struct Options {
  std::vector<std::string> fieldFiles;  // --fields FILE...: more field ids to ask about
  std::string queriesOf;                // --queries-of DUMP: ask what that dump asked too; empty: not given
};

void read(CLI::App& command, Options& options) {
  command.add_option("--fields", options.fieldFiles, "more field ids: a file of ids, one a line, or a dump")
      ->type_name("FILE");
  command
      .add_option("--queries-of", options.queriesOf,
                  "ask what this dump asked and this build's own questions: each part of the questions (sub-case "
                  "types, years, fields, running numbers and line indexes) holds the dump's values and the build's, "
                  "and every combination is asked")
      ->type_name("FILE");
}

int run(const Options& options, const ProgramOptions& program, Streams& streams) {
  // Read before the plug-in is loaded: a fault in them is a usage error.
  dump::FieldIds more;
  for (const std::string& file_ : options.fieldFiles) {
    dump::LineReader reader("--fields '" + file_ + "'", file_, dump::dumpLineLimit);
    dump::readFieldFile(reader, more);
  }
  std::vector<std::string> moreFields;
  moreFields.reserve(more.ids.size());
  while (!more.ids.empty()) {
    moreFields.push_back(std::move(more.ids.extract(more.ids.begin()).value()));
  }
  std::optional<dump::QuerySpace> older;
  if (!options.queriesOf.empty()) {
    older = dump::querySpaceOfDump(options.queriesOf, moreFields);
  }
  const PluginHost host = loadPlugin(program);
  const RegistrationResult registration = host.getRegistration();
  const dump::QuerySpace space =
      dump::querySpaceToAsk(registration, fieldIdsOfTheData(), moreFields, older ? &*older : nullptr);
  if (older) {
    // Refused before anything is written.
    dump::checkQueryCount(space, dump::querySpaceOf(registration, fieldIdsOfTheData(), moreFields), options.queriesOf);
  }
  // Standard output that fails ends the questions; it is reported by the program.
  struct OutputFailed {};
  std::ostream& output = streams.output;
  try {
    dump::dumpLines(host.getService(), registration, space, [&output](const std::string& line) {
      if (!(output << line << '\n')) {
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
