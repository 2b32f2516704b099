/*
 * Turns a query command's arguments into the query that the plug-in is asked, and writes the hints
 * on its answer. The arguments are first registered with the parser, which fills the strings; only
 * after parsing are they converted and checked in one pass, so that later steps work on numbers
 * and Windows-1252 text.
 */
#include "tools/feldinfo_cli/QueryCommand.h"

#include <string_view>

#include "tools/cli/Charset.h"
#include "tools/cli/Hints.h"
#include "tools/cli/Numbers.h"
#include "tools/cli/OptionReader.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::feldinfo_cli {

using cli::messageLine;

// CLI11 writes into `given` while parsing, so it must live until then. FELD comes last because it
// takes all the remaining positionals.
void addQueryArguments(CLI::App& command, QueryArguments& given, bool withFields) {
  command
      .add_option("UNTERFALLART", given.unterfallart,
                  "sub-case type, a number such as 57 (a name is passed on as the host does, and matches no form)")
      ->required();
  command.add_option("JAHR", given.year, std::string("assessment year, ") + cli::yearHelp)->required();
  if (withFields) {
    command.add_option("FELD", given.fields, "field ids; - reads them from standard input, one a line")->required();
  }
}

Query readQuery(const QueryArguments& given) {
  Query query;
  query.unterfallartUtf8 = given.unterfallart;
  query.unterfallart = inCp1252(given.unterfallart, "UNTERFALLART");
  // "forms" has no field ids, and front() of an empty vector is undefined, hence the empty view.
  query.year = cli::readYearWithHint(given.unterfallart, given.year, "JAHR",
                                     given.fields.empty() ? std::string_view() : given.fields.front());
  query.fields = given.fields;
  query.lfdNr = cli::readUint32(given.lfdNr, "--lfdnr");
  query.line = cli::readUint32(given.line, "--zeile");
  return query;
}

void checkQuery(QueryOptions& options) { options.query = readQuery(options.given); }

void giveHints(std::ostream& errors, const PluginHost& host, const kova::service::FeldInfoDatenService& service,
               Question question, const Query& query, const std::vector<std::string>& notFound) {
  // With an empty `notFound`, only hints on the sub-case type or year can come out.
  for (const std::string& hint : queryHints(host.getRegistration(), service, question, query, notFound)) {
    errors << messageLine("feldinfo", "hint: " + hint);
  }
  errors << std::flush;
}

}  // namespace feldstamm::feldinfo_cli
