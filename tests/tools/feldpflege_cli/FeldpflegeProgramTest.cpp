// The built program, run as a user runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace {

using ProgramRun = feldstamm::test::ProgramRun;

// Binary mode hands back the bytes as they are stored. A file that cannot be opened gives an empty
// string instead of an error, so the caller's comparison has to catch it.
std::string read(const std::string& filePath) {
  std::ifstream fileName(filePath, std::ios::binary);
  std::ostringstream text;
  text << fileName.rdbuf();
  return text.str();
}

// The arguments are those after the program's own name: {"list", "58", "2002"} is a command and
// its two operands.
ProgramRun start(const std::vector<std::string>& arguments) {
  return feldstamm::test::runProgram(FELDPFLEGE_PATH, arguments);
}

// Counts newline characters, not stretches of text: "a\n" gives 1, while "a" without its newline
// gives 0. A message that should be one line must therefore also end it.
std::size_t lines(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) {
    n += c == '\n' ? 1 : 0;
  }
  return n;
}

TEST(FeldpflegeProgramRun, ListDiffHistoryAndReport) {
  const ProgramRun fieldList = start({"list", "58", "2002"});
  EXPECT_EQ(fieldList.status, 0) << fieldList.error;
  // One heading line and the 94 fields of USt1A, the number the report gives for 2002.
  EXPECT_EQ(lines(fieldList.output), 95u);
  EXPECT_EQ(fieldList.error, "");

  const ProgramRun diff = start({"--json", "diff", "58", "2009", "2010"});
  // Stops here on a failed run, because parse throws on text that is not JSON. The size is
  // asserted next for a similar reason: reading element 0 of a const array that is empty is
  // undefined.
  ASSERT_EQ(diff.status, 0) << diff.error;
  const auto json = nlohmann::ordered_json::parse(diff.output);
  ASSERT_EQ(json["added"].size(), 3u);
  EXPECT_EQ(json["added"][0]["field"], "21");

  const ProgramRun history = start({"--csv", "history", "21"});
  EXPECT_EQ(history.status, 0) << history.error;
  // The newlines at both ends pin a complete row, so a longer row that merely contains this text
  // does not match.
  EXPECT_NE(history.output.find("\n2010,*,USt1A,58001,21,21,N,13,no,1,1,1\n"), std::string::npos) << history.output;

  const std::string filePath = ::testing::TempDir() + "feldpflege_lauf.html";
  const ProgramRun report = start({"report", "--html", filePath});
  EXPECT_EQ(report.status, 0) << report.error;
  EXPECT_NE(report.output.find("2010  60     102    162"), std::string::npos) << report.output;
  // Searching backwards from position 0 can match at position 0 alone, which makes this a test for
  // how the page begins.
  EXPECT_EQ(read(filePath).rfind("<!DOCTYPE html>", 0), 0u);
  std::remove(filePath.c_str());
}

TEST(FeldpflegeProgramRun, UnsupportedYearAndSubCaseType) {
  // The year is computed from the data's last year, so it stays outside the range when a year is
  // added. The second case asks for JSON and still expects a plain text line on standard error,
  // with nothing on standard output.
  for (const auto& arguments :
       {std::vector<std::string>{"list", "58", std::to_string(feldstamm::daten::letztesJahr + 1)},
        std::vector<std::string>{"--json", "list", "56", "2010"}}) {
    const ProgramRun outcome = start(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(lines(outcome.error), 1u) << outcome.error;
    EXPECT_EQ(outcome.error.rfind("feldpflege: ", 0), 0u) << outcome.error;
  }
}

}  // namespace

