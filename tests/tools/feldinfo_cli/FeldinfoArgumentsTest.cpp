/*
 * Pins how a feldinfo command line becomes an invocation, a help text or a usage error, and how
 * query values and field ids are converted afterwards. Nearly every test is a table of rows run
 * through one loop, so a new case is usually one more row. parseArguments returns a variant
 * holding Invocation or Help and throws UsageError for input it refuses; readQuery and readFields
 * are tested separately, on arguments already split up. The expected texts are part of the
 * contract: rewording a message, or adding a command or a global option, means changing the rows
 * that quote it.
 */
#include "tools/feldinfo_cli/FeldinfoArguments.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/ExpectThrow.h"
#include "tests/support/HelpExamples.h"
#include "tools/feldinfo_cli/FieldSource.h"
#include "tools/feldinfo_cli/QueryCommand.h"

namespace {

using feldstamm::cli::Help;
using feldstamm::cli::UsageError;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::Invocation;
using feldstamm::feldinfo_cli::parseArguments;
using feldstamm::feldinfo_cli::Query;
using feldstamm::feldinfo_cli::QueryArguments;
using feldstamm::feldinfo_cli::readFields;
using feldstamm::feldinfo_cli::readQuery;
using feldstamm::test::throwsWithMessage;

// Joins the arguments with single spaces to label a failed row: {"forms", "57"} gives "forms 57".
// Nothing is quoted, so an argument that itself contains a space can't be told from two.
std::string asText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) {
    // The parentheses are needed because + binds tighter than ?:. Without them the separator would
    // not be joined to the argument.
    text += (text.empty() ? "" : " ") + argument;
  }
  return text;
}

