// feldinfo forms: the forms of a sub-case type in a year (getFormulare).

#include "tools/cli/ExitStatus.h"
#include "tools/feldinfo_cli/QueryCommand.h"

namespace feldstamm::feldinfo_cli {
namespace {

void read(CLI::App& command, QueryOptions& options) { addQueryArguments(command, options.given, false); }

int run(const QueryOptions& options, const ProgramOptions& program, Streams& streams) {
  // Kept as a local to the end of the run, because service is a reference obtained from it and
  // giveHints still uses both.
  const PluginHost host = loadPlugin(program);
  const auto& service = host.getService();
  const FormsAnswer answer = askForms(service, options.query);
  // Written before the status is chosen: askForms puts an exception of getFormulare into
  // answer.error, so a failed query is written out too and then ends in statusPluginError.
  writeOutput(streams.output, program, formsJson(options.query, answer), formsText(answer));
  giveHints(streams.errors, host, service, Question::forms, options.query, {});
  return answer.error ? cli::statusPluginError : cli::statusAnswered;
}

}  // namespace

CommandRow formsCommand() {
  return cli::commandRow("forms", "the forms of a sub-case type in a year (getFormulare)",
                         {"feldinfo forms 57 2010", "feldinfo --json forms 58 2005"}, {"feldinfo --json forms 57 2010"},
                         read, run, checkQuery);
}

}  // namespace feldstamm::feldinfo_cli
