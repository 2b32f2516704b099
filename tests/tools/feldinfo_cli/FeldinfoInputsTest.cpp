// The built program against hostile input: every byte as a field id, very
// long ids, invalid UTF-8, extreme numbers, plug-in files that cannot be
// used, and standard output that cannot be written. Each row names the exit
// status and the shape of what the program writes; every row also demands
// that it ends by itself, within the time, and writes no raw control
// character: one line is one line. In the sanitizer build a finding of the
// sanitizers breaks the shape of standard error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SocketNode.h"

namespace {

using feldstamm::test::OutputTarget;
using feldstamm::test::ProgramRun;
using feldstamm::test::runProgram;

struct Case {
  std::string name;
  std::vector<std::string> arguments;
  int status = 0;
  std::size_t outputLines = 0;                        // lines on standard output
  std::size_t errorLines = 0;                         // lines on standard error, each "feldinfo: ..."
  bool hints = false;                                 // whether lines "feldinfo: hint: ..." may come too
  std::optional<std::size_t> results = std::nullopt;  // --json: the number of "results"
  std::string input = "";
  OutputTarget target_ = OutputTarget::file;
  std::string scratch = "";
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start_ = 0;
  while (start_ < text.size()) {
    const std::size_t end_ = text.find('\n', start_);
    result.push_back(text.substr(start_, end_ == std::string::npos ? std::string::npos : end_ - start_));
    start_ = end_ == std::string::npos ? text.size() : end_ + 1;
  }
  return result;
}

// The first byte that a terminal would not show as text: a control
// character but the line end, DEL, a C1 control or a byte that is no part of
// valid UTF-8. npos if there is none.
std::size_t firstRawControlByte(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
        return i;
      }
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || byte > 0xF4 || i + length > text.size()) {
      return i;
    }
    char32_t character = byte & (0x7F >> length);
    for (std::size_t j = 1; j < length; ++j) {
      const auto sequence = static_cast<unsigned char>(text[i + j]);
      if ((sequence & 0xC0) != 0x80) {
        return i;
      }
      character = (character << 6) | (sequence & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (character < smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF) ||
        (character >= 0x80 && character <= 0x9F)) {
      return i;
    }
    i += length;
  }
  return std::string::npos;
}

std::string visible(const std::string& text) {
  std::string result;
  for (const char c : text.substr(0, 300)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      result.push_back(c);
    } else {
      constexpr const char* digits_ = "0123456789ABCDEF";
      result += std::string("<") + digits_[byte >> 4] + digits_[byte & 0xF] + ">";
    }
  }
  return text.size() > 300 ? result + "..." : result;
}