TEST(ParseArguments, ReadsCommandsAndOptions) {
  const struct {
    // The words after the program name; "feldinfo" itself is not among them.
    std::vector<std::string> arguments;
    // A command line without a command, as with --version, expects the option's own spelling here.
    std::string command;
    // nullopt means that --plugin was not given. It does not compare equal to an empty path, so a
    // parser that stored "" instead would fail the row.
    std::optional<std::string> pluginPath;
    bool json;
    bool debug;
    // clang-format off
  } cases[] = {
      {{"register"}, "register", std::nullopt, false, false},
      {{"--json", "--debug", "--plugin", "/x/p.so", "register"}, "register", "/x/p.so", true, true},
      // global options may follow the command
      {{"register", "--json"}, "register", std::nullopt, true, false},
      {{"forms", "57", "2005"}, "forms", std::nullopt, false, false},
      {{"form", "58", "2010", "38", "21"}, "form", std::nullopt, false, false},
      {{"format", "--json", "58", "2010", "09"}, "format", std::nullopt, true, false},
      {{"meta", "58", "2010", "09"}, "meta", std::nullopt, false, false},
      {{"meta", "--lfdnr", "2", "--zeile", "4294967295", "58", "2010", "09", "-"}, "meta", std::nullopt, false, false},
      {{"meta", "--zeile=3", "58", "2010", "09"}, "meta", std::nullopt, false, false},
      // a negative year is a positional argument, not an option
      {{"forms", "57", "1999"}, "forms", std::nullopt, false, false},
      {{"forms", "B\xC3\xBC" "ro", "2005"}, "forms", std::nullopt, false, false},
      // after -- a field id may start with a minus sign
      {{"form", "58", "2010", "--", "-x"}, "form", std::nullopt, false, false},
      {{"--plugin", "p.so", "dump", "--fields", "a", "--fields", "b"}, "dump", "p.so", false, false},
      {{"dump", "--queries-of", "alt.jsonl.gz"}, "dump", std::nullopt, false, false},
      {{"diff", "--json", "alt.jsonl", "neu.jsonl"}, "diff", std::nullopt, true, false},
      {{"diff", "--summary", "--markdown", "--op", "register", "--op", "getFeldFormat", "--field", "09", "--year",
        "2011", "--year", "2002", "--unterfallart", "58", "--unterfallart", "USt1A", "a", "b"},
       "diff", std::nullopt, false, false},
      // --version needs no command and takes the options that load the plug-in
      {{"--version"}, "--version", std::nullopt, false, false},
      {{"--json", "--plugin", "/x/p.so", "--version"}, "--version", "/x/p.so", true, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto name = asText(c.arguments);
    const auto read_ = parseArguments(c.arguments);
    // Must stop the test on failure, because std::get on the wrong alternative throws
    // std::bad_variant_access. It also ends the loop, so later rows are not run.
    ASSERT_TRUE(std::holds_alternative<Invocation>(read_)) << name;
    const auto& invocation = std::get<Invocation>(read_);
    EXPECT_EQ(invocation.command, c.command) << name;
    // Checks only that there is something to run. The test never calls it, so paths such as
    // /x/p.so need not exist.
    EXPECT_TRUE(invocation.run) << name;
    EXPECT_EQ(invocation.program.pluginPath, c.pluginPath) << name;
    EXPECT_EQ(invocation.program.json, c.json) << name;
    EXPECT_EQ(invocation.program.debug, c.debug) << name;
  }
}

// The query of a query command, read from its arguments as given.
TEST(ReadQuery, ConvertsTheArgumentsGiven) {
  const struct {
    // Both structs are filled by position. The given values are all text apart from the field
    // list, so reordering members of the same type would still compile and silently shift the
    // values.
    QueryArguments given;
    // Starts with the sub-case type twice, first in UTF-8 and then in Windows-1252. For plain
    // ASCII such as "57" the two are the same bytes.
    Query expected;
    // clang-format off
  } cases[] = {
      {{"57", "2005", {}, "0", "0"}, {"57", "57", 2005, {}, 0, 0}},
      {{"58", "2010", {"38", "21"}, "0", "0"}, {"58", "58", 2010, {"38", "21"}, 0, 0}},
      {{"58", "2010", {"09", "-"}, "2", "4294967295"}, {"58", "58", 2010, {"09", "-"}, 2, 4294967295u}},
      {{"57", "1999", {}, "0", "3"}, {"57", "57", 1999, {}, 0, 3}},
      // the sub-case type is converted to Windows-1252 and kept as given
      {{"B\xC3\xBC" "ro", "2005", {}, "0", "0"}, {"B\xC3\xBC" "ro", "B\xFC" "ro", 2005, {}, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Query query = readQuery(c.given);
    EXPECT_EQ(query.unterfallartUtf8, c.expected.unterfallartUtf8) << c.given.unterfallart;
    // The row with the umlaut tells the two encodings apart: the five bytes 42 C3 BC 72 6F become
    // the four bytes 42 FC 72 6F.
    EXPECT_EQ(query.unterfallart, c.expected.unterfallart) << c.given.unterfallart;
    EXPECT_EQ(query.year, c.expected.year) << c.given.year;
    // A "-" is still a plain element at this stage, as {"09", "-"} shows; readFields is what
    // replaces it with lines of input.
    EXPECT_EQ(query.fields, c.expected.fields) << c.given.unterfallart;
    EXPECT_EQ(query.lfdNr, c.expected.lfdNr) << c.given.lfdNr;
    // 4294967295 is 2^32 - 1, the largest value an unsigned 32-bit number holds, so a signed or
    // narrower conversion on the way would show up here.
    EXPECT_EQ(query.line, c.expected.line) << c.given.line;
  }
}

// Many rows hold more than one mistake and so fix which is reported first. An unknown option beats
// an unknown command ("list --bogus") and a missing argument ("format 58 --bogus"), while
// "register 57 --plugin" reports the surplus 57 and not the missing PATH. Changing the order of
// the parser's checks breaks these rows even when each message stays the same.
TEST(ParseArguments, UsageErrorsGiveOneLine) {
  const struct {
    std::vector<std::string> arguments;
    // The option list in the text depends on the place: --version is listed when the unknown
    // option comes before a command or no known command is given, and left out after a known one.
    // Byte positions count from 0, so "5\xFF" fails at byte 1.
    const char* message;
  } cases[] = {
      {{},
       "a command is required (commands: register, forms, form, format, meta, dump, diff); 'feldinfo --help' "
       "shows "
       "them with "
       "examples"},
      {{"--json", "--plugin", "p.so"},
       "a command is required (commands: register, forms, form, format, meta, dump, diff); 'feldinfo --help' "
       "shows "
       "them with "
       "examples"},
      {{"list"}, "unknown command 'list' (commands: register, forms, form, format, meta, dump, diff)"},
      {{"--plugin", "p.so", "list", "57"},
       "unknown command 'list' (commands: register, forms, form, format, meta, dump, diff)"},
      // an unknown option is named as such wherever it stands, with a command or without
      {{"--bogus"},
       "unknown option '--bogus' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, "
       "--version)"},
      {{"--version", "--bogus"},
       "unknown option '--bogus' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, "
       "--version)"},
      {{"--bogus", "register"},
       "unknown option '--bogus' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, "
       "--version)"},
      // after a command: the program's options but --version, and the command's
      {{"register", "--verbose"},
       "unknown option '--verbose' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin)"},
      {{"meta", "--bogus=3", "58", "2010", "09"},
       "unknown option '--bogus=3' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --lfdnr, "
       "--zeile)"},
      // an option of a command given before it, or after another command
      {{"--lfdnr", "1", "meta", "58", "2010", "09"},
       "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR FELD..."},
      {{"--zeile=2", "meta", "58", "2010", "09"},
       "--zeile belongs to meta: feldinfo meta --zeile N UNTERFALLART JAHR FELD..."},
      {{"--lfdnr", "1"}, "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR FELD..."},
      {{"dump", "--lfdnr", "1"}, "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR FELD..."},
      {{"meta", "58", "2010", "09", "--fields", "ids.txt"}, "--fields belongs to dump: feldinfo dump --fields FILE"},
      {{"-x", "forms", "57", "2010"},
       "unknown option '-x' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --version)"},
      {{"list", "--bogus"},
       "unknown option '--bogus' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, "
       "--version)"},
      // before the missing field id
      {{"format", "58", "--bogus"},
       "unknown option '--bogus' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin)"},
      {{"register", "57"}, "unexpected argument '57' for register (register takes no arguments)"},
      {{"register", "57", "--plugin"}, "unexpected argument '57' for register (register takes no arguments)"},
      {{"bogus", "forms", "57"}, "unknown command 'bogus' (commands: register, forms, form, format, meta, dump, diff)"},
      {{"forms", "57", "2010", "09"}, "unexpected argument '09' for forms (forms takes UNTERFALLART JAHR)"},
      // every surplus word, in the order given
      {{"forms", "57", "2010", "09", "10"},
       "unexpected arguments '09', '10' for forms (forms takes UNTERFALLART JAHR)"},
      {{"meta", "--lfdnr"}, "missing N after --lfdnr"},
      {{"forms", "2010", "57"},
       "JAHR must be a year of four digits such as 2010, not '57'; '2010 57' looks swapped: UNTERFALLART comes "
       "before JAHR, as in '57 2010'"},
      {{"meta", "58", "10", "09"}, "JAHR must be a year of four digits such as 2010, not '10'"},
      {{"meta", "58", "-2010", "09"}, "JAHR must be a year of four digits such as 2010, not '-2010'"},
      {{"help"},
       "unknown command 'help' (commands: register, forms, form, format, meta, dump, diff); did you mean "
       "--help?"},
      {{"--version", "register"}, "--version takes no command, not 'register'"},
      {{"meta", "58", "2010", "09", "--version"}, "--version takes no command, not 'meta'"},
      {{"forms", "57"}, "missing JAHR for forms (forms takes UNTERFALLART JAHR)"},
      {{"form", "58", "2010"}, "missing FELD for form (form takes UNTERFALLART JAHR FELD...)"},
      {{"diff", "alt.jsonl"}, "missing NEW for diff (diff takes OLD NEW)"},
      {{"dump", "57"}, "unexpected argument '57' for dump (dump takes no arguments)"},
      {{"dump", "--fields"}, "missing FILE after --fields"},
      {{"--plugin"}, "missing PATH after --plugin"},
      {{"forms", "57", "20x0"}, "JAHR must be a year of four digits such as 2010, not '20x0'"},
      {{"forms", "57", "+2005"}, "JAHR must be a year of four digits such as 2010, not '+2005'"},
      {{"meta", "--lfdnr", "-1", "58", "2010", "09"}, "--lfdnr must be an unsigned 32-bit decimal number, not '-1'"},
      {{"meta", "--zeile", "x", "58", "2010", "09"}, "--zeile must be an unsigned 32-bit decimal number, not 'x'"},
      {{"forms", "5\xFF", "2010"}, "UNTERFALLART: invalid UTF-8 at byte 1"},
      {{"forms", "\xC4\x80", "2010"}, "UNTERFALLART: character U+0100 at byte 0 has no Windows-1252 code"},
  };
  for (const auto& c : cases) {
    // A row that fails is recorded and the loop goes on, so one run shows every message that has
    // changed.
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { parseArguments(c.arguments); }, c.message)) << asText(c.arguments);
  }
}

TEST(ParseArguments, HelpShowsAnExampleOfEachCommandAndTheExitStatuses) {
  const auto read_ = parseArguments({"--help"});
  ASSERT_TRUE(std::holds_alternative<Help>(read_));
  // Refers into read_, which therefore has to stay alive as long as the text is used.
  const std::string& text = std::get<Help>(read_).text;
  // The leading line break and indent tie a text to the start of a line, so a mention in running
  // prose does not count. Entries without a closing line break, such as the one for diff, leave
  // the rest of the example free to change.
  for (const char* example :
       {"\n  $ feldinfo register\n", "\n  $ feldinfo --json forms 57 2010\n", "\n  $ feldinfo form 58 2010 09 21\n",
        "\n  $ feldinfo format 58 2010 09 -", "\n  $ feldinfo meta --lfdnr 1 --zeile 1 58 2010 09\n",
        "\n  $ feldinfo dump > ", "\n  $ feldinfo diff ", "\n  $ feldinfo --version\n", "--version",
        "\nExit status:\n  0  ", "\n  1  ", "\n  2  "}) {
    EXPECT_NE(text.find(example), std::string::npos) << example << " in:\n" << text;
  }
  // Each example is one the program reads.
  const auto examples = feldstamm::test::helpExamples(text, "feldinfo");
  for (const auto& arguments : examples) {
    EXPECT_TRUE(std::holds_alternative<Invocation>(parseArguments(arguments))) << asText(arguments);
  }
  // One example for each of the seven commands and one for --version. The count also catches an
  // empty list, with which the loop above would pass without checking anything.
  EXPECT_EQ(examples.size(), 8u) << text;
}

// The checks of the summary's formats and of the filters, made as the
// command line is read.
TEST(ParseArguments, DiffSummaryAndFilters) {
  // Covers rules that join several options: --markdown needs --summary and excludes --json, even
  // when --json stands before the command. The two --op rows differ in the hint: getFormular is
  // one letter short of getFormulare and gets a suggestion, forms gets none.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"diff", "--markdown", "a", "b"}, "--markdown writes the summary: feldinfo diff --summary --markdown OLD NEW"},
      {{"--json", "diff", "--summary", "--markdown", "a", "b"},
       "--markdown and --json are two ways to write the summary: give one of them"},
      {{"diff", "--op", "getFormular", "a", "b"},
       "unknown operation 'getFormular' for --op (operations: register, getFormulare, getFormularFuerFeld, "
       "hatFormularFuerFeld, getFeldFormat, getKennzahlMetaInformation); did you mean getFormulare?"},
      {{"diff", "--op", "forms", "a", "b"},
       "unknown operation 'forms' for --op (operations: register, getFormulare, getFormularFuerFeld, "
       "hatFormularFuerFeld, getFeldFormat, getKennzahlMetaInformation)"},
      {{"diff", "--year", "11", "a", "b"}, "--year must be a year of four digits such as 2010, not '11'"},
      {{"diff", "--field", "\xFF", "a", "b"}, "--field: invalid UTF-8 at byte 0"},
      {{"diff", "--summary", "--year"}, "missing JAHR after --year"},
      {{"--summary", "diff", "a", "b"}, "--summary belongs to diff: feldinfo diff --summary OLD NEW"},
      {{"dump", "--year", "2010"}, "--year belongs to diff: feldinfo diff --year JAHR OLD NEW"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { parseArguments(c.arguments); }, c.message)) << asText(c.arguments);
  }
}

