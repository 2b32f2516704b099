#pragma once

// What feldinfo's query commands (forms, form, format, meta) share: their
// arguments, read into the query the plug-in is asked, and the answering of
// the field commands block by block with the hints after each.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/ExitStatus.h"
#include "tools/cli/TextTable.h"
#include "tools/cli/UsageError.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/FeldinfoOutput.h"
#include "tools/feldinfo_cli/FieldSource.h"
#include "tools/feldinfo_cli/Queries.h"
#include "tools/feldinfo_cli/QueryHints.h"

namespace feldstamm::feldinfo_cli {

// The arguments of a query command as given, checked after parsing.
struct QueryArguments {
  std::string unterfallart;         // UNTERFALLART
  std::string year;                 // JAHR
  std::vector<std::string> fields;  // FELD..., not for "forms"
  std::string lfdNr = "0";          // meta --lfdnr
  std::string line = "0";           // meta --zeile
};

// The option values of a query command: as given, and the query read from them.
struct QueryOptions {
  QueryArguments given;
  Query query;
};

// Adds UNTERFALLART, JAHR and, `withFields`, FELD... to the command.
void addQueryArguments(CLI::App& command, QueryArguments& given, bool withFields);

// The query of the arguments given. Throws UsageError for a sub-case type
// that Windows-1252 cannot hold, a malformed year (with a hint when it and
// the sub-case type or the first field id look swapped) and a malformed
// --lfdnr or --zeile.
Query readQuery(const QueryArguments& given);

// Reads options.query from options.given (the commands' check).
void checkQuery(QueryOptions& options);

// The hints on a query, each one line on standard error after the answer.
void giveHints(std::ostream& errors, const PluginHost& host, const kova::service::FeldInfoDatenService& service,
               Question question, const Query& query, const std::vector<std::string>& notFound);

// How many field ids are asked and written at a time, so that memory stays
// bounded whatever the number of ids; the first block, read before the
// plug-in is loaded, sets the table's column widths, which for every input
// within it are those of the whole table.
inline constexpr std::size_t fieldsPerBlock = 4096;
inline constexpr std::size_t blockBytes = std::size_t{256} * 1024;

// Runs a field command: its field ids (standard input where "-" stands)
// asked and written block by block, the first block read before the
// plug-in is loaded, so that a fault in it is a usage error like one on the
// command line. The answer is a table whose header and columns come from
// the first block, or one JSON object whose "results" are written as they
// come and which is closed at the end. A fault of standard input ends it
// with a UsageError, the JSON left open: what was written is not the whole
// answer. The hints on the ids of a block that were not found follow that
// block; a hint on the query as a whole (its sub-case type or year), which
// stands instead of them, follows the answer.
template <typename Ask, typename Json, typename Rows>
int answerFields(const ProgramOptions& program, Streams& streams, Question question, const Query& query, Ask ask,
                 Json json, Rows rows, std::vector<std::string> header) {
  FieldSource source(query.fields, streams.input);
  std::vector<FieldArgument> block = source.next(fieldsPerBlock, blockBytes);
  const PluginHost host = loadPlugin(program);
  const auto& service = host.getService();
  std::ostream& output = streams.output;
  const bool hintOnTheQuery = !queryHints(host.getRegistration(), service, question, query, {}).empty();
  bool failed = false;
  bool firstResult = true;
  std::vector<std::size_t> widths;
  if (program.json) {
    std::string start = cli::escapeJsonControlCharacters(queryJson(query).dump());
    start.pop_back();  // the object goes on with the results
    output << start << ",\"results\":[";
  }
  try {
    for (bool first = true; (first || !block.empty()) && output; first = false) {
      const auto answers = ask(service, query, block);
      failed = failed || hasError(answers);
      if (program.json) {
        for (const auto& result : json(answers)) {
          output << (firstResult ? "" : ",") << cli::escapeJsonControlCharacters(result.dump());
          firstResult = false;
        }
      } else {
        auto table = rows(answers);
        if (first) {
          table.insert(table.begin(), header);
          widths = cli::columnWidths(table);
        }
        output << cli::textTable(table, widths);
      }
      if (!hintOnTheQuery) {
        std::vector<std::string> notFound;
        for (const auto& answer : answers) {
          if (!answer.value && !answer.error) {
            notFound.push_back(answer.field);
          }
        }
        giveHints(streams.errors, host, service, question, query, notFound);
      }
      block = source.next(fieldsPerBlock, blockBytes);
    }
  } catch (const cli::UsageError& error) {
    // A document begun is closed, saying why it ends early.
    if (program.json) {
      output << cli::incompleteJsonEnd(error.what()) << std::flush;
    }
    throw;
  }
  if (program.json) {
    output << "]}\n";
  }
  if (hintOnTheQuery) {
    giveHints(streams.errors, host, service, question, query, {});
  }
  return failed ? cli::statusPluginError : cli::statusAnswered;
}

}  // namespace feldstamm::feldinfo_cli