namespace {

using feldstamm::test::OutputTarget;

// An answer that does not reach standard output is no answer: every command,
// with standard output full or closed, ends with one line and status 2.
TEST(FeldpflegeProgramRun, OutputThatCannotBeWrittenIsAnError) {
  const feldstamm::test::ScratchFolder scratch("feldpflege_ausgabe");
  const std::string report = scratch.path + "/bericht.html";
  // Pairs a state of standard output with the complete message it must cause. The comparison below
  // is for equality, so the newline at the end belongs to the message.
  const struct {
    OutputTarget destination;
    const char* expectedMessage;
  } targets[] = {
      {OutputTarget::failing, "feldpflege: cannot write to standard output\n"},
      {OutputTarget::closed, "feldpflege: standard output is closed\n"},
  };
  // Covers table, JSON and CSV output as well as help and version. The report writes its page to a
  // file, but its counts still go to standard output, so it has to fail too.
  const std::vector<std::vector<std::string>> commands = {
      {"list", "58", "2010"},
      {"--json", "diff", "58", "2009", "2010"},
      {"--csv", "history", "21"},
      {"report", "--html", report},
      {"--help"},
      {"--version"},
  };
  for (const auto& destination : targets) {
    for (const auto& arguments : commands) {
      const ProgramRun outcome = feldstamm::test::runProgram(FELDPFLEGE_PATH, arguments, "", destination.destination);
      EXPECT_EQ(outcome.status, 2) << arguments.front() << " " << destination.expectedMessage;
      EXPECT_EQ(outcome.error, destination.expectedMessage) << arguments.front();
    }
  }
}

// Runs feldpflege through the shell, for limits and a umask of its own.
ProgramRun startWithShell(const std::string& previous, const std::string& report) {
  // After -c and its script, sh takes the next argument as $0 and the one after as $1, so paths
  // with spaces arrive whole. The exec puts the program in the shell's place, which makes the
  // status and signal seen here the program's own. The first parameter is pasted in as shell text
  // and must be a valid command.
  return feldstamm::test::runProgram("/bin/sh",
                                     {"-c", previous + "; exec \"$0\" report --html \"$1\"", FELDPFLEGE_PATH, report});
}

// The report replaces what is at its name whole or not at all: a link there
// is replaced, not followed; a write that fails leaves the old file as it
// was and no temporary file behind; the mode does not follow the umask.
TEST(FeldpflegeProgramRun, TheReportIsWrittenWholeOrNotAtAll) {
  const feldstamm::test::ScratchFolder scratch("feldpflege_bericht");
  const std::string victim = scratch.file("opfer.txt", "unberuehrt");
  const std::string link = scratch.path + "/link.html";
  std::filesystem::create_symlink(victim, link);
  const ProgramRun throughLink = start({"report", "--html", link});
  ASSERT_EQ(throughLink.status, 0) << throughLink.error;
  EXPECT_EQ(read(victim), "unberuehrt");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_NE(read(link).find("<html"), std::string::npos);

  // Uniform content of known length, so that a shortened, emptied or partly overwritten file shows
  // in the comparison after the failed run.
  const std::string older(300000, 'x');
  const std::string report = scratch.file("bericht.html", older);
  // POSIX counts this limit in blocks of 512 bytes, so 64 blocks are 32768 bytes. The page must
  // stay larger than that for the write to fail.
  const ProgramRun begrenzt = startWithShell("ulimit -f 64", report);
  EXPECT_EQ(begrenzt.status, 2) << begrenzt.error;
  // Writing past the file size limit raises SIGXFSZ, which kills a process by default. No signal
  // here means the program survived it and could report the failed write itself.
  EXPECT_EQ(begrenzt.signal, 0);
  EXPECT_EQ(begrenzt.error.rfind("feldpflege: cannot write '" + report + "': ", 0), 0u) << begrenzt.error;
  EXPECT_EQ(lines(begrenzt.error), 1u) << begrenzt.error;
  EXPECT_EQ(read(report), older);

  const ProgramRun eng = startWithShell("umask 077", report);
  ASSERT_EQ(eng.status, 0) << eng.error;
  // A file created with mode 0666 under umask 077 would end as 0600. The expected mode is 0644, so
  // it cannot come from the umask.
  EXPECT_EQ(std::filesystem::status(report).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);

  // Looks at the folder after all three runs, the failed one included: a temporary file left
  // behind would be a fourth name. The names are sorted because a directory is read in no
  // specified order.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bericht.html", "link.html", "opfer.txt"}));
}

// "-" is standard output; a device node is written into, never replaced by
// the report (as root, a node of the test's own: /dev/null replaced would
// break the machine).
TEST(FeldpflegeProgramRun, TheReportToStandardOutputOrADeviceReplacesNoNode) {
  const feldstamm::test::ScratchFolder scratch("feldpflege_knoten");
  const ProgramRun strich = start({"report", "--changes-only", "--html", "-"});
  EXPECT_EQ(strich.status, 0) << strich.error;
  EXPECT_EQ(strich.output.rfind("<!DOCTYPE html>", 0), 0u) << strich.output.substr(0, 200);
  EXPECT_EQ(strich.error, "");
  EXPECT_FALSE(std::filesystem::exists("-"));

  // Creating a device node needs root. The skip stands after the checks for "-", so those run for
  // any user.
  if (geteuid() != 0) {
    GTEST_SKIP() << "a device node of the test's own needs root; CI runs as root";
  }
  const std::string null = scratch.path + "/null";
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  const std::string link = scratch.path + "/stdout";
  std::filesystem::create_symlink(null, link);
  // The node is given once directly and once through a link. Unlike the link to an ordinary file
  // in the test above, this link must still be there afterwards, since the page goes into the
  // device behind it.
  for (const std::string& filePath : {null, link}) {
    const ProgramRun outcome = start({"report", "--html", filePath});
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_NE(outcome.output.find("2010  60     102    162"), std::string::npos) << outcome.output;
  }
  EXPECT_TRUE(std::filesystem::is_character_file(null));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

}  // namespace
