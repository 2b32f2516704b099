// The table of a program's commands: the command given found by its name,
// each command's option values its own, the check run before the command,
// and the program's examples in the order of the rows.

#include "tools/cli/CommandTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/ExpectThrow.h"
#include "tools/cli/OptionReader.h"
#include "tools/cli/UsageError.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::test::throwsWithMessage;

// How the table calls a command here: with a prefix, returning what it saw.
using Signature = std::string(const std::string& prefix);
using Table = feldstamm::cli::CommandTable<Signature>;

struct GreetOptions {
  std::string who;
  bool loud = false;
};

void readGreet(CLI::App& command, GreetOptions& options) {
  command.add_option("WHO", options.who, "whom to greet")->required();
  command.add_flag("--loud", options.loud, "shout");
}

std::string runGreet(const GreetOptions& options, const std::string& prefix) {
  return prefix + "greet " + options.who + (options.loud ? "!" : "");
}

struct CountOptions {
  int count = 0;
};

void readCount(CLI::App& command, CountOptions& options) { command.add_option("N", options.count, "how many"); }

// Refuses a negative count and doubles the rest, once the line is read.
void checkCount(CountOptions& options) {
  if (options.count < 0) {
    throw UsageError("N must not be negative, not '" + std::to_string(options.count) + "'");
  }
  options.count *= 2;
}

std::string runCount(const CountOptions& options, const std::string& prefix) {
  return prefix + "count " + std::to_string(options.count);
}

Table table() {
  return Table({
      feldstamm::cli::commandRow("greet", "greets someone", {"prog greet Anna"},
                                 {"prog greet Anna", "prog greet --loud Bo"}, readGreet, runGreet),
      feldstamm::cli::commandRow("count", "counts", {"prog count 3"}, {"prog count 3"}, readCount, runCount,
                                 checkCount),
  });
}

// The table added to a program's command line and the line read: what the
// command given returns when run, or nothing when no command is given.
std::optional<std::string> runLine(Table& commands, const std::vector<std::string>& arguments) {
  CLI::App app("A program with commands.", "prog");
  feldstamm::cli::setUpCommandLine(app);
  bool quiet = false;
  app.add_flag("--quiet", quiet, "a program option");
  commands.addTo(app);
  if (feldstamm::cli::parseCommandLine(app, arguments)) {
    ADD_FAILURE() << "help asked for";
    return std::nullopt;
  }
  const feldstamm::cli::CommandRun<Signature> run = commands.given(app);
  if (!run) {
    return std::nullopt;
  }
  return run("> ");
}

TEST(CommandTable, RunsTheCommandNamedWithItsOwnOptionValues) {
  const struct {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"greet", "Anna"}, "> greet Anna"},
      {{"greet", "--loud", "Bo"}, "> greet Bo!"},
      {{"count", "3"}, "> count 6"},  // checked and converted before the run
      {{"count"}, "> count 0"},
  };
  for (const auto& c : cases) {
    Table commands = table();
    EXPECT_EQ(runLine(commands, c.arguments), c.expected) << c.arguments.front();
  }
}

TEST(CommandTable, GivesNoRunWithoutACommand) {
  Table commands = table();
  EXPECT_EQ(runLine(commands, {"--quiet"}), std::nullopt);
}

// One command's options are not another's: --loud belongs to greet.
TEST(CommandTable, RefusesAnotherCommandsOption) {
  Table commands = table();
  EXPECT_THROW(runLine(commands, {"count", "--loud", "3"}), UsageError);
}

TEST(CommandTable, ChecksTheValuesBeforeTheRun) {
  Table commands = table();
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [&] {
        runLine(commands, {"count", "-1"});
      },
      "N must not be negative, not '-1'"));
}

// Read twice, the table starts afresh: the second line's values, not the
// first one's.
TEST(CommandTable, BindsFreshValuesEachTimeItIsAdded) {
  Table commands = table();
  EXPECT_EQ(runLine(commands, {"greet", "--loud", "Anna"}), "> greet Anna!");
  EXPECT_EQ(runLine(commands, {"greet", "Bo"}), "> greet Bo");
}

TEST(CommandTable, ListsTheProgramsExamplesInTheOrderOfTheRows) {
  EXPECT_EQ(table().programExamples(),
            (std::vector<std::string>{"prog greet Anna", "prog greet --loud Bo", "prog count 3"}));
}

TEST(CommandTable, GivesEachCommandItsSummaryAndExamples) {
  Table commands = table();
  CLI::App app("A program with commands.", "prog");
  feldstamm::cli::setUpCommandLine(app);
  commands.addTo(app);
  const CLI::App* count = app.get_subcommand("count");
  EXPECT_EQ(count->get_description(), "counts");
  EXPECT_NE(count->get_footer().find("$ prog count 3"), std::string::npos) << count->get_footer();
  EXPECT_EQ(app.get_subcommand("greet")->get_description(), "greets someone");
}

}  // namespace
