// feldinfo form: the form that carries each field (getFormularFuerFeld), from the
// command line or standard input.

#include "tools/feldinfo_cli/QueryCommand.h"

namespace feldstamm::feldinfo_cli {
namespace {

void read(CLI::App& command, QueryOptions& options) { addQueryArguments(command, options.given, true); }

int run(const QueryOptions& options, const ProgramOptions& program, Streams& streams) {
  return answerFields(program, streams, Question::form, options.query, askForm, formResultsJson, formRows,
                      formHeader());
}

}  // namespace

CommandRow formCommand() {
  return cli::commandRow("form", "the form that carries each field (getFormularFuerFeld)",
                         {"feldinfo form 58 2010 38 21", "feldinfo form 57 2005 BERATER_PLZ"},
                         {"feldinfo form 58 2010 09 21"}, read, run, checkQuery);
}

}  // namespace feldstamm::feldinfo_cli
