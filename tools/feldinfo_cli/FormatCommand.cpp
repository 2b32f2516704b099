// feldinfo format: the format of each field (getFeldFormat), from the command
// line or standard input.

#include "tools/feldinfo_cli/QueryCommand.h"

namespace feldstamm::feldinfo_cli {
namespace {

void read(CLI::App& command, QueryOptions& options) { addQueryArguments(command, options.given, true); }

int run(const QueryOptions& options, const ProgramOptions& program, Streams& streams) {
  return answerFields(program, streams, Question::format, options.query, askFormat, formatResultsJson, formatRows,
                      formatHeader());
}

}  // namespace

CommandRow formatCommand() {
  return cli::commandRow("format", "the format of each field (getFeldFormat)",
                         {"feldinfo format 58 2010 09 39", "feldinfo format 58 2010 - < field-ids.txt"},
                         {"feldinfo format 58 2010 09 - < field-ids.txt"}, read, run, checkQuery);
}

}  // namespace feldstamm::feldinfo_cli