// "meta --help" gives none of the arguments meta requires, so asking for help has to win over the
// check for missing ones.
TEST(ParseArguments, HelpOfTheProgramAndOfACommand) {
  const struct {
    std::vector<std::string> arguments;
    const char* contains_;
  } cases[] = {
      {{"--help"}, "register"},         {{"-h"}, "--plugin"},
      {{"meta", "--help"}, "--lfdnr"},  {{"forms", "--help"}, "UNTERFALLART"},
      {{"dump", "--help"}, "--fields"},
  };
  for (const auto& c : cases) {
    const auto read_ = parseArguments(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Help>(read_)) << asText(c.arguments);
    EXPECT_NE(std::get<Help>(read_).text.find(c.contains_), std::string::npos) << asText(c.arguments) << ":\n"
                                                                               << std::get<Help>(read_).text;
  }
}

// Each command's help ends with examples of that command alone, each one
// that the program reads as that command.
TEST(ParseArguments, EachCommandsHelpShowsItsOwnExamples) {
  const struct {
    const char* command;
  } commands[] = {{"register"}, {"forms"}, {"form"}, {"format"}, {"meta"}, {"dump"}, {"diff"}};
  for (const auto& b : commands) {
    const auto read_ = parseArguments({b.command, "--help"});
    ASSERT_TRUE(std::holds_alternative<Help>(read_)) << b.command;
    const std::string& text = std::get<Help>(read_).text;
    const auto place = text.find("\nExamples:\n");
    // Has to stop the test, since substr with npos as its start throws std::out_of_range.
    ASSERT_NE(place, std::string::npos) << text;
    // The exit statuses belong to the help of the whole program, where another test requires them.
    EXPECT_EQ(text.find("Exit status:"), std::string::npos) << text;
    // Reads from the heading on, so that an example placed earlier in the text is not counted.
    const auto examples = feldstamm::test::helpExamples(text.substr(place), "feldinfo");
    for (const auto& words : examples) {
      const auto example = parseArguments(words);
      ASSERT_TRUE(std::holds_alternative<Invocation>(example)) << asText(words);
      EXPECT_EQ(std::get<Invocation>(example).command, b.command) << asText(words);
    }
    // Without this, a command whose help has the heading but no examples would pass, as the loop
    // above would have nothing to check.
    EXPECT_FALSE(examples.empty()) << text;
  }
}

