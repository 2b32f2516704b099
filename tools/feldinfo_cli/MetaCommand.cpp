// feldinfo meta: the Kennzahl metadata of each field (getKennzahlMetaInformation),
// for a running form number and line index.

#include "tools/feldinfo_cli/QueryCommand.h"

namespace feldstamm::feldinfo_cli {
namespace {

// Stores into options.given, whereas run reads options.query, so a further option has to reach the
// query as well before it has an effect.
void read(CLI::App& command, QueryOptions& options) {
  command.add_option("--lfdnr", options.given.lfdNr, "running number of the form copy (default 0, counts as 1)")
      ->type_name("N");
  command.add_option("--zeile", options.given.line, "line index (default 0, counts as 1)")->type_name("N");
  addQueryArguments(command, options.given, true);
}

// One running number and one line index hold for all fields of a call: askMeta builds a key from
// each id and the same two values, so --lfdnr 1 --zeile 1 with the fields 09 and 10 asks for (09,
// 1, 1) and (10, 1, 1).
int run(const QueryOptions& options, const ProgramOptions& program, Streams& streams) {
  return answerFields(program, streams, Question::meta, options.query, askMeta, metaResultsJson, metaRows,
                      metaHeader());
}

}  // namespace

CommandRow metaCommand() {
  return cli::commandRow("meta", "the Kennzahl metadata of each field (getKennzahlMetaInformation)",
                         {"feldinfo meta 58 2010 09", "feldinfo meta --lfdnr 1 --zeile 1 58 2010 09",
                          "feldinfo --json meta 57 2002 09 10"},
                         {"feldinfo meta --lfdnr 1 --zeile 1 58 2010 09"}, read, run, checkQuery);
}

}  // namespace feldstamm::feldinfo_cli
