#include "tools/feldinfo_cli/QueryCommand.h"

#include "tools/cli/Charset.h"
#include "tools/cli/Hints.h"
#include "tools/cli/Numbers.h"
#include "tools/cli/OptionReader.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::feldinfo_cli {

using cli::messageLine;

void addQueryArguments(CLI::App& command, QueryArguments& given, bool withFields) {
  command
      .add_option("UNTERFALLART", given.unterfallart,
                  "sub-case type, a number such as 57 (a name is passed on as the host does, and matches no form)")
      ->required();
  command.add_option("JAHR", given.jahr, std::string("assessment year, ") + cli::yearHelp)->required();
  if (withFields) {
    command.add_option("FELD", given.felder, "field ids; - reads them from standard input, one a line")->required();
  }
}

Abfrage readQuery(const QueryArguments& given) {
  Abfrage query;
  query.unterfallartUtf8 = given.unterfallart;
  query.unterfallart = inCp1252(given.unterfallart, "UNTERFALLART");
  query.jahr = cli::readYearWithHint(given.unterfallart, given.jahr, "JAHR");
  query.felder = given.felder;
  query.lfdNr = cli::readUint32(given.lfdNr, "--lfdnr");
  query.zeile = cli::readUint32(given.zeile, "--zeile");
  return query;
}

void checkQuery(QueryOptions& options) { options.query = readQuery(options.given); }

void giveHints(std::ostream& errors, const PluginHost& host, const kova::service::FeldInfoDatenService& service,
               Question question, const Abfrage& query, const std::vector<std::string>& notFound) {
  for (const std::string& hint : queryHints(host.getRegistration(), service, question, query, notFound)) {
    errors << messageLine("feldinfo", "hint: " + hint);
  }
  errors << std::flush;
}

}  // namespace feldstamm::feldinfo_cli