// Reduces the fields to their UTF-8 text, so that a whole result can be compared with a list of
// strings in one step, order and length included.
std::vector<std::string> utf8Of(const std::vector<FieldArgument>& fields) {
  std::vector<std::string> texts;
  for (const auto& field : fields) {
    texts.push_back(field.utf8);
  }
  return texts;
}

TEST(ReadFields, ReplacesTheMinusByTheLinesOfStandardInput) {
  const struct {
    std::vector<std::string> arguments;
    // Traced for "09\r\n\r\n\n21": the lines are "09\r", "\r", "" and "21"; without the CR the
    // middle two are empty and drop out, which leaves 09 and 21.
    const char* input;
    std::vector<std::string> expected;
    // clang-format off
  } cases[] = {
      {{"09", "21"}, "not read\n", {"09", "21"}},
      {{"-"}, "09\n21\n", {"09", "21"}},
      {{"-"}, "09\r\n\r\n\n21", {"09", "21"}},  // CR stripped, empty lines skipped, no final newline
      {{"38", "-", "35"}, "09\n", {"38", "09", "35"}},
      {{"-", "-"}, "09\n", {"09"}},  // the second finds the input read
      {{"-"}, "", {}},
      {{"-"}, " 09 \n", {" 09 "}},    // only the CR is stripped
      {{"-"}, "a\r\r\n", {"a\r"}},    // only one CR
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each row needs a stream of its own, because reading uses it up; within a row, a second "-"
    // gets nothing more from it.
    std::istringstream input(c.input);
    EXPECT_EQ(utf8Of(readFields(c.arguments, input)), c.expected) << asText(c.arguments) << " < " << c.input;
  }
}

