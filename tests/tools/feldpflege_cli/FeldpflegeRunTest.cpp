// The program's command line, output formats and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ExpectedYears.h"
#include "tests/support/HelpExamples.h"
#include "tests/tools/feldpflege_cli/Run.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

namespace feldstamm::feldpflege_cli::test {
namespace {

// The message is compared as a beginning, so a case may stop before wording it does not want to
// fix, as the one with both --json and --csv does after the program's name.
struct ErrorCase {
  std::vector<std::string> arguments;
  std::string expectedMessage;  // what the one line on standard error must begin with
};

// The list that follows an unknown or absent command in the messages. The cases below and the test
// without arguments share it, so a new command is added to the expected texts here.
const std::string commands = "(commands: list, diff, changes, history, report)";
const std::string optionList = "(options: --help, --json, --csv, --version)";

// The data's years, and the years beside them, which the program refuses.
const std::string spanne =
    std::to_string(feldstamm::daten::erstesJahr) + "-" + std::to_string(feldstamm::daten::letztesJahr);
// Follows the data: a span of 2002-2010 would give "(years 2002-2010)". It is built from the
// string above it, and variables of one file are initialised from top to bottom, so these
// definitions must stay in this order and before the table that uses them.
const std::string years = "(years " + spanne + ")";
const std::string davor = std::to_string(feldstamm::daten::erstesJahr - 1);
const std::string danach = std::to_string(feldstamm::daten::letztesJahr + 1);

// Each row is a command line and the start of its one error line. In the row with two non-ASCII
// characters, U+20AC comes first but the message names U+2192, so the first one is accepted and
// the second refused. Take care with bytes written as \x: C++ reads on through all hex digits that
// follow, so "\xFFnicate" works because n is not one, whereas a letter from a to f there would
// become part of the escape.
const ErrorCase errorCases[] = {
    {{"list", "58", danach}, "feldpflege: JAHR " + danach + " is not supported " + years},
    {{"list", "57", davor}, "feldpflege: JAHR " + davor + " is not supported " + years},
    {{"list", "58", "zwei"}, "feldpflege: JAHR must be a year of four digits such as 2010, not 'zwei'"},
    // years read as feldinfo reads them: four digits, no sign
    {{"list", "58", "10"}, "feldpflege: JAHR must be a year of four digits such as 2010, not '10'"},
    {{"list", "58", "-2010"}, "feldpflege: JAHR must be a year of four digits such as 2010, not '-2010'"},
    {{"list", "2010", "58"},
     "feldpflege: JAHR must be a year of four digits such as 2010, not '58'; '2010 58' looks swapped: "
     "UNTERFALLART comes before JAHR, as in '58 2010'"},
    {{"list", "59", "2010"}, "feldpflege: UNTERFALLART '59' is not supported (sub-case types: 57, 58)"},
    {{"list", "USt1A", "2010"}, "feldpflege: UNTERFALLART 'USt1A' is not supported (sub-case types: 57, 58)"},
    {{"list", "\xE2\x82\xAC\xE2\x86\x92", "2010"}, "feldpflege: UNTERFALLART: character U+2192"},
    {{"diff", "58", "2009", danach}, "feldpflege: JAHR2 " + danach + " is not supported " + years},
    {{"diff", "58", "1999", "2010"}, "feldpflege: JAHR1 1999 is not supported " + years},
    {{"changes", danach}, "feldpflege: JAHR1 " + danach + " is not supported " + years},
    {{"changes", "2002", davor}, "feldpflege: JAHR2 " + davor + " is not supported " + years},
    {{"changes", "2010", "2005"}, "feldpflege: JAHR1 2010 is after JAHR2 2005 (give the earlier year first)"},
    {{"changes", "2002", "2003", "2004"}, "feldpflege: unexpected argument"},
    {{"history", "XX"}, "feldpflege: field 'XX' is on no form in " + spanne},
    // the field meant: with a leading zero, in upper case, or one edit away
    {{"history", "9"}, "feldpflege: field '9' is on no form in " + spanne + "; did you mean 09?"},
    {{"history", "berater_plz"},
     "feldpflege: field 'berater_plz' is on no form in " + spanne + "; did you mean BERATER_PLZ?"},
    {{"history", "BERATER_PLY"},
     "feldpflege: field 'BERATER_PLY' is on no form in " + spanne + "; did you mean BERATER_PLZ?"},
    // the words of the command line, as feldinfo words them
    {{"frobnicate"}, "feldpflege: unknown command 'frobnicate' " + commands},
    {{"help"}, "feldpflege: unknown command 'help' " + commands + "; did you mean --help?"},
    {{"liste", "58", "2010"}, "feldpflege: unknown command 'liste' " + commands},
    {{"--xml"}, "feldpflege: unknown option '--xml' " + optionList},
    // after a command: the program's options but --version, and the command's
    {{"list", "58", "2010", "--xml"}, "feldpflege: unknown option '--xml' (options: --help, --json, --csv)"},
    {{"report", "--xml", "--html", "r.html"},
     "feldpflege: unknown option '--xml' (options: --help, --json, --csv, --html, --changes-only)"},
    // an option of a command given before it, or after another one
    {{"--html", "r.html", "report"}, "feldpflege: --html belongs to report: feldpflege report --html FILE"},
    {{"list", "--changes-only", "58", "2010"},
     "feldpflege: --changes-only belongs to report: feldpflege report --changes-only --html FILE"},
    {{"--json"}, "feldpflege: a command is required " + commands + "; 'feldpflege --help' shows them with examples"},
    {{"list", "58"}, "feldpflege: missing JAHR for list (list takes UNTERFALLART JAHR)"},
    {{"list", "58", "2010", "extra1", "extra2"},
     "feldpflege: unexpected arguments 'extra1', 'extra2' for list (list takes UNTERFALLART JAHR)"},
    {{"report"}, "feldpflege: missing --html FILE for report"},
    {{"report", "--html"}, "feldpflege: missing FILE after --html"},
    {{"--version", "list", "58", "2010"}, "feldpflege: --version takes no command, not 'list'"},
    {{"--json", "--csv", "list", "58", "2010"}, "feldpflege: "},
    // every echoed text escaped: one line stays one line, no byte steers the terminal
    {{"list", "5\x1B[31m8", "2010"},
     "feldpflege: UNTERFALLART '5\\x1B[31m8' is not supported (sub-case types: 57, 58)"},
    {{"history", "\x1B]0;x\a"}, "feldpflege: field '\\x1B]0;x\\x07' is on no form in " + spanne},
    {{"list", "58", "20\n10"}, "feldpflege: JAHR must be a year of four digits such as 2010, not '20\\n10'"},
    {{"frob\xFFnicate"}, "feldpflege: unknown command 'frob\\xFFnicate' " + commands},
    {{"list", "\xFF", "2010"}, "feldpflege: UNTERFALLART: invalid UTF-8 at byte 0"},
    // a report name that is no UTF-8 is refused before anything is written
    {{"--json", "report", "--html", "\xFF.html"}, "feldpflege: --html: invalid UTF-8 at byte 0"},
    // the system's reason why the report cannot be written
    {{"report", "--html", "/nonexistent-folder/report.html"},
     "feldpflege: cannot write '/nonexistent-folder/report.html': No such file or directory"},
    {{"report", "--html", "/"}, "feldpflege: cannot write '/': Is a directory"},
};

TEST(FeldpflegeProgram, UsageErrorsGiveOneLineAndStatus2) {
  for (const ErrorCase& testCase : errorCases) {
    // All cases fail on the same source lines, so the joined command line is put into the trace to
    // tell which case it was.
    std::string invocation;
    for (const auto& a : testCase.arguments) {
      invocation += a + " ";
    }
    SCOPED_TRACE(invocation);
    const ProgramRun outcome = runFeldpflege(testCase.arguments);
    EXPECT_EQ(outcome.status, statusUsageError);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(lines(outcome.error).size(), 1u) << outcome.error;
    // Tests how the line begins and leaves its end open; the final newline is therefore checked
    // separately.
    EXPECT_EQ(outcome.error.rfind(testCase.expectedMessage, 0), 0u) << outcome.error;
    EXPECT_EQ(outcome.error.back(), '\n');
  }
}

// Kept apart from the table because two lines are expected here: the usage line comes before the
// error. With --json alone, which the table covers, the error stands without it.
TEST(FeldpflegeProgram, NoArgumentsGiveTheUsageLineAndAPointerToTheHelp) {
  const ProgramRun outcome = runFeldpflege({});
  EXPECT_EQ(outcome.status, statusUsageError);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.error, "Usage: feldpflege [OPTIONS] COMMAND [ARGS]...\nfeldpflege: a command is required " +
                               commands + "; 'feldpflege --help' shows them with examples\n");
}

TEST(FeldpflegeProgram, VersionIsNoError) {
  const ProgramRun outcome = runFeldpflege({"--version"});
  EXPECT_EQ(outcome.status, statusAnswered);
  // The first literal is made a std::string because two character pointers cannot be joined with
  // +. The whole output is compared, so nothing may follow the version but a newline.
  EXPECT_EQ(outcome.output, std::string("feldpflege ") + FELDPFLEGE_VERSION + "\n");
  EXPECT_EQ(outcome.error, "");
}

// "058" must select the same sub-case type as "58". The 103 lines are the heading and the 102
// fields that the report counts for USt1A in 2010.
TEST(FeldpflegeProgram, SubCaseTypeByItsNumberText) {
  const ProgramRun outcome = runFeldpflege({"--csv", "list", "058", "2010"});
  EXPECT_EQ(outcome.status, statusAnswered) << outcome.error;
  EXPECT_EQ(lines(outcome.output).size(), 103u);
}

TEST(FeldpflegeProgram, HelpIsNoError) {
  const ProgramRun outcome = runFeldpflege({"--help"});
  EXPECT_EQ(outcome.status, statusAnswered);
  for (const char* command : {"list", "diff", "history", "report"}) {
    EXPECT_NE(outcome.output.find(command), std::string::npos) << command;
  }
  // The command is required, and the help says how to use the program and what its status means.
  for (const char* part : {"Usage: feldpflege [OPTIONS] COMMAND [ARGS]...\n", "\nExamples:\n",
                           "\n  $ feldpflege list 58 2010\n", "\n  $ feldpflege --version\n",
                           "\nJAHR is a year of four digits, such as 2010 (no two-digit years, no sign).\n",
                           "\nExit status:\n  0  the command ran\n  1  a table threw\n  2  usage error"}) {
    // The parts are searched for one by one, so their order in the help is not checked. A newline
    // at the start of a part ties it to the beginning of a line.
    EXPECT_NE(outcome.output.find(part), std::string::npos) << part << " in:\n" << outcome.output;
  }
  EXPECT_EQ(outcome.output.find("SUBCOMMAND"), std::string::npos) << outcome.output;
}

// Each command's help ends with examples of that command alone, each one
// that the program runs.
TEST(FeldpflegeProgram, EachCommandsHelpShowsItsOwnExamples) {
  for (const std::string command : {"list", "diff", "history", "report"}) {
    const ProgramRun outcome = runFeldpflege({command, "--help"});
    EXPECT_EQ(outcome.status, statusAnswered) << command;
    // Cuts off the text before the heading, so that the usage line is not taken for an example.
    // Without the heading, find returns npos and substr throws std::out_of_range, so the test
    // fails there too.
    const auto examples =
        feldstamm::test::helpExamples(outcome.output.substr(outcome.output.find("\nExamples:\n")), "feldpflege");
    // A copy, because the last word of a report example is replaced below. That example must
    // therefore end with its FILE; anything after it would be overwritten in its place.
    for (auto words : examples) {
      EXPECT_NE(std::find(words.begin(), words.end(), command), words.end()) << command;
      if (command == "report") {
        // written where the test may write
        words.back() = ::testing::TempDir() + "feldpflege_beispiel.html";
      }
      // The examples are really run, so a help text that shows a year, field or option the program
      // refuses fails here.
      EXPECT_EQ(runFeldpflege(words).status, statusAnswered) << command << " " << words.back();
    }
    // The loop passes without checking anything when there are no examples, so their presence
    // needs a check of its own.
    EXPECT_FALSE(examples.empty()) << command << ":\n" << outcome.output;
  }
}

TEST(FeldpflegeProgram, OptionsAfterTheCommand) {
  // The format option stands once before the command and once after its last operand, and both
  // places must give the same bytes.
  const ProgramRun vorn = runFeldpflege({"--json", "diff", "58", "2009", "2010"});
  const ProgramRun hinten = runFeldpflege({"diff", "58", "2009", "2010", "--json"});
  EXPECT_EQ(vorn.status, statusAnswered);
  EXPECT_EQ(vorn.output, hinten.output);
}

TEST(FeldpflegeProgram, ReportWritesThePageAndPrintsTheCounts) {
  const std::string path = ::testing::TempDir() + "feldpflege_bericht.html";
  const ProgramRun outcome = runFeldpflege({"--csv", "report", "--html", path});
  ASSERT_EQ(outcome.status, statusAnswered) << outcome.error;
  const auto z = lines(outcome.output);
  // One heading and one row for each year of the data, so the expected size grows with it. It is
  // asserted because the rows are read by index next.
  ASSERT_EQ(z.size(), 1 + feldstamm::test::years::allYears().size()) << outcome.output;
  EXPECT_EQ(z[0], "year,USt1H,USt1A,all");
  EXPECT_EQ(z[1], "2002,60,94,154");
  // Rows follow the years from 2002 at index 1, so 2010 is at 1 + 8 = 9. The last column is the
  // sum of the two forms: 60 + 102 = 162, as 60 + 94 = 154 in the first row.
  EXPECT_EQ(z[9], "2010,60,102,162");
  std::ifstream fileName(path, std::ios::binary);
  std::ostringstream content;
  content << fileName.rdbuf();
  EXPECT_EQ(content.str().rfind("<!DOCTYPE html>", 0), 0u);
  // Together with the check of the beginning, this shows that the page was written through to its
  // closing tag.
  EXPECT_NE(content.str().find("</html>\n"), std::string::npos);
  std::remove(path.c_str());
}

struct CsvCase {
  std::vector<std::string> cells;
  const char* line;
};

// A comma, a quote or a newline in a cell calls for quotes around it, and quotes inside are
// doubled: sagt "ja" becomes "sagt ""ja""". Empty cells stay bare, so three of them give two
// commas, and the UTF-8 bytes of a non-ASCII letter pass unchanged. The row ends with a newline in
// all cases.
TEST(FeldpflegeRender, CsvQuotesOnlyWhatNeedsIt) {
  const CsvCase testCases[] = {
      {{"a", "b"}, "a,b\n"},
      {{"a,b", "c"}, "\"a,b\",c\n"},
      {{"sagt \"ja\""}, "\"sagt \"\"ja\"\"\"\n"},
      {{"zwei\nZeilen", ""}, "\"zwei\nZeilen\",\n"},
      {{"", "", ""}, ",,\n"},
      {{"\xC3\xBC"}, "\xC3\xBC\n"},
  };
  for (const CsvCase& testCase : testCases) {
    // The braces make a table of one row from the cells.
    EXPECT_EQ(csv({testCase.cells}), testCase.line);
  }
}

// The JSON value and the rows are filled with different content on purpose of the check: JSON
// output has to come from the first, CSV and table output from the second.
TEST(FeldpflegeRender, EachFormatFromTheSameResult) {
  Result result;
  // A list of pairs that start with a string becomes an object in nlohmann's JSON, here {"a":1},
  // not an array.
  result.json = {{"a", 1}};
  result.rows = {{"kopf", "x"}, {"langer wert", "\xC3\xBC"}};
  EXPECT_EQ(render(result, OutputFormat::json), "{\"a\":1}\n");
  EXPECT_EQ(render(result, OutputFormat::csv), "kopf,x\nlanger wert,\xC3\xBC\n");
  // The first column is as wide as its longest cell plus two spaces: "langer wert" has 11
  // characters, so the second column starts after 13, and "kopf" is filled up with 9 spaces.
  EXPECT_EQ(render(result, OutputFormat::table), "kopf         x\nlanger wert  \xC3\xBC\n");
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