void check(const Case& case_) {
  const ProgramRun run_ = runProgram(FELDINFO_PATH, case_.arguments, case_.input, case_.target_, case_.scratch, 30);
  const std::string where_ =
      case_.name + "\nstandard output: " + visible(run_.output) + "\nstandard error: " + visible(run_.error);
  ASSERT_FALSE(run_.timedOut) << where_;
  ASSERT_EQ(run_.signal, 0) << where_;
  EXPECT_EQ(run_.status, case_.status) << where_;

  const auto errorLines = lines(run_.error);
  std::size_t hintLines = 0;
  for (const auto& line : errorLines) {
    EXPECT_EQ(line.rfind("feldinfo: ", 0), 0u) << where_;
    hintLines += line.rfind("feldinfo: hint: ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(errorLines.size() - hintLines, case_.errorLines) << where_;
  if (!case_.hints) {
    EXPECT_EQ(hintLines, 0u) << where_;
  }
  EXPECT_TRUE(run_.error.empty() || run_.error.back() == '\n') << where_;
  EXPECT_EQ(firstRawControlByte(run_.error), std::string::npos) << where_;

  EXPECT_EQ(lines(run_.output).size(), case_.outputLines) << where_;
  EXPECT_TRUE(run_.output.empty() || run_.output.back() == '\n') << where_;
  EXPECT_EQ(firstRawControlByte(run_.output), std::string::npos) << where_;
  if (case_.results) {
    const auto json = nlohmann::json::parse(run_.output, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << where_;
    ASSERT_TRUE(json.contains("results")) << where_;
    EXPECT_EQ(json["results"].size(), *case_.results) << where_;
  }
}

void checkAll(const std::vector<Case>& cases_) {
  for (const auto& case_ : cases_) {
    check(case_);
  }
}

std::string asByte(int value) { return std::string(1, static_cast<char>(value)); }

std::string hex(int value) {
  constexpr const char* digits_ = "0123456789ABCDEF";
  return std::string("0x") + digits_[value >> 4] + digits_[value & 0xF];
}

TEST(FeldinfoInputs, EveryByteAsAFieldIdOnTheCommandLine) {
  std::vector<Case> cases_;
  // NUL cannot be part of an argument; standard input brings it below.
  for (int byte = 1; byte < 256; ++byte) {
    Case case_{.name = "meta, field id " + hex(byte), .arguments = {"meta", "58", "2010", asByte(byte)}};
    if (byte >= 0x80) {
      // alone no valid UTF-8: a usage error that does not echo the byte
      case_.status = 2;
      case_.errorLines = 1;
    } else {
      // the header, and a row for the field unless "-" read no fields
      case_.outputLines = byte == '-' ? 1 : 2;
      // a digit or a small letter that would be found with a leading zero or in upper case
      case_.hints = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z');
    }
    cases_.push_back(case_);
  }
  checkAll(cases_);
}

TEST(FeldinfoInputs, EveryByteAsAFieldIdOnStandardInput) {
  std::vector<Case> cases_;
  for (int byte = 0; byte < 256; ++byte) {
    Case case_{.name = "format --json, standard input " + hex(byte),
               .arguments = {"--json", "format", "58", "2010", "-"},
               .input = asByte(byte) + "\n"};
    if (byte >= 0x80) {
      case_.status = 2;
      case_.errorLines = 1;
    } else {
      case_.outputLines = 1;
      case_.hints = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z');
      // a line of LF or of CR LF is empty and skipped
      case_.results = byte == '\n' || byte == '\r' ? 0 : 1;
    }
    cases_.push_back(case_);
  }
  checkAll(cases_);
}

std::string repeated(const std::string& part, std::size_t count_) {
  std::string text;
  for (std::size_t i = 0; i < count_; ++i) {
    text += part;
  }
  return text;
}

TEST(FeldinfoInputs, LongIdsInvalidUtf8AndExtremeNumbers) {
  const std::string long_(100'000, 'A');
  const std::vector<Case> cases_ = {
      // very long ids, and very many
      {.name = "a 100000-byte field id", .arguments = {"meta", "58", "2010", long_}, .outputLines = 2},
      {.name = "50000 umlauts as a field id",
       .arguments = {"form", "58", "2010", repeated("\xC3\xBC", 50'000)},
       .outputLines = 2},
      {.name = "a field id of 1 MiB on standard input, the longest line taken",
       .arguments = {"--json", "format", "58", "2010", "-"},
       .outputLines = 1,
       .results = 1,
       .input = std::string(std::size_t{1024} * 1024, '9') + "\n"},
      {.name = "a field id of 4 MB on standard input, held whole no more",
       .arguments = {"--json", "format", "58", "2010", "-"},
       .status = 2,
       .errorLines = 1,
       .input = std::string(4'000'000, '9') + "\n"},
      {.name = "20000 field ids on standard input",
       .arguments = {"--json", "meta", "58", "2010", "-"},
       .outputLines = 1,
       .results = 20'000,
       .input = repeated("09\n", 10'000) + repeated("X\x01\n", 10'000)},
      {.name = "a 100000-byte sub-case type", .arguments = {"forms", long_, "2010"}, .outputLines = 1, .hints = true},
      {.name = "a 100000-byte year",
       .arguments = {"forms", "58", std::string(100'000, '9')},
       .status = 2,
       .errorLines = 1},
      // invalid UTF-8 and characters without a Windows-1252 code, wherever text is read
      {.name = "field id cut short", .arguments = {"meta", "58", "2010", "09\xC3"}, .status = 2, .errorLines = 1},
      {.name = "field id overlong", .arguments = {"meta", "58", "2010", "\xC0\x8A"}, .status = 2, .errorLines = 1},
      {.name = "field id surrogate", .arguments = {"meta", "58", "2010", "\xED\xA0\x80"}, .status = 2, .errorLines = 1},
      {.name = "field id beyond U+10FFFF",
       .arguments = {"meta", "58", "2010", "\xF4\x90\x80\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id stray continuation byte",
       .arguments = {"meta", "58", "2010", "a\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id U+0100", .arguments = {"meta", "58", "2010", "\xC4\x80"}, .status = 2, .errorLines = 1},
      {.name = "field id U+0085, a C1 control",
       .arguments = {"meta", "58", "2010", "\xC2\x85"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id emoji",
       .arguments = {"format", "58", "2010", "\xF0\x9F\x98\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "sub-case type invalid", .arguments = {"forms", "5\xFF", "2010"}, .status = 2, .errorLines = 1},
      {.name = "sub-case type U+20AD", .arguments = {"forms", "\xE2\x82\xAD", "2010"}, .status = 2, .errorLines = 1},
      {.name = "standard input invalid",
       .arguments = {"format", "58", "2010", "-"},
       .status = 2,
       .errorLines = 1,
       .input = "09\n\xFE\xFF\n"},
      {.name = "command invalid UTF-8", .arguments = {"\xFF\xFE"}, .status = 2, .errorLines = 1},
      {.name = "option invalid UTF-8", .arguments = {"--\xFF", "register"}, .status = 2, .errorLines = 1},
      // a field id with the cp1252 bytes that have no character of their own
      {.name = "field id U+008D by way of Windows-1252",
       .arguments = {"--json", "meta", "58", "2010", "-"},
       .outputLines = 1,
       .results = 1,
       .input = "\xE2\x82\xAC\n"},
      // a year is four digits: nothing else reaches the plug-in
      {.name = "forms year INT_MIN", .arguments = {"forms", "58", "-2147483648"}, .status = 2, .errorLines = 1},
      {.name = "forms year INT_MAX", .arguments = {"forms", "58", "2147483647"}, .status = 2, .errorLines = 1},
      {.name = "form year INT_MIN", .arguments = {"form", "58", "-2147483648", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year INT_MAX", .arguments = {"meta", "58", "2147483647", "09"}, .status = 2, .errorLines = 1},
      {.name = "format year 0", .arguments = {"format", "57", "0", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year -1", .arguments = {"--json", "meta", "57", "-1", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year 10", .arguments = {"meta", "58", "10", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year -2010", .arguments = {"meta", "58", "-2010", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year 0999", .arguments = {"meta", "58", "0999", "09"}, .status = 2, .errorLines = 1},
      // years of four digits that the plug-in does not support: answered, with a hint
      {.name = "forms year 1000",
       .arguments = {"forms", "58", "1000"},
       .outputLines = 1,
       .errorLines = 0,
       .hints = true},
      {.name = "meta year 9999",
       .arguments = {"meta", "58", "9999", "09"},
       .status = 1,
       .outputLines = 2,
       .hints = true},
      {.name = "year INT_MAX + 1", .arguments = {"forms", "58", "2147483648"}, .status = 2, .errorLines = 1},
      {.name = "year INT_MIN - 1", .arguments = {"forms", "58", "-2147483649"}, .status = 2, .errorLines = 1},
      {.name = "year 2^64", .arguments = {"forms", "58", "18446744073709551616"}, .status = 2, .errorLines = 1},
      {.name = "year empty", .arguments = {"forms", "58", ""}, .status = 2, .errorLines = 1},
      {.name = "year with a newline", .arguments = {"forms", "58", "2010\n"}, .status = 2, .errorLines = 1},
      // running number and line index at and beyond 32 bits
      {.name = "lfdnr and zeile UINT32_MAX",
       .arguments = {"meta", "--lfdnr", "4294967295", "--zeile", "4294967295", "58", "2010", "09"},
       .outputLines = 2},
      {.name = "lfdnr and zeile 0 count as 1",
       .arguments = {"--json", "meta", "--lfdnr", "0", "--zeile", "0", "58", "2010", "09"},
       .outputLines = 1,
       .results = 1},
      {.name = "lfdnr 2^32",
       .arguments = {"meta", "--lfdnr", "4294967296", "58", "2010", "09"},
       .status = 2,
       .errorLines = 1},
      {.name = "zeile -1", .arguments = {"meta", "--zeile", "-1", "58", "2010", "09"}, .status = 2, .errorLines = 1},
      {.name = "zeile 2^64 and more",
       .arguments = {"meta", "--zeile", "99999999999999999999999999", "58", "2010", "09"},
       .status = 2,
       .errorLines = 1},
      // sub-case types at the ends of int and names like numbers
      {.name = "sub-case type INT_MIN",
       .arguments = {"meta", "-2147483648", "2010", "09"},
       .outputLines = 2,
       .hints = true},
      {.name = "sub-case type INT_MAX + 1",
       .arguments = {"forms", "2147483648", "2010"},
       .outputLines = 1,
       .hints = true},
      {.name = "sub-case type -99", .arguments = {"form", "-99", "2010", "09"}, .outputLines = 2, .hints = true},
      {.name = "sub-case type empty", .arguments = {"format", "", "2010", "09"}, .outputLines = 2, .hints = true},
      {.name = "sub-case type 5x",
       .arguments = {"--json", "form", "5x", "2010", "09"},
       .outputLines = 1,
       .hints = true,
       .results = 1},
  };
  checkAll(cases_);
}

TEST(FeldinfoInputs, ControlCharactersOnTheCommandLineAreEchoedEscaped) {
  const std::vector<Case> cases_ = {
      {.name = "a newline as the command", .arguments = {"\n"}, .status = 2, .errorLines = 1},
      {.name = "an escape sequence as the command", .arguments = {"\x1B[2J\x1B[31m"}, .status = 2, .errorLines = 1},
      {.name = "CSI as a C1 control",
       .arguments = {"\xC2\x9B"
                     "31m"},
       .status = 2,
       .errorLines = 1},
      {.name = "an unknown option with a newline", .arguments = {"--a\nb", "register"}, .status = 2, .errorLines = 1},
      {.name = "a surplus argument with CR", .arguments = {"register", "x\ry"}, .status = 2, .errorLines = 1},
      {.name = "a year with an escape",
       .arguments = {"forms", "58",
                     "20\x1B"
                     "10"},
       .status = 2,
       .errorLines = 1},
      {.name = "a plug-in path with a newline and an escape",
       .arguments = {"--plugin", "/nonexistent/a\nb\x1B[31m.so", "register"},
       .status = 2,
       .errorLines = 1},
      {.name = "a field id with a newline, as a table",
       .arguments = {"format", "58", "2010", "a\nb", "09"},
       .outputLines = 3},
      {.name = "a field id with DEL and a tab, as JSON",
       .arguments = {"--json", "format", "58", "2010", std::string("a\x7F") + "b\tc"},
       .outputLines = 1,
       .results = 1},
      {.name = "a sub-case type with a newline",
       .arguments = {"meta", "5\n8", "2010", "09"},
       .outputLines = 2,
       .hints = true},
      {.name = "a newline as the sub-case type, with the log",
       .arguments = {"--debug", "format", "\n", "2010", "09\n"},
       .outputLines = 2,
       // the log lines of loading, the service's construction and the query and unloading
       .errorLines = 0},
  };
  // The last row's log lines are not "feldinfo: " lines; it is checked on its own.
  checkAll(std::vector<Case>(cases_.begin(), cases_.end() - 1));
  const ProgramRun run_ = runProgram(FELDINFO_PATH, cases_.back().arguments);
  EXPECT_EQ(run_.status, 0) << run_.error;
  EXPECT_EQ(lines(run_.output).size(), 2u) << visible(run_.output);
  EXPECT_EQ(firstRawControlByte(run_.output), std::string::npos) << visible(run_.output);
  EXPECT_EQ(firstRawControlByte(run_.error), std::string::npos) << visible(run_.error);
  // The log lines, and the hint that the sub-case type is not registered.
  for (const auto& line : lines(run_.error)) {
    EXPECT_TRUE(line.rfind("DEBUG ", 0) == 0 || line.rfind("feldinfo: hint: ", 0) == 0) << visible(line);
  }
}

// The test's folder, which also copies the start of a file.
class Folder : public feldstamm::test::ScratchFolder {
 public:
  Folder() : ScratchFolder("feldinfo_eingaben") {}

  // A file of the folder with the first `length` bytes of `source`.
  std::string copy(const std::string& name, const std::string& source, std::size_t length) const {
    std::ifstream in_(source, std::ios::binary);
    std::string content(length, '\0');
    in_.read(content.data(), static_cast<std::streamsize>(length));
    content.resize(static_cast<std::size_t>(in_.gcount()));
    return file(name, content);
  }
};

std::size_t size_(const std::string& filePath) {
  return static_cast<std::size_t>(std::filesystem::file_size(filePath));
}

TEST(FeldinfoInputs, UnusablePluginFilesAreRefusedOnOneLine) {
  const Folder scratch;
  const std::string plugin = FELDSTAMM_PLUGIN_PATH;
  const std::string fifo = scratch.path + "/fifo.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir((scratch.path + "/ordner.so").c_str(), 0700), 0);
  scratch.copy("eigen.so", plugin, size_(plugin));

  std::vector<Case> cases_;
  const auto unusable = [&cases_](const std::string& name, const std::string& filePath) {
    cases_.push_back({.name = name, .arguments = {"--plugin", filePath, "register"}, .status = 2, .errorLines = 1});
  };
  unusable("empty", scratch.file("leer.so", ""));
  // Every cut lies within the loadable segments, which in each build reach
  // beyond 200 KB; the file's later part, the section headers and debug
  // information, is no concern of the loader.
  for (const std::size_t length : {std::size_t{3}, std::size_t{5}, std::size_t{63}, std::size_t{200}, std::size_t{4096},
                                   std::size_t{65536}, std::size_t{150'000}}) {
    unusable("cut off after " + std::to_string(length) + " bytes",
             scratch.copy("kurz" + std::to_string(length) + ".so", plugin, length));
  }
  unusable("a FIFO", fifo);
  unusable("a directory", scratch.path + "/ordner.so");
  const std::string socket = feldstamm::test::socketNode(scratch.path + "/socket.so");
  unusable("a socket", socket);
  const std::string socketLink = scratch.path + "/link.so";
  ASSERT_EQ(symlink(socket.c_str(), socketLink.c_str()), 0);
  unusable("a link to a socket", socketLink);
  unusable("a text file", scratch.file("text.so", "#!/bin/sh\necho feldstamm\n"));
  unusable("missing", scratch.path + "/fehlt.so");
  unusable("a path too long", "/" + std::string(5000, 'x') + ".so");
  unusable("a library without the entry points", FELDINFO_KOVAUTIL_PATH);
  // The loader refuses it, or would end the process with its own status.
  unusable("a library that needs a symbol no library defines", FELDINFO_FAKE_SYMBOL_MISSING);
  unusable("a plug-in built with another sanitizer", FELDINFO_FAKE_FOREIGN_SANITIZER);
  // A name without a slash is a file in the current folder, not a library
  // the loader would find on its search path.
  cases_.push_back({.name = "a file name not in the current folder",
                    .arguments = {"--plugin", "feldstamm.so", "register"},
                    .status = 2,
                    .errorLines = 1,
                    .scratch = scratch.path});
  cases_.push_back({.name = "the system's libc by its name",
                    .arguments = {"--plugin", "libc.so.6", "register"},
                    .status = 2,
                    .errorLines = 1,
                    .scratch = scratch.path});
  cases_.push_back({.name = "a file name in the current folder",
                    .arguments = {"--plugin", "eigen.so", "--json", "register"},
                    .outputLines = 1,
                    .scratch = scratch.path});
  checkAll(cases_);

  // The file name counts: the refusal names the file the loader would get.
  const ProgramRun run_ =
      runProgram(FELDINFO_PATH, {"--plugin", "libc.so.6", "register"}, "", OutputTarget::file, scratch.path);
  EXPECT_EQ(run_.error, "feldinfo: cannot load the plug-in: ./libc.so.6: No such file or directory\n");
}

TEST(FeldinfoInputs, OutputThatCannotBeWrittenIsAnError) {
  std::vector<Case> cases_;
  const std::vector<std::vector<std::string>> commands = {
      {"register"},
      {"--json", "register"},
      {"--version"},
      {"--help"},
      {"forms", "57", "2005"},
      {"--json", "meta", "58", "2010", "09"},
      {"format", "58", "2010", "-"},
      {"forms", "57", "20x0"},  // a usage error is reported as such
  };
  for (const auto target_ : {OutputTarget::failing, OutputTarget::closed}) {
    for (const auto& command : commands) {
      std::string name =
          target_ == OutputTarget::failing ? "to a pipe without a reader:" : "with standard output closed:";
      for (const auto& word : command) {
        name += " " + word;
      }
      cases_.push_back({.name = name,
                        .arguments = command,
                        .status = 2,
                        .errorLines = 1,
                        // more than one buffer's worth
                        .input = repeated("09\n", 5000),
                        .target_ = target_});
    }
  }
  checkAll(cases_);
}

// Standard input that cannot be read: given by the shell, which alone can
// hand over a folder or a closed descriptor.
TEST(FeldinfoInputs, StandardInputThatCannotBeReadIsAnError) {
  const struct {
    const char* redirect;
    std::vector<std::string> arguments;
    const char* error;  // the line on standard error; none: status 0
  } cases[] = {
      {"< /", {"--json", "format", "58", "2010", "-"}, "feldinfo: cannot read standard input: Is a directory\n"},
      {"< /", {"meta", "58", "2010", "09", "-"}, "feldinfo: cannot read standard input: Is a directory\n"},
      {"<&-", {"--json", "format", "58", "2010", "-"}, "feldinfo: cannot read standard input: Bad file descriptor\n"},
      {"<&-", {"form", "58", "2010", "-", "21"}, "feldinfo: cannot read standard input: Bad file descriptor\n"},
      // read only where a - asks for it
      {"<&-", {"--json", "format", "58", "2010", "09"}, nullptr},
      {"< /", {"register"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-c", std::string("exec \"$0\" \"$@\" ") + c.redirect, FELDINFO_PATH};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run_ = runProgram("/bin/sh", arguments);
    const std::string where_ = std::string(c.redirect) + " " + c.arguments.front() + " " + c.arguments.back();
    if (c.error) {
      EXPECT_EQ(run_.status, 2) << where_;
      EXPECT_EQ(run_.error, c.error) << where_;
      EXPECT_EQ(run_.output, "") << where_;
    } else {
      EXPECT_EQ(run_.status, 0) << where_ << ": " << run_.error;
      EXPECT_NE(run_.output, "") << where_;
    }
  }
}

// A folder of the test with a copy of a plug-in in a folder of its own, the
// modes set as the case needs, whatever the umask.
class PluginFolder : public feldstamm::test::ScratchFolder {
 public:
  explicit PluginFolder(const std::string& source = FELDSTAMM_PLUGIN_PATH) : ScratchFolder("feldinfo_rechte") {
    EXPECT_EQ(mkdir(scratch().c_str(), 0700), 0);
    std::filesystem::copy_file(source, plugin());
    EXPECT_EQ(chmod(plugin().c_str(), 0644), 0);
  }
  std::string scratch() const { return path + "/plugins"; }
  std::string plugin() const { return scratch() + "/feldstamm.so"; }
};

TEST(FeldinfoInputs, APluginThatOthersCouldChangeIsRefusedUnlessAllowed) {
  const struct {
    const char* name;
    std::function<void(const PluginFolder&)> setUp;
    bool allowed;                // with --allow-unsafe-plugin
    const char* error;           // a part of the line; none: loaded
    const char* over = nullptr;  // loaded by this path in the test's folder, through a link
  } cases[] = {
      {"modes 0700 and 0644", [](const PluginFolder&) {}, false, nullptr},
      {"the file writable by its group", [](const PluginFolder& o) { chmod(o.plugin().c_str(), 0664); }, false,
       "is writable by its group (mode 0664)"},
      {"the file writable by all", [](const PluginFolder& o) { chmod(o.plugin().c_str(), 0666); }, false,
       "is writable by its group and others (mode 0666)"},
      {"its folder writable by all", [](const PluginFolder& o) { chmod(o.scratch().c_str(), 0777); }, false,
       "/plugins is writable by its group and others (mode 0777), who could replace the plug-in: chmod go-w"},
      {"the folder above writable by others", [](const PluginFolder& o) { chmod(o.path.c_str(), 0703); }, false,
       "is writable by others (mode 0703)"},
      {"its folder writable by all, allowed", [](const PluginFolder& o) { chmod(o.scratch().c_str(), 0777); }, true,
       nullptr},
      {"its folder sticky like /tmp", [](const PluginFolder& o) { chmod(o.scratch().c_str(), 01777); }, false, nullptr},
      {"a link in a safe folder to a file in an unsafe one",
       [](const PluginFolder& o) {
         chmod(o.scratch().c_str(), 0777);
         EXPECT_EQ(symlink(o.plugin().c_str(), (o.path + "/verweis.so").c_str()), 0);
       },
       false, "/plugins is writable by", "verweis.so"},
      // A link on the way, as given: the folder holding it counts, since
      // whoever may write there can point the link at another file.
      {"a link to the folder, in a folder others may write to",
       [](const PluginFolder& o) {
         mkdir((o.path + "/offen").c_str(), 0700);
         chmod((o.path + "/offen").c_str(), 0777);
         EXPECT_EQ(symlink(o.scratch().c_str(), (o.path + "/offen/link").c_str()), 0);
       },
       false, "/offen is writable by its group and others (mode 0777)", "offen/link/feldstamm.so"},
      {"a relative link to the folder, in a safe folder",
       [](const PluginFolder& o) {
         mkdir((o.path + "/sicher").c_str(), 0700);
         EXPECT_EQ(symlink("../plugins", (o.path + "/sicher/link").c_str()), 0);
       },
       false, nullptr, "sicher/link/./feldstamm.so"},
      {"a link through a link, the second in a folder others may write to",
       [](const PluginFolder& o) {
         mkdir((o.path + "/offen").c_str(), 0700);
         chmod((o.path + "/offen").c_str(), 0757);
         EXPECT_EQ(symlink(o.scratch().c_str(), (o.path + "/offen/link").c_str()), 0);
         EXPECT_EQ(symlink("offen/link", (o.path + "/erster").c_str()), 0);
       },
       false, "/offen is writable by others (mode 0757)", "erster/feldstamm.so"},
  };
  for (const auto& c : cases) {
    const PluginFolder scratch;
    c.setUp(scratch);
    const std::string fileName = c.over ? scratch.path + "/" + c.over : scratch.plugin();
    std::vector<std::string> arguments = {"--plugin", fileName, "register"};
    if (c.allowed) {
      arguments.insert(arguments.begin(), "--allow-unsafe-plugin");
    }
    const ProgramRun run_ = runProgram(FELDINFO_PATH, arguments);
    if (c.error) {
      EXPECT_EQ(run_.status, 2) << c.name;
      EXPECT_EQ(run_.error.rfind("feldinfo: cannot load the plug-in: " + fileName + ": ", 0), 0u) << run_.error;
      // The refusal in one line, the option in a hint of its own after it.
      const std::string refusal = run_.error.substr(0, run_.error.find('\n') + 1);
      EXPECT_NE(refusal.find(c.error), std::string::npos) << c.name << ": " << run_.error;
      EXPECT_EQ(refusal.find("--allow-unsafe-plugin"), std::string::npos) << run_.error;
      EXPECT_EQ(run_.error.substr(refusal.size()),
                "feldinfo: hint: to trust whoever could change it, load it anyway with --allow-unsafe-plugin\n")
          << c.name;
      EXPECT_EQ(run_.output, "") << c.name;
    } else {
      EXPECT_EQ(run_.status, 0) << c.name << ": " << run_.error;
      EXPECT_EQ(run_.error, "") << c.name;
    }
  }
}

// A file or folder of another user: only root can make one.
TEST(FeldinfoInputs, APluginOrFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a file to another user; CI runs as root";
  }
  constexpr uid_t nobody = 65534;
  for (const bool foreignScratch : {false, true}) {
    const PluginFolder scratch;
    const std::string foreign = foreignScratch ? scratch.scratch() : scratch.plugin();
    ASSERT_EQ(chown(foreign.c_str(), nobody, static_cast<gid_t>(-1)), 0);
    const ProgramRun run_ = runProgram(FELDINFO_PATH, {"--plugin", scratch.plugin(), "register"});
    EXPECT_EQ(run_.status, 2) << foreign;
    EXPECT_NE(run_.error.find(foreign + " is owned by user 65534, not by root or this user (0)"), std::string::npos)
        << run_.error;
    const ProgramRun allowed =
        runProgram(FELDINFO_PATH, {"--allow-unsafe-plugin", "--plugin", scratch.plugin(), "register"});
    EXPECT_EQ(allowed.status, 0) << allowed.error;
  }
}

// A link on the way that another user could re-point: the link theirs, or
// the folder holding it, even where the folder is sticky (they may replace
// what is theirs), as docs/security.md promises for every folder on the path.
TEST(FeldinfoInputs, ALinkOnThePathThatAnotherUserControlsIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a link to another user; CI runs as root";
  }
  constexpr uid_t nobody = 65534;
  const struct {
    const char* name;
    mode_t mode_;         // of the folder that holds the link
    bool foreignScratch;  // that folder another user's
    bool foreignLink;     // the link another user's
    const char* error;    // the start of the reason; none: loaded
  } cases[] = {
      {"both another user's", 0755, true, true, "the folder @/fremd is owned by user 65534"},
      {"the link another user's, in a sticky folder", 01777, false, true,
       "the link @/fremd/link is owned by user 65534"},
      {"root's link in a sticky folder", 01777, false, false, nullptr},
  };
  for (const auto& c : cases) {
    const PluginFolder scratch;
    const std::string foreign = scratch.path + "/fremd";
    ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(chmod(foreign.c_str(), c.mode_), 0);
    ASSERT_EQ(symlink(scratch.scratch().c_str(), (foreign + "/link").c_str()), 0);
    if (c.foreignScratch) {
      ASSERT_EQ(chown(foreign.c_str(), nobody, static_cast<gid_t>(-1)), 0);
    }
    if (c.foreignLink) {
      ASSERT_EQ(lchown((foreign + "/link").c_str(), nobody, static_cast<gid_t>(-1)), 0);
    }
    const std::string fileName = foreign + "/link/feldstamm.so";
    const ProgramRun run_ = runProgram(FELDINFO_PATH, {"--plugin", fileName, "register"});
    if (c.error) {
      std::string expected_ = c.error;
      expected_.replace(expected_.find('@'), 1, scratch.path);
      EXPECT_EQ(run_.status, 2) << c.name;
      EXPECT_EQ(run_.error.rfind("feldinfo: cannot load the plug-in: " + fileName + ": " + expected_, 0), 0u)
          << c.name << ": " << run_.error;
      EXPECT_EQ(run_.output, "") << c.name;
    } else {
      EXPECT_EQ(run_.status, 0) << c.name << ": " << run_.error;
    }
  }
}

// The default plug-in is checked like any other: an installed tree whose
// plug-in folder anyone may write to.
TEST(FeldinfoInputs, TheDefaultPluginInAFolderOthersCanWriteIsRefused) {
  const PluginFolder tree;
  const std::string bin = tree.scratch();
  const std::string libraries = std::filesystem::path(FELDINFO_KOVAUTIL_PATH).parent_path().string();
  for (const char* name : {"libkovautil.so", "libkovabasis.so", "libkovaplugin.so"}) {
    std::filesystem::copy_file(libraries + "/" + name, bin + "/" + name);
  }
  std::filesystem::copy_file(FELDINFO_PATH, bin + "/feldinfo");
  ASSERT_EQ(chmod((bin + "/feldinfo").c_str(), 0755), 0);
  const ProgramRun safe = runProgram(bin + "/feldinfo", {"register"});
  EXPECT_EQ(safe.status, 0) << safe.error;
  ASSERT_EQ(chmod(bin.c_str(), 0777), 0);
  const ProgramRun run_ = runProgram(bin + "/feldinfo", {"register"});
  EXPECT_EQ(run_.status, 2);
  EXPECT_EQ(run_.error.rfind("feldinfo: cannot load the plug-in: " + bin + "/feldstamm.so: the folder " + bin +
                                 " is writable by its group and others (mode 0777)",
                             0),
            0u)
      << run_.error;
}

// The file checked is the file loaded: a path with $ORIGIN is that path, not
// one the loader makes of it (the folder of feldinfo, which holds the real
// plug-in).
TEST(FeldinfoInputs, APathWithALoaderTokenIsTheFileOfThatName) {
  const feldstamm::test::ScratchFolder scratch("feldinfo_token");
  for (const std::string token : {"$ORIGIN", "${ORIGIN}", "$LIB", "$PLATFORM"}) {
    const std::string folder = scratch.path + "/" + token;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    const std::string fileName = folder + "/feldstamm.so";
    std::filesystem::copy_file(FELDINFO_FAKE_WITHOUT_ERWEITERUNG, fileName);
    ASSERT_EQ(chmod(fileName.c_str(), 0644), 0);
    const ProgramRun run_ = runProgram(FELDINFO_PATH, {"--plugin", fileName, "--version"});
    EXPECT_EQ(run_.status, 0) << token << ": " << run_.error;
    // the stand-in's versions, not the real plug-in's
    EXPECT_NE(run_.output.find("produktVersion  1, 2, 3, 4"), std::string::npos) << token << ": " << run_.output;
  }
}

// Without /proc the program cannot tell its own folder; it must not take the
// current one. Run in a mount namespace of its own with /proc unmounted, in
// the folder that holds a plug-in.
TEST(FeldinfoInputs, WithoutProcTheProgramRefusesInsteadOfLoadingFromTheCurrentFolder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes need /proc themselves; the release build runs this";
#else
  const std::string withoutProc = "umount -l /proc && test ! -e /proc/self && ";
  const ProgramRun sample =
      runProgram("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c", withoutProc + "true"});
  if (sample.status != 0) {
    GTEST_SKIP() << "cannot unmount /proc in a mount namespace of its own (needs root and unshare): " << sample.error;
  }
  const PluginFolder here;
  // The host's libraries by a link of a plain name: LD_LIBRARY_PATH splits
  // at ':', which the build's folder may hold.
  const std::string libraries = here.path + "/lib";
  std::filesystem::create_directory_symlink(std::filesystem::path(FELDINFO_KOVAUTIL_PATH).parent_path(), libraries);
  const ProgramRun run_ =
      runProgram("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                      withoutProc + "cd \"$1\" && LD_LIBRARY_PATH=\"$2\" exec \"$0\" register",
                                      FELDINFO_PATH, here.scratch(), libraries});
  EXPECT_EQ(run_.status, 2) << run_.output;
  EXPECT_EQ(run_.error,
            "feldinfo: cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)\n");
  EXPECT_EQ(run_.output, "");
#endif
}

}  // namespace
