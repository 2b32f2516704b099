// The program in-process against libraries that are no working plug-in: its
// usage errors and load failures.
#include "tools/feldinfo_cli/FeldinfoRun.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

#include "tests/support/ReadFailure.h"

namespace {

using feldstamm::feldinfo_cli::run;

// Both output streams are kept apart, so a test can show that a failure left nothing on standard
// output.
struct ProgramRun {
  int status;          // what run returned
  std::string output;  // standard output
  std::string error;   // standard error
};

// Runs the whole program in this process on string streams. Without an input argument, standard
// input is empty and a command that reads it meets its end at once.
ProgramRun start(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in_(input);
  std::ostringstream out_;
  std::ostringstream error;
  const int status = run(arguments, in_, out_, error);
  return {status, out_.str(), error.str()};
}

// A library that does load but has no kova_plugin_get_types, as its case below expects. It is a
// std::string so that the expected message can be joined with +.
const std::string kovautilPath = FELDINFO_KOVAUTIL_PATH;

TEST(Program, UsageErrorsAndLoadFailuresEndWithStatus2AndOneLine) {
  const struct {
    std::vector<std::string> arguments;
    // Only the case whose field argument is "-" gives any text here.
    const char* input;
    // The whole of standard error, compared byte for byte with its final newline. Umlauts are
    // expected as UTF-8, so ü is C3 BC.
    std::string error;
    // clang-format off
  } cases[] = {
      {{"forms", "57"}, "", "feldinfo: missing JAHR for forms (forms takes UNTERFALLART JAHR)\n"},
      // no arguments at all: the usage line before the message
      {{}, "",
       "Usage: feldinfo [OPTIONS] COMMAND [ARGS]...\nfeldinfo: a command is required (commands: register, forms, "
       "form, format, meta, dump, diff); 'feldinfo --help' shows them with examples\n"},
      {{"meta", "--lfdnr", "x", "58", "2010", "09"}, "",
       "feldinfo: --lfdnr must be an unsigned 32-bit decimal number, not 'x'\n"},
      // standard input is read before the plug-in is loaded
      {{"--plugin", "/nonexistent/feldstamm.so", "format", "58", "2010", "-"}, "09\n\xFF\n",
       "feldinfo: standard input line 2: invalid UTF-8 at byte 0\n"},
      {{"--plugin", kovautilPath, "register"}, "",
       "feldinfo: the plug-in " + kovautilPath + " has no entry point kova_plugin_get_types\n"},
      {{"--plugin", FELDINFO_FAKE_REGISTRATION_THROWS, "register"}, "",
       "feldinfo: kova_plugin_initialize failed: Registrierung f\xC3\xBCr den Test abgelehnt\n"},
      {{"--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG, "forms", "58", "2010"}, "",
       "feldinfo: the plug-in registered no service extension\n"},
      {{"--plugin", FELDINFO_FAKE_FACTORY_MISSING, "form", "58", "2010", "09"}, "",
       std::string("feldinfo: the plug-in ") + FELDINFO_FAKE_FACTORY_MISSING + " has no service factory gibt_es_nicht\n"},
      {{"--plugin", FELDINFO_FAKE_FACTORY_THROWS, "--debug", "meta", "58", "2010", "09"}, "",
       "feldinfo: the service factory failed: Dienst nicht verf\xC3\xBCgbar\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const ProgramRun run_ = start(c.arguments, c.input);
    // The table has no names for its cases, so the expected message tells which one failed.
    EXPECT_EQ(run_.status, 2) << c.error;
    EXPECT_EQ(run_.error, c.error);
    EXPECT_EQ(run_.output, "") << c.error;
  }
}

// Builds both the long inputs and the long expected outputs. A count of 0 gives an empty text,
// which the read error at once relies on.
std::string repeated(const std::string& part, std::size_t count_) {
  std::string text;
  for (std::size_t i = 0; i < count_; ++i) {
    text += part;
  }
  return text;
}

// The ids are answered block by block; the output is still the one table or
// JSON object that the same rows give at once.
TEST(Program, ManyFieldIdsGiveTheOutputOfOneTableOrObject) {
  // Must be even, since the input is built from pairs of lines: 10,000 ids are 5,000 times "09"
  // and "X".
  constexpr std::size_t count_ = 10'000;  // more than two blocks
  for (const std::string command : {"format", "meta", "form"}) {
    // The reference is the program's own output for one pair of ids, not a text written down here.
    // The test therefore shows that the blocks join without a seam, not that the rows themselves
    // are right.
    const ProgramRun one_ = start({command, "58", "2010", "-"}, "09\nX\n");
    ASSERT_EQ(one_.status, 0) << one_.error;
    // Position just after the first newline, so the header keeps its line end and pair_ starts
    // with the first row.
    const std::size_t headerEnd = one_.output.find('\n') + 1;
    const std::string header = one_.output.substr(0, headerEnd);
    const std::string pair_ = one_.output.substr(headerEnd);
    const ProgramRun many = start({command, "58", "2010", "-"}, repeated("09\nX\n", count_ / 2));
    EXPECT_EQ(many.status, 0) << many.error;
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both huge texts on a
    // failure; the first 2000 characters are enough. The rows must match to the byte, so the
    // column widths for 10,000 ids have to be those for two.
    EXPECT_TRUE(many.output == header + repeated(pair_, count_ / 2)) << command << ": " << many.output.substr(0, 2000);

    const ProgramRun oneJson = start({"--json", command, "58", "2010", "-"}, "09\nX\n");
    const std::size_t start_ = oneJson.output.find('[') + 1;
    // Cuts out what stands between the first [ and the closing ]}\n, which is three characters
    // long. For x[A,B]}\n, 8 characters, start_ is 2 and the length is 8 - 2 - 3 = 3, which leaves
    // A,B.
    const std::string results = oneJson.output.substr(start_, oneJson.output.size() - start_ - 3);
    const ProgramRun manyJson = start({"--json", command, "58", "2010", "-"}, repeated("09\nX\n", count_ / 2));
    EXPECT_EQ(manyJson.status, 0) << manyJson.error;
    std::string expected_ = oneJson.output.substr(0, start_);
    for (std::size_t i = 0; i < count_ / 2; ++i) {
      // results already holds the comma between its own two ids, so one is added only between
      // pairs. A comma lost or doubled where two blocks meet makes the comparison fail.
      expected_ += (i == 0 ? "" : ",") + results;
    }
    EXPECT_TRUE(manyJson.output == expected_ + "]}\n") << command << ": " << manyJson.output.substr(0, 2000);
  }
}

// A read error is never the end of the input: found in the first block, it
// stops the run before the plug-in is asked; later, after what was answered,
// with a JSON object left open, so that no reader takes it for the whole.
TEST(Program, StandardInputThatCannotBeReadIsAnErrorWhereverItFails) {
  const std::string message_ = "feldinfo: cannot read standard input: Input/output error\n";
  const struct {
    std::vector<std::string> arguments;
    // Good lines before the read fails. Three lie within the first block, so nothing has been
    // answered yet; 9000 reach past it, so earlier answers are already written.
    std::size_t linesBefore;
    // Whether earlier answers stand on standard output. The case with the nonexistent plug-in
    // expects the read error and not a load failure, which shows that the first block is read
    // before the library is loaded.
    bool outputExpected;
  } cases[] = {
      {{"format", "58", "2010", "-"}, 0, false},
      {{"--json", "format", "58", "2010", "-"}, 3, false},
      {{"--plugin", "/nonexistent/feldstamm.so", "meta", "58", "2010", "-"}, 3, false},
      {{"meta", "58", "2010", "-"}, 9000, true},
      {{"--json", "form", "58", "2010", "-"}, 9000, true},
  };
  for (const auto& c : cases) {
    // start() cannot be used here, as its string stream never fails to read. The stream does not
    // own its buffer, so the buffer is declared first and outlives it.
    feldstamm::test::ReadFailure buffer_(repeated("09\n", c.linesBefore));
    std::istream in_(&buffer_);
    std::ostringstream out_;
    std::ostringstream error;
    EXPECT_EQ(run(c.arguments, in_, out_, error), 2) << c.arguments.front() << " " << c.linesBefore;
    EXPECT_EQ(error.str(), message_);
    EXPECT_EQ(!out_.str().empty(), c.outputExpected) << c.linesBefore;
    // A finished JSON answer ends in ]}, so its absence shows that the object was left open.
    EXPECT_EQ(out_.str().find("]}"), std::string::npos);
  }
}

// The loader's own wording differs between systems, so only the program's prefix, the path and the
// single line are checked.
TEST(Program, MissingLibraryIsReportedWithTheLoadersMessage) {
  const ProgramRun run_ = start({"--plugin", "/nonexistent/feldstamm.so", "register"});
  EXPECT_EQ(run_.status, 2);
  // rfind with position 0 can match only at the start of the text, which makes this a test for a
  // prefix.
  EXPECT_EQ(run_.error.rfind("feldinfo: cannot load the plug-in: ", 0), 0u) << run_.error;
  EXPECT_NE(run_.error.find("/nonexistent/feldstamm.so"), std::string::npos) << run_.error;
  // The first newline must be the last character, so the message is exactly one line. An empty
  // text would pass as well, since npos equals 0 - 1 in size_t; the prefix check above rules that
  // out.
  EXPECT_EQ(run_.error.find('\n'), run_.error.size() - 1) << run_.error;
}

// The same library makes form end with status 2 in the first test. Here register must succeed,
// because it only shows what was registered and needs no service.
TEST(Program, RegistrationIsShownEvenWhenTheFactoryIsMissing) {
  const ProgramRun run_ = start({"--json", "--plugin", FELDINFO_FAKE_FACTORY_MISSING, "register"});
  EXPECT_EQ(run_.status, 0) << run_.error;
  // The newline stands in an ordinary literal because a raw string would keep \n as two
  // characters.
  EXPECT_EQ(run_.output, R"({"types":[1],"produktVersion":"1, 2, 3, 4","fileVersion":"5, 6, 7, 8","extensions":[)"
                         R"({"serviceFactoryName":"gibt_es_nicht","unterfallarten":[)"
                         R"({"unterfallart":"58","veranlagungszeitraeume":["2010"]}]}]})"
                         "\n");
  EXPECT_EQ(run_.error, "");
}

TEST(Program, HelpGoesToStandardOutputWithStatus0) {
  const ProgramRun run_ = start({"--help"});
  EXPECT_EQ(run_.status, 0);
  EXPECT_NE(run_.output.find("meta"), std::string::npos) << run_.output;
  EXPECT_EQ(run_.error, "");
}

TEST(Program, VersionOfTheProgramAndOfThePlugin) {
  // This library registers no service extension, which is an error for forms but must not be one
  // for the versions.
  const ProgramRun text = start({"--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG, "--version"});
  EXPECT_EQ(text.status, 0) << text.error;
  EXPECT_EQ(text.output,
            std::string("feldinfo ") + FELDINFO_VERSION + "\nproduktVersion  1, 2, 3, 4\nfileVersion     5, 6, 7, 8\n");
  EXPECT_EQ(text.error, "");
  // Here --plugin comes after --version, so the options have to be read to the end before the
  // versions are answered.
  const ProgramRun json = start({"--json", "--version", "--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG});
  EXPECT_EQ(json.status, 0) << json.error;
  EXPECT_EQ(json.output, std::string(R"({"feldinfo":")") + FELDINFO_VERSION +
                             R"(","produktVersion":"1, 2, 3, 4","fileVersion":"5, 6, 7, 8"})"
                             "\n");
  // The plug-in's versions need the plug-in.
  const ProgramRun without_ = start({"--plugin", "/nonexistent/feldstamm.so", "--version"});
  EXPECT_EQ(without_.status, 2);
  EXPECT_EQ(without_.error.rfind("feldinfo: cannot load the plug-in: /nonexistent/feldstamm.so: ", 0), 0u)
      << without_.error;
  EXPECT_EQ(without_.error.find('\n'), without_.error.size() - 1) << without_.error;
  // Not even the program's own version may appear when the plug-in's cannot be had.
  EXPECT_EQ(without_.output, "");
}

TEST(Program, ControlCharactersInMessagesAreEscaped) {
  const struct {
    std::vector<std::string> arguments;
    std::string start_;  // the line up to the system's own text
  } cases[] = {
      {{"\n"}, "feldinfo: unknown command '\\n' (commands: register, forms, form, format, meta, dump, diff)\n"},
      {{"--plugin", "/nonexistent/a\nb\x1B[31m", "register"},
       "feldinfo: cannot load the plug-in: /nonexistent/a\\nb\\x1B[31m: "},
      {{"forms", "57", "20\r10"}, "feldinfo: JAHR must be a year of four digits such as 2010, not '20\\r10'\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run_ = start(c.arguments);
    EXPECT_EQ(run_.status, 2) << c.start_;
    EXPECT_EQ(run_.error.rfind(c.start_, 0), 0u) << run_.error;
    // A raw newline taken over from an argument would be found before the last character and fail
    // here.
    EXPECT_EQ(run_.error.find('\n'), run_.error.size() - 1) << run_.error;
  }
}

// Standard output as the program may meet it: a stream buffer that fails
// every write, or throws from it what a full memory or a broken library
// would throw.
template <typename Thrower>
class BrokenBuffer : public std::streambuf {
 public:
  explicit BrokenBuffer(Thrower throw_) : throw_(throw_) {}

 protected:
  // No put area is ever set, so single characters arrive here and longer runs in xsputn; both have
  // to fail. When the thrower returns, eof reports the failure instead.
  int_type overflow(int_type) override {
    throw_();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    throw_();
    // Fewer characters than asked for tell the stream that the write failed.
    return 0;
  }

 private:
  Thrower throw_;
};

// Like start, but with a standard output that breaks; output stays empty because nothing can be
// captured. The stream needs badbit in its exception mask: without it, it would swallow what the
// buffer throws and merely set badbit, which looks like a plain write failure.
template <typename Thrower>
ProgramRun startWithOutput(const std::vector<std::string>& arguments, Thrower throw_) {
  BrokenBuffer<Thrower> buffer_(throw_);
  std::ostream out_(&buffer_);
  // A stream that passes on what its buffer throws.
  out_.exceptions(std::ios::badbit);
  std::istringstream in_;
  std::ostringstream error;
  const int status = run(arguments, in_, out_, error);
  return {status, "", error.str()};
}

TEST(Program, OutputThatCannotBeWrittenIsAnErrorOnOneLine) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"--json", "--plugin", FELDINFO_FAKE_FACTORY_MISSING, "register"}}) {
    std::istringstream in_;
    // The thrower does nothing, so writes fail without an exception. The stream's mask is left at
    // its default, so run has to look at the stream's state to notice.
    BrokenBuffer buffer_([] {});
    std::ostream out_(&buffer_);
    std::ostringstream error;
    EXPECT_EQ(run(arguments, in_, out_, error), 2) << arguments.front();
    EXPECT_EQ(error.str(), "feldinfo: cannot write to standard output\n") << arguments.front();
  }
}

TEST(Program, WhateverEscapesEndsWithOneLineAndStatus2) {
  const std::vector<std::string> help_ = {"--help"};
  // bad_alloc is itself a std::exception, so its own message shows that it is told apart from the
  // others.
  const ProgramRun memory = startWithOutput(help_, [] { throw std::bad_alloc(); });
  EXPECT_EQ(memory.status, 2);
  EXPECT_EQ(memory.error, "feldinfo: out of memory\n");
  // The newline inside what() has to come out as a backslash and an n, or the message would take
  // two lines.
  const ProgramRun known_ = startWithOutput(help_, [] { throw std::runtime_error("kaputt\nzwei"); });
  EXPECT_EQ(known_.status, 2);
  EXPECT_EQ(known_.error, "feldinfo: unexpected error: kaputt\\nzwei\n");
  // An int is no std::exception, so only a handler for everything can catch it.
  const ProgramRun unknown = startWithOutput(help_, [] { throw 42; });
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.error, "feldinfo: unexpected error of unknown type\n");
}

}  // namespace
