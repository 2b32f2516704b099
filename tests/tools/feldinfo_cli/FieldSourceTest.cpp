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

// The blocks of `source` as their ids, until the first empty one.
std::vector<std::vector<std::string>> blocks(FieldSource& source, std::size_t count_, std::size_t bytes) {
  std::vector<std::vector<std::string>> result;
  // An empty block is the sign of the end, so the loop stops there and does not store it. What
  // next throws passes through to the test.
  for (auto block = source.next(count_, bytes); !block.empty(); block = source.next(count_, bytes)) {
    std::vector<std::string> ids;
    for (const FieldArgument& field : block) {
      ids.push_back(field.utf8);
    }
    result.push_back(ids);
  }
  return result;
}

TEST(FieldSource, GivesTheIdsInOrderInBlocksOfAtMostTheNumberAndAboutTheBytesAsked) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::size_t count_;
    // The bound is tested after an id has been added, so a block may exceed it. With a bound of 4,
    // "aaa" makes 3 bytes and "bb" makes 5, which closes the block; "c" and "d" make 2 and end
    // with the input.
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
    // The source reads from this stream while blocks are asked for, so the stream is declared
    // first and outlives it.
    std::istringstream input(c.input);
    FieldSource source(c.arguments, input);
    EXPECT_EQ(blocks(source, c.count_, c.bytes), c.blocks) << c.name;
  }
}

TEST(FieldSource, TheCommandLineIsCheckedBeforeAnythingIsRead) {
  // The input is invalid too, so an error that names FELD 3 shows which of the two is checked
  // first.
  std::istringstream input("\xFF\n");
  EXPECT_TRUE(throwsWithMessage<UsageError>(
      [&] {
        // C3 opens a two-byte UTF-8 sequence that never continues. The position counts from 1 and
        // includes the "-".
        FieldSource({"-", "09", "\xC3"}, input);
      },
      "FELD 3: invalid UTF-8 at byte 0"));
  // Still at the start, although the "-" stands before the faulty argument.
  EXPECT_EQ(input.tellg(), 0);
}

TEST(FieldSource, FaultsOfStandardInputAreUsageErrorsWhereverTheyStand) {
  // Exactly the longest length allowed; the case below adds one x, which makes 1048577 bytes.
  const std::string longLine(longestInputLine, 'x');
  const struct {
    const char* name;
    std::string input;
    bool readError;            // the input fails after its text
    std::size_t blocksBefore;  // blocks of one id given before the fault
    std::string message_;
  } cases[] = {
      {"a read error at once", "", true, 0, "cannot read standard input: Input/output error"},
      {"a read error after two lines", "09\n21\n", true, 2, "cannot read standard input: Input/output error"},
      {"a read error within a line", "09\n2", true, 1, "cannot read standard input: Input/output error"},
      {"a line one byte too long", "09\n" + longLine + "x\n", false, 1,
       "standard input line 2 is longer than 1048576 bytes; a field id is a few characters"},
      {"invalid UTF-8 in the third line", "09\n\n\xC3\n", false, 1, "standard input line 3: invalid UTF-8 at byte 0"},
  };
  for (const auto& c : cases) {
    ReadFailure faulty(c.input);
    std::istringstream whole_(c.input);
    // The two buffers have different types, so one is cast to their common base for the
    // conditional to compile. Both are declared before the stream that uses them.
    std::istream input(c.readError ? static_cast<std::streambuf*>(&faulty) : whole_.rdbuf());
    FieldSource source({"-"}, input);
    for (std::size_t i = 0; i < c.blocksBefore; ++i) {
      // Asking for one id at a time takes the good ids first and leaves the fault to the call
      // after the loop.
      EXPECT_EQ(source.next(1, 100).size(), 1u) << c.name;
    }
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { source.next(1, 100); }, c.message_)) << c.name;
  }
  // The longest line taken, its CR counted.
  std::istringstream input(std::string(longestInputLine - 1, 'x') + "\r\n");
  FieldSource source({"-"}, input);
  const auto block = source.next(1, 100);
  ASSERT_EQ(block.size(), 1u);
  // The x's and the CR together make 1048576 bytes, just the limit; the CR is then dropped from
  // the id.
  EXPECT_EQ(block[0].utf8.size(), longestInputLine - 1);
}

}  // namespace
