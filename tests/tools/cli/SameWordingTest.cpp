// The same mistake, worded the same way by both built programs: one line
// "PROGRAM: ..." naming what was given and what is accepted, exit status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace {

using feldstamm::test::runProgram;

struct Case {
  const char* was;
  std::vector<std::string> feldinfo;    // the mistake made with feldinfo
  std::vector<std::string> feldpflege;  // the same with feldpflege
  std::string feldinfoMessage;          // what follows "feldinfo: "
  std::string feldpflegeMessage;        // what follows "feldpflege: "; empty: the same as feldinfo's
};

const std::string fourDigits = "must be a year of four digits such as 2010, not ";

const Case cases_[] = {
    {"an unknown option",
     {"--xml", "register"},
     {"--xml", "list", "58", "2010"},
     "unknown option '--xml' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --version)",
     "unknown option '--xml' (options: --help, --json, --csv, --version)"},
    {"an unknown option after a command",
     {"meta", "--xml", "58", "2010", "09"},
     {"report", "--xml", "--html", "r.html"},
     "unknown option '--xml' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --lfdnr, --zeile)",
     "unknown option '--xml' (options: --help, --json, --csv, --html, --changes-only)"},
    {"a command's option before the command",
     {"--lfdnr", "1", "meta", "58", "2010", "09"},
     {"--html", "r.html", "report"},
     "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR FELD...",
     "--html belongs to report: feldpflege report --html FILE"},
    {"a command's option after another command",
     {"register", "--zeile", "1"},
     {"history", "--changes-only", "54"},
     "--zeile belongs to meta: feldinfo meta --zeile N UNTERFALLART JAHR FELD...",
     "--changes-only belongs to report: feldpflege report --changes-only --html FILE"},
    {"an unknown command",
     {"frobnicate"},
     {"frobnicate"},
     "unknown command 'frobnicate' (commands: register, forms, form, format, meta, dump, diff)",
     "unknown command 'frobnicate' (commands: list, diff, changes, history, report)"},
    {"help as a command",
     {"help"},
     {"help"},
     "unknown command 'help' (commands: register, forms, form, format, meta, dump, diff); did you mean --help?",
     "unknown command 'help' (commands: list, diff, changes, history, report); did you mean --help?"},
    {"no command",
     {"--json"},
     {"--json"},
     "a command is required (commands: register, forms, form, format, meta, dump, diff); 'feldinfo --help' shows them "
     "with "
     "examples",
     "a command is required (commands: list, diff, changes, history, report); 'feldpflege --help' shows them with "
     "examples"},
    {"a missing argument",
     {"forms", "58"},
     {"list", "58"},
     "missing JAHR for forms (forms takes UNTERFALLART JAHR)",
     "missing JAHR for list (list takes UNTERFALLART JAHR)"},
    {"surplus arguments, in the order given",
     {"forms", "58", "2010", "a", "b"},
     {"list", "58", "2010", "a", "b"},
     "unexpected arguments 'a', 'b' for forms (forms takes UNTERFALLART JAHR)",
     "unexpected arguments 'a', 'b' for list (list takes UNTERFALLART JAHR)"},
    {"an option without its value",
     {"meta", "58", "2010", "09", "--lfdnr"},
     {"report", "--html"},
     "missing N after --lfdnr",
     "missing FILE after --html"},
    {"a two-digit year", {"forms", "58", "10"}, {"list", "58", "10"}, "JAHR " + fourDigits + "'10'", ""},
    {"a negative year", {"forms", "58", "-2010"}, {"list", "58", "-2010"}, "JAHR " + fourDigits + "'-2010'", ""},
    {"a year with a newline",
     {"forms", "58", "20\n10"},
     {"list", "58", "20\n10"},
     "JAHR " + fourDigits + "'20\\n10'",
     ""},
    {"swapped sub-case type and year",
     {"forms", "2010", "58"},
     {"list", "2010", "58"},
     "JAHR " + fourDigits + "'58'; '2010 58' looks swapped: UNTERFALLART comes before JAHR, as in '58 2010'",
     ""},
    {"a sub-case type that is no UTF-8",
     {"forms", "5\xFF", "2010"},
     {"list", "5\xFF", "2010"},
     "UNTERFALLART: invalid UTF-8 at byte 1",
     ""},
    {"--version with a command",
     {"--version", "register"},
     {"--version", "list", "58", "2010"},
     "--version takes no command, not 'register'",
     "--version takes no command, not 'list'"},
};

TEST(SameWording, BothProgramsWordTheSameMistakeAlike) {
  for (const Case& case_ : cases_) {
    SCOPED_TRACE(case_.was);
    const auto info = runProgram(FELDINFO_PATH, case_.feldinfo);
    EXPECT_EQ(info.status, 2);
    EXPECT_EQ(info.output, "");
    EXPECT_EQ(info.error, "feldinfo: " + case_.feldinfoMessage + "\n");
    const auto keeper = runProgram(FELDPFLEGE_PATH, case_.feldpflege);
    EXPECT_EQ(keeper.status, 2);
    EXPECT_EQ(keeper.output, "");
    EXPECT_EQ(
        keeper.error,
        "feldpflege: " + (case_.feldpflegeMessage.empty() ? case_.feldinfoMessage : case_.feldpflegeMessage) + "\n");
  }
}

// Without arguments: the usage line, and the pointer to --help.
TEST(SameWording, NoArgumentsGiveTheUsageLine) {
  for (const std::string program_ : {FELDINFO_PATH, FELDPFLEGE_PATH}) {
    const std::string name = program_.substr(program_.rfind('/') + 1);
    const auto run_ = runProgram(program_, {});
    EXPECT_EQ(run_.status, 2) << name;
    EXPECT_EQ(run_.output, "") << name;
    EXPECT_EQ(
        run_.error.rfind(
            "Usage: " + name + " [OPTIONS] COMMAND [ARGS]...\n" + name + ": a command is required (commands: ", 0),
        0u)
        << run_.error;
    EXPECT_NE(run_.error.find("'" + name + " --help' shows them with examples\n"), std::string::npos) << run_.error;
  }
}

// --version first prints "PROGRAM VERSION", as help2man reads it; --help
// starts with the usage line, the command required, and ends with the exit
// statuses.
TEST(SameWording, VersionAndHelpAlike) {
  for (const std::string program_ : {FELDINFO_PATH, FELDPFLEGE_PATH}) {
    const std::string name = program_.substr(program_.rfind('/') + 1);
    const auto version = runProgram(program_, {"--version"});
    EXPECT_EQ(version.status, 0) << version.error;
    EXPECT_EQ(version.output.rfind(name + " " + FELDSTAMM_VERSION + "\n", 0), 0u) << version.output;
    const auto help_ = runProgram(program_, {"--help"});
    EXPECT_EQ(help_.status, 0) << help_.error;
    EXPECT_NE(help_.output.find("Usage: " + name + " [OPTIONS] COMMAND [ARGS]...\n"), std::string::npos)
        << help_.output;
    for (const char* part : {"\nOptions:\n", "\nExamples:\n", "\nJAHR is a year of four digits",
                             "\nExit status:\n  0  ", "\n  1  ", "\n  2  "}) {
      EXPECT_NE(help_.output.find(part), std::string::npos) << name << ": " << part;
    }
  }
}

}  // namespace
