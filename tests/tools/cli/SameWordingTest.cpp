// The same mistake, worded the same way by both built programs: one line
// "PROGRAM: ..." naming what was given and what is accepted, exit status 2.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ProgramRun.h"

namespace {

using feldstamm::test::runProgram;

// One mistake made once with each program. The argument lists differ because the two programs have
// other commands and options, while the messages should match in wording. Both messages leave out
// the "PROGRAM: " in front and the newline at the end, which the test adds. The table fills the
// fields by position, so a new field belongs at the end or into every row.
struct Case {
  const char* was;
  std::vector<std::string> feldinfo;    // the mistake made with feldinfo
  std::vector<std::string> feldpflege;  // the same with feldpflege
  std::string feldinfoMessage;          // what follows "feldinfo: "
  std::string feldpflegeMessage;        // what follows "feldpflege: "; empty: the same as feldinfo's
};

// Ends in "not " with a space, so that a row appends only the quoted value: "JAHR " + fourDigits +
// "'10'" gives "JAHR must be a year of four digits such as 2010, not '10'". It has to stand above
// cases_: namespace-scope objects of one source file are initialised in the order of their
// definitions, and the table reads this string while it is built.
const std::string fourDigits = "must be a year of four digits such as 2010, not ";

// The expected option list depends on where the unknown option stands: before a command it ends in
// --version, after meta it has --lfdnr and --zeile in that place, after report --html and
// --changes-only. A command or an option added to a program therefore changes several rows. In the
// newline row the message shows a backslash and an n, which keeps it on one line. In the UTF-8 row
// the bytes are counted from 0: '5' is byte 0, the invalid one byte 1.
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

// Both programs run for each row, and a failed EXPECT does not stop the loop, so one run shows
// every row whose wording has drifted.
TEST(SameWording, BothProgramsWordTheSameMistakeAlike) {
  for (const Case& case_ : cases_) {
    // Adds the row's description to a failure below; the EXPECT lines themselves do not say which
    // mistake was made.
    SCOPED_TRACE(case_.was);
    const auto info = runProgram(FELDINFO_PATH, case_.feldinfo);
    EXPECT_EQ(info.status, 2);
    EXPECT_EQ(info.output, "");
    // Compared whole, not by its beginning: a second line, a usage text after the message or a
    // missing newline at the end fails here.
    EXPECT_EQ(info.error, "feldinfo: " + case_.feldinfoMessage + "\n");
    const auto keeper = runProgram(FELDPFLEGE_PATH, case_.feldpflege);
    EXPECT_EQ(keeper.status, 2);
    EXPECT_EQ(keeper.output, "");
    // An empty feldpflegeMessage stands for the same words as feldinfo's, as in the rows about
    // years. The parentheses around the choice are needed: + binds tighter than ?:, so without
    // them the condition would be a pointer into the literal, which is not null, and feldinfo's
    // message would be taken for every row.
    EXPECT_EQ(
        keeper.error,
        "feldpflege: " + (case_.feldpflegeMessage.empty() ? case_.feldinfoMessage : case_.feldpflegeMessage) + "\n");
  }
}

// What was probably meant, named after the mistake, by both programs where
// both can make it: the command or option closest to the word given, the
// positional argument that is missing where the words given fit the others,
// the word that an option took, the option that a surplus word lacks, a year
// and a field id swapped, and every field id as close as another.
// The data's years as the programs name them, from the data itself: a year
// added changes them.
const std::string dataYears =
    std::to_string(feldstamm::daten::erstesJahr) + "-" + std::to_string(feldstamm::daten::letztesJahr);

// A mistake with the guess that follows it. Unlike in Case, an empty argument list here means that
// the program is not run for the row, so a call without arguments cannot be a row;
// NoArgumentsGiveTheUsageLine checks that one.
struct Guess {
  const char* was;
  std::vector<std::string> feldinfo;  // empty: a mistake feldinfo cannot make
  std::string feldinfoMessage;
  std::vector<std::string> feldpflege;  // empty: one feldpflege cannot make
  std::string feldpflegeMessage;
};

// The guesses can be checked by hand. 'formt' is one letter away from forms, form and format
// alike, so all three are named, in the order of the command list. 'forms 2010' has one word that
// fits JAHR, so UNTERFALLART is the missing one; 'meta 58 2010' fits the first two, so FELD is.
// The ids offered for '99' each differ from it in one digit and come from the data, as do the
// years, so a change of the data can change that row.
const Guess guesses[] = {
    {"a command mistyped",
     {"mata", "58", "2010", "09"},
     "unknown command 'mata' (commands: register, forms, form, format, meta, dump, diff); did you mean meta?",
     {"lsit", "58", "2010"},
     "unknown command 'lsit' (commands: list, diff, changes, history, report); did you mean list?"},
    {"a command as close as others, in the table's order",
     {"formt", "58", "2010"},
     "unknown command 'formt' (commands: register, forms, form, format, meta, dump, diff); did you mean forms, form or "
     "format?",
     {},
     ""},
    {"a command in other letters' case",
     {"META", "58", "2010", "09"},
     "unknown command 'META' (commands: register, forms, form, format, meta, dump, diff); did you mean meta?",
     {"DIF", "58", "2009", "2010"},
     "unknown command 'DIF' (commands: list, diff, changes, history, report); did you mean diff?"},
    {"an option mistyped",
     {"--jsn", "meta", "58", "2010", "09"},
     "unknown option '--jsn' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --version); did you "
     "mean --json?",
     {"--jsn", "list", "58", "2010"},
     "unknown option '--jsn' (options: --help, --json, --csv, --version); did you mean --json?"},
    {"a command's option mistyped after it",
     {"meta", "--lfdrn=1", "58", "2010", "09"},
     "unknown option '--lfdrn=1' (options: --help, --plugin, --json, --debug, --allow-unsafe-plugin, --lfdnr, "
     "--zeile); did you mean --lfdnr?",
     {"report", "--changes-onyl", "--html", "r.html"},
     "unknown option '--changes-onyl' (options: --help, --json, --csv, --html, --changes-only); did you mean "
     "--changes-only?"},
    {"an option that took the first argument",
     {"meta", "--lfdnr", "58", "2010", "09"},
     "missing FELD for meta; --lfdnr took '58' as its value (meta takes UNTERFALLART JAHR FELD...): give --lfdnr its "
     "own, as in meta --lfdnr N 58 2010 09",
     {},
     ""},
    {"an option that took the last argument",
     {"meta", "58", "2010", "--zeile", "09"},
     "missing FELD for meta; --zeile took '09' as its value (meta takes UNTERFALLART JAHR FELD...): give --zeile its "
     "own, as in meta --zeile N 58 2010 09",
     {},
     ""},
    {"the sub-case type left out",
     {"forms", "2010"},
     "missing UNTERFALLART for forms (forms takes UNTERFALLART JAHR), as in forms 58 2010",
     {"diff", "2009", "2010"},
     "missing UNTERFALLART for diff (diff takes UNTERFALLART JAHR1 JAHR2), as in diff 58 2009 2010"},
    {"the sub-case type left out before field ids",
     {"meta", "2010", "09"},
     "missing UNTERFALLART for meta (meta takes UNTERFALLART JAHR FELD...), as in meta 58 2010 09",
     {"list", "2010"},
     "missing UNTERFALLART for list (list takes UNTERFALLART JAHR), as in list 58 2010"},
    {"the last argument left out, as the words fit",
     {"meta", "58", "2010"},
     "missing FELD for meta (meta takes UNTERFALLART JAHR FELD...)",
     {"diff", "58", "2009"},
     "missing JAHR2 for diff (diff takes UNTERFALLART JAHR1 JAHR2)"},
    {"a file given without its option",
     {},
     "",
     {"report", "x.html"},
     "unexpected argument 'x.html' for report (report takes no arguments); did you mean report --html x.html?"},
    {"a year and a field id swapped",
     {"meta", "58", "09", "2010"},
     "JAHR must be a year of four digits such as 2010, not '09'; '09 2010' looks swapped: JAHR comes before FELD, as "
     "in '2010 09'",
     {},
     ""},
    {"a field id with several as close",
     {},
     "",
     {"history", "99"},
     "field '99' is on no form in " + dataYears +
         "; did you mean 09, 29, 39, 49, 59, 69, 89, 91, 93, 94, 95, 96, 97 or 98?"},
    {"an operation mistyped",
     {"diff", "--op", "getFeldformat", "old.jsonl", "new.jsonl"},
     "unknown operation 'getFeldformat' for --op (operations: register, getFormulare, getFormularFuerFeld, "
     "hatFormularFuerFeld, getFeldFormat, getKennzahlMetaInformation); did you mean getFeldFormat?",
     {},
     ""},
};

TEST(SameWording, BothProgramsGuessWhatWasMeant) {
  for (const Guess& guess : guesses) {
    SCOPED_TRACE(guess.was);
    // Both programs go through the same checks as two tuples of path, arguments and message. The
    // path is turned into a std::string because the program's name is cut out of it below. The
    // tuples hold copies, and the braced list lives until the loop ends, so the bound names stay
    // valid in its body.
    for (const auto& [program_, arguments, message] :
         {std::tuple(std::string(FELDINFO_PATH), guess.feldinfo, guess.feldinfoMessage),
          std::tuple(std::string(FELDPFLEGE_PATH), guess.feldpflege, guess.feldpflegeMessage)}) {
      // The message beside an empty list is not looked at. A row with both lists empty would pass
      // without checking anything.
      if (arguments.empty()) {
        continue;
      }
      const auto run_ = runProgram(program_, arguments);
      EXPECT_EQ(run_.status, 2);
      EXPECT_EQ(run_.output, "");
      // The name in front of the message is what follows the last '/' of the path: "/x/feldinfo"
      // gives "feldinfo". Without any '/', rfind gives npos, and npos + 1 wraps to 0, so the whole
      // string is the name.
      EXPECT_EQ(run_.error, program_.substr(program_.rfind('/') + 1) + ": " + message + "\n");
    }
  }
}

// Without arguments: the usage line, and the pointer to --help.
TEST(SameWording, NoArgumentsGiveTheUsageLine) {
  // The elements are character literals; the loop variable is a std::string so that rfind and
  // substr can be used on it.
  for (const std::string program_ : {FELDINFO_PATH, FELDPFLEGE_PATH}) {
    const std::string name = program_.substr(program_.rfind('/') + 1);
    const auto run_ = runProgram(program_, {});
    // There is no SCOPED_TRACE in this loop, so the name is streamed into the failure to tell the
    // two programs apart.
    EXPECT_EQ(run_.status, 2) << name;
    EXPECT_EQ(run_.output, "") << name;
    // rfind with position 0 tries index 0 alone, which makes it a test for the beginning: 0 if the
    // text starts so, npos otherwise. The expected text stops after "(commands: " because the
    // command lists of the programs differ.
    EXPECT_EQ(
        run_.error.rfind(
            "Usage: " + name + " [OPTIONS] COMMAND [ARGS]...\n" + name + ": a command is required (commands: ", 0),
        0u)
        << run_.error;
    // Searched for anywhere in the text, as the command list in front of it has another length in
    // each program. The newline in the pattern fixes that the line ends there.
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
    // Only the first line is fixed, by its newline; further lines may follow it.
    EXPECT_EQ(version.output.rfind(name + " " + FELDSTAMM_VERSION + "\n", 0), 0u) << version.output;
    const auto help_ = runProgram(program_, {"--help"});
    EXPECT_EQ(help_.status, 0) << help_.error;
    EXPECT_NE(help_.output.find("Usage: " + name + " [OPTIONS] COMMAND [ARGS]...\n"), std::string::npos)
        << help_.output;
    // The headings start with a newline in the pattern, so they match at the start of a line and
    // not inside a sentence. The pattern for status 0 includes its heading, which makes 0 the
    // first status listed. Each part is searched for on its own, so a missing one is reported by
    // name.
    for (const char* part : {"\nOptions:\n", "\nExamples:\n", "\nJAHR is a year of four digits",
                             "\nExit status:\n  0  ", "\n  1  ", "\n  2  "}) {
      EXPECT_NE(help_.output.find(part), std::string::npos) << name << ": " << part;
    }
  }
}

}  // namespace
