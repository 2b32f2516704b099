// The field ids of a query as they come: blocks, the rules of the lines, and
// standard input that cannot be read or holds a line too long.
#include "tools/feldinfo_cli/FieldSource.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ExpectThrow.h"
#include "tests/support/ReadFailure.h"
#include "tools/cli/UsageError.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::longestInputLine;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::FieldSource;
using feldstamm::test::ReadFailure;
using feldstamm::test::throwsWithMessage;

// The blocks of `quelle` as their ids, until the first empty one.
std::vector<std::vector<std::string>> blocks(FieldSource& quelle, std::size_t anzahl, std::size_t bytes) {
  std::vector<std::vector<std::string>> ergebnis;
  for (auto block = quelle.next(anzahl, bytes); !block.empty(); block = quelle.next(anzahl, bytes)) {
    std::vector<std::string> ids;
    for (const FieldArgument& feld : block) {
      ids.push_back(feld.utf8);
    }
    ergebnis.push_back(ids);
  }
  return ergebnis;
}

TEST(FieldSource, GivesTheIdsInOrderInBlocksOfAtMostTheNumberAndAboutTheBytesAsked) {
  const struct {
    const char* name;
    std::vector<std::string> argumente;
    std::string eingabe;
    std::size_t anzahl;
    std::size_t bytes;
    std::vector<std::vector<std::string>> blocks;
  } cases[] = {
      {"by number", {"-"}, "1\n2\n3\n4\n5\n", 2, 100, {{"1", "2"}, {"3", "4"}, {"5"}}},
      {"the command line's ids around standard input", {"a", "-", "b"}, "1\n2\n", 2, 100, {{"a", "1"}, {"2", "b"}}},
      {"a block ends once its bytes reach the bound", {"-"}, "aaa\nbb\nc\nd\n", 10, 4, {{"aaa", "bb"}, {"c", "d"}}},
      {"a longer id still comes, alone", {"-"}, "aaaaaaaa\nb\n", 10, 4, {{"aaaaaaaa"}, {"b"}}},
      {"empty lines and CRs do not count", {"-"}, "\n\r\n1\r\n\n2", 1, 100, {{"1"}, {"2"}}},
      {"a second - adds nothing", {"-", "x", "-"}, "1\n", 10, 100, {{"1", "x"}}},
      {"nothing", {"-"}, "", 10, 100, {}},
  };
  for (const auto& c : cases) {
    std::istringstream eingabe(c.eingabe);
    FieldSource quelle(c.argumente, eingabe);
    EXPECT_EQ(blocks(quelle, c.anzahl, c.bytes), c.blocks) << c.name;
  }
}

TEST(FieldSource, TheCommandLineIsCheckedBeforeAnythingIsRead) {
  std::istringstream eingabe("\xFF\n");
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [&] {
        FieldSource({"-", "09", "\xC3"}, eingabe);
      },
      "FELD 3: invalid UTF-8 at byte 0"));
  EXPECT_EQ(eingabe.tellg(), 0);
}

TEST(FieldSource, FaultsOfStandardInputAreUsageErrorsWhereverTheyStand) {
  const std::string langeZeile(longestInputLine, 'x');
  const struct {
    const char* name;
    std::string eingabe;
    bool lesefehler;           // the input fails after its text
    std::size_t blocksBefore;  // blocks of one id given before the fault
    std::string meldung;
  } cases[] = {
      {"a read error at once", "", true, 0, "cannot read standard input: Input/output error"},
      {"a read error after two lines", "09\n21\n", true, 2, "cannot read standard input: Input/output error"},
      {"a read error within a line", "09\n2", true, 1, "cannot read standard input: Input/output error"},
      {"a line one byte too long", "09\n" + langeZeile + "x\n", false, 1,
       "standard input line 2 is longer than 1048576 bytes; a field id is a few characters"},
      {"invalid UTF-8 in the third line", "09\n\n\xC3\n", false, 1, "standard input line 3: invalid UTF-8 at byte 0"},
  };
  for (const auto& c : cases) {
    ReadFailure fehlerhaft(c.eingabe);
    std::istringstream heil(c.eingabe);
    std::istream eingabe(c.lesefehler ? static_cast<std::streambuf*>(&fehlerhaft) : heil.rdbuf());
    FieldSource quelle({"-"}, eingabe);
    for (std::size_t i = 0; i < c.blocksBefore; ++i) {
      EXPECT_EQ(quelle.next(1, 100).size(), 1u) << c.name;
    }
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { quelle.next(1, 100); }, c.meldung)) << c.name;
  }
  // The longest line taken, its CR counted.
  std::istringstream eingabe(std::string(longestInputLine - 1, 'x') + "\r\n");
  FieldSource quelle({"-"}, eingabe);
  const auto block = quelle.next(1, 100);
  ASSERT_EQ(block.size(), 1u);
  EXPECT_EQ(block[0].utf8.size(), longestInputLine - 1);
}

}  // namespace