TEST(ReadFields, ConvertsFieldIdsToWindows1252) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x9Fe" would
  // be read as one escape, too large for a char.
  std::istringstream input(
      "Stra\xC3\x9F"
      "e\n");
  const auto fields = readFields({"B\xC3\xBC", "-"}, input);
  // Guards the indexing below, which does not check its bounds.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].utf8, "B\xC3\xBC");
  EXPECT_EQ(fields[0].cp1252, "B\xFC");
  EXPECT_EQ(fields[1].utf8,
            "Stra\xC3\x9F"
            "e");
  // The two bytes C3 9F of the sharp s become the single byte DF, for a line of input just as for
  // an id given as an argument.
  EXPECT_EQ(fields[1].cp1252,
            "Stra\xDF"
            "e");
}

TEST(ReadFields, TextThatCannotBeConvertedIsAUsageError) {
  const struct {
    std::vector<std::string> arguments;
    const char* input;
    const char* message;
    // clang-format off
  } cases[] = {
      {{"09", "\xC3"}, "", "FELD 2: invalid UTF-8 at byte 0"},
      {{"09", "-"}, "21\n\n\xE2\x82\xAD\n", "standard input line 3: character U+20AD at byte 0 has no Windows-1252 code"},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::istringstream input(c.input);
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { readFields(c.arguments, input); }, c.message)) << c.message;
  }
}

}  // namespace
