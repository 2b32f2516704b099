// A file read a line at a time within a limit of bytes per line.
#include "tools/dump/LineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/UsageError.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::LineLimit;
using feldstamm::dump::LineReader;

constexpr LineLimit limit{8, "test"};

TEST(LineReader, LinesUpToTheLimitAreReadLongerOnesRefusedWithTheirNumber) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // read before the end or the error
    const char* error;               // nullptr: read to the end
  } cases[] = {
      {"lines of every end", "a\r\nbb\n\nccc", {"a", "bb", "", "ccc"}, nullptr},
      {"exactly the limit", "12345678\n12345678", {"12345678", "12345678"}, nullptr},
      {"the limit and CR LF", "12345678\r\n", {"12345678"}, nullptr},
      {"one more in the second line", "1\n123456789\n", {"1"}, "F line 2 is longer than 8 bytes (test)"},
      {"one more with CR LF", "123456789\r\n", {}, "F line 1 is longer than 8 bytes (test)"},
      {"one more at the end", "x\n123456789", {"x"}, "F line 2 is longer than 8 bytes (test)"},
      // longer than a block of the reader, without any line end
      {"no line end at all", std::string(200'000, '\0'), {}, "F line 1 is longer than 8 bytes (test)"},
      {"empty", "", {}, nullptr},
  };
  for (const auto& c : cases) {
    std::istringstream input(c.text);
    LineReader reader("F", input, limit);
    std::vector<std::string> lines;
    try {
      for (std::string line; reader.next(line);) {
        lines.push_back(line);
      }
      EXPECT_EQ(c.error, nullptr) << c.name;
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// A stream that fails after its first bytes, as a disk that cannot be read.
class FailingBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    if (given) {
      throw std::ios_base::failure("EIO");
    }
    given = true;
    setg(text, text, text + 3);
    return traits_type::to_int_type(text[0]);
  }

 private:
  char text[3] = {'a', '\n', 'b'};
  bool given = false;
};

TEST(LineReader, AReadErrorIsNoEnd) {
  FailingBuffer buffer;
  std::istream input(&buffer);
  LineReader reader("F", input, limit);
  std::string line;
  EXPECT_THROW(
      {
        while (reader.next(line)) {
        }
      },
      UsageError);
}

}  // namespace
