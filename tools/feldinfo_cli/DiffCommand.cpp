// feldinfo diff: the queries whose answers differ between two dumps, or their
// summary (tools/dump/).

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/Hints.h"
#include "tools/cli/Numbers.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpDiff.h"
#include "tools/dump/Terms.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"

namespace feldstamm::feldinfo_cli {
namespace {

using cli::UsageError;
using dump::DiffFormat;
using dump::dumpOperations;

// "register, getFormulare, ...": the operations that --op accepts.
std::string operationList() {
  std::string text;
  for (const std::string_view name : dumpOperations) {
    text += text.empty() ? "" : ", ";
    text += name;
  }
  return text;
}

struct Options {
  std::string oldPath;                // OLD
  std::string newPath;                // NEW
  dump::DiffOptions diffOptions;      // --summary, the format and the filters
  bool markdown = false;              // --markdown
  std::vector<std::string> years;     // --year, checked after parsing
  const CLI::Option* json = nullptr;  // the program's --json, which chooses the format too
};

void read(CLI::App& command, Options& options) {
  options.json = command.get_parent()->get_option("--json");
  command.add_option("OLD", options.oldPath, "the dump of the build before (may be compressed with gzip)")
      ->required()
      ->type_name("FILE");
  command.add_option("NEW", options.newPath, "the dump of the new build (may be compressed with gzip)")
      ->required()
      ->type_name("FILE");
  dump::DiffOptions& comparison = options.diffOptions;
  command.add_flag("--summary", comparison.summary,
                   "a line per change of a member, with the fields, operations, sub-case types and years where it "
                   "occurs and its number of queries; a year that NEW registers and OLD does not is compared with "
                   "NEW's year before (its periods left out): each change, each new field, and per operation the "
                   "fields answered as in the year before");
  command.add_flag("--markdown", options.markdown, "write the summary as a Markdown table, for a release note");
  // The completion offers the values that the help names after "one of: ".
  command.add_option("--op", comparison.filter.ops, "only the queries of this operation, one of: " + operationList())
      ->type_name("OP");
  command.add_option("--field", comparison.filter.fields, "only the queries of this field id")->type_name("ID");
  command.add_option("--year", options.years, "only the queries of this year")->type_name("JAHR");
  command
      .add_option("--unterfallart", comparison.filter.unterfallarten,
                  "only the queries of this sub-case type, as the dump writes it (58 and USt1A are two)")
      ->type_name("UNTERFALLART");
}

// The diff's format and filters, checked: --markdown is the summary's, and
// a filter that no query can match (an operation no dump asks, a year or a
// field id that is no text of one) is a mistake, not an empty answer.
void check(Options& options) {
  dump::DiffOptions& comparison = options.diffOptions;
  const bool json = options.json != nullptr && options.json->count() > 0;
  if (options.markdown && json) {
    throw UsageError("--markdown and --json are two ways to write the summary: give one of them");
  }
  if (options.markdown && !comparison.summary) {
    throw UsageError("--markdown writes the summary: feldinfo diff --summary --markdown OLD NEW");
  }
  comparison.format = options.markdown ? DiffFormat::markdown : json ? DiffFormat::json : DiffFormat::text;
  for (const std::string& op : comparison.filter.ops) {
    if (std::find(std::begin(dumpOperations), std::end(dumpOperations), op) == std::end(dumpOperations)) {
      const std::vector<std::string> meant =
          cli::meantWords(op, std::vector<std::string>(std::begin(dumpOperations), std::end(dumpOperations)));
      throw UsageError("unknown operation '" + op + "' for --op (operations: " + operationList() + ")" +
                       (meant.empty() ? "" : "; " + cli::didYouMean(meant)));
    }
  }
  for (const std::string& year : options.years) {
    comparison.filter.years.push_back(cli::readYear(year, "--year"));
  }
  for (const std::string& field : comparison.filter.fields) {
    inCp1252(field, "--field");
  }
  for (const std::string& unterfallart : comparison.filter.unterfallarten) {
    inCp1252(unterfallart, "--unterfallart");
  }
}

int run(const Options& options, const ProgramOptions& /*program*/, Streams& streams) {
  return dump::compareDumps(options.oldPath, options.newPath, options.diffOptions, streams.output);
}

}  // namespace

CommandRow diffCommand() {
  return cli::commandRow(
      "diff", "the queries whose answers differ between two dumps",
      {"feldinfo diff shipped.jsonl build.jsonl", "feldinfo diff --summary shipped.jsonl build.jsonl",
       "feldinfo diff --summary --markdown --year 2011 shipped.jsonl build.jsonl",
       "feldinfo diff --field 09 --op getKennzahlMetaInformation shipped.jsonl build.jsonl"},
      {"feldinfo diff shipped.jsonl build.jsonl"}, read, run, check);
}

}  // namespace feldstamm::feldinfo_cli
