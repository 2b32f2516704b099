#include "tools/cli/FileOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/ExpectThrow.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cli/UsageError.h"

namespace {

using feldstamm::cli::replaceFile;
using feldstamm::cli::UsageError;
using feldstamm::test::ScratchFolder;
using feldstamm::test::throwsWithMessage;

std::string reads(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream text;
  text << datei.rdbuf();
  return text.str();
}

std::size_t entries_(const std::string& scratch) {
  std::size_t count_ = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch)) {
    ++count_;
  }
  return count_;
}

TEST(FileOutput, WritesANewFileAndReplacesAnOldOne) {
  const ScratchFolder scratch("dateiausgabe");
  const std::string pfad = scratch.path + "/neu.html";
  replaceFile(pfad, "eins");
  EXPECT_EQ(reads(pfad), "eins");
  replaceFile(pfad, std::string(100000, 'z'));
  EXPECT_EQ(reads(pfad), std::string(100000, 'z'));
  replaceFile(pfad, "");
  EXPECT_EQ(reads(pfad), "");
  EXPECT_EQ(entries_(scratch.path), 1u);
}

TEST(FileOutput, ALinkIsReplacedNotFollowed) {
  const ScratchFolder scratch("dateiausgabe");
  const std::string victim = scratch.file("opfer", "bleibt");
  const std::string link = scratch.path + "/link.html";
  std::filesystem::create_symlink(victim, link);
  replaceFile(link, "neu");
  EXPECT_EQ(reads(victim), "bleibt");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(reads(link), "neu");
}

// Each failure names the file and the system's reason, and leaves what was
// there and no temporary file.
TEST(FileOutput, AFailureSaysWhyAndLeavesEverythingAsItWas) {
  const ScratchFolder scratch("dateiausgabe");
  const std::string subdirectory = scratch.path + "/ordner";
  std::filesystem::create_directory(subdirectory);
  scratch.file("ordner/alt", "alt");
  const struct {
    std::string path;
    std::string message_;
  } cases[] = {
      {scratch.path + "/fehlt/x.html", "cannot write '" + scratch.path + "/fehlt/x.html': No such file or directory"},
      {subdirectory, "cannot write '" + subdirectory + "': Is a directory"},
      {subdirectory + "/", "cannot write '" + subdirectory + "/': Is a directory"},
      {scratch.path + "/ordner/alt/x", "cannot write '" + scratch.path + "/ordner/alt/x': Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(c.path, "neu"); }, c.message_)) << c.path;
  }
  EXPECT_EQ(reads(subdirectory + "/alt"), "alt");
  EXPECT_EQ(entries_(subdirectory), 1u);
  EXPECT_EQ(entries_(scratch.path), 1u);
}

// What a name holds that is not a regular file stays what it was: a FIFO or
// a character device, or a link to one, is written into as ">" would; a
// socket or a block device is refused. Each node is the test's own, made in
// its folder (devices only as root), never one of the system's.
TEST(FileOutput, ANodeThatIsNoFileIsWrittenIntoOrRefusedNeverReplaced) {
  const ScratchFolder scratch("dateiausgabe_knoten");
  const bool root = geteuid() == 0;
  const std::string fifo = scratch.path + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there already, so that opening the FIFO to write does
  // not wait; the report fits in its buffer.
  const int reader_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader_, 0);
  const std::string null = scratch.path + "/null";
  const std::string block = scratch.path + "/block";
  if (root) {
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
    // never opened: refused by its kind
    ASSERT_EQ(mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 250)), 0) << std::strerror(errno);
  }
  const std::string socketPath = scratch.path + "/socket";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socketPath;
  for (const auto& [name, target_] : {std::pair{"fifo-link", fifo}, std::pair{"null-link", null}}) {
    std::filesystem::create_symlink(target_, scratch.path + "/" + name);
  }

  const struct {
    std::string name;
    bool onlyRoot;
    const char* error;  // the end of the message; nullptr: written into
  } cases[] = {
      {"fifo", false, nullptr},
      {"fifo-link", false, nullptr},
      {"null", true, nullptr},
      {"null-link", true, nullptr},
      {"block", true,
       "': it is a block device, which a report neither replaces nor writes into (name a file, or - for "
       "standard output)"},
      {"socket", false,
       "': it is a socket, which a report neither replaces nor writes into (name a file, or - for "
       "standard output)"},
  };
  for (const auto& c : cases) {
    if (c.onlyRoot && !root) {
      std::cout << "skipped " << c.name << ": a device node of the test's own needs root\n";
      continue;
    }
    const std::string pfad = scratch.path + "/" + c.name;
    struct stat previous {};
    ASSERT_EQ(lstat(pfad.c_str(), &previous), 0) << pfad;
    if (c.error) {
      EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(pfad, "neu"); }, "cannot write '" + pfad + c.error))
          << c.name;
    } else {
      replaceFile(pfad, "neu");
    }
    struct stat after_ {};
    ASSERT_EQ(lstat(pfad.c_str(), &after_), 0) << pfad;
    EXPECT_EQ(after_.st_mode, previous.st_mode) << c.name;
    EXPECT_EQ(after_.st_ino, previous.st_ino) << c.name;
    EXPECT_EQ(after_.st_rdev, previous.st_rdev) << c.name;
  }
  // The FIFO's reader got the report twice, once through the link.
  char read_[16] = {};
  EXPECT_EQ(read(reader_, read_, sizeof read_), 6);
  EXPECT_EQ(std::string(read_), "neuneu");
  close(reader_);
  close(sock);
  // Nothing left beside them: the nodes and links, no temporary file.
  EXPECT_EQ(entries_(scratch.path), root ? 6u : 4u);
}

}  // namespace

namespace {

// Another user's link or node at the name is not written through, as the
// plug-in's trust refuses another user's file: the link could be pointed at
// any device, the FIFO's other end held by whoever owns it. Another user's
// link to a file is replaced, not followed, as any link.
TEST(FileOutput, AnotherUsersLinkOrNodeIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "another user's nodes are made with chown, which needs root";
  }
  const ScratchFolder scratch("dateiausgabe_fremd");
  const uid_t other = 65534;
  const std::string ownFifo = scratch.path + "/eigen-fifo";
  const std::string otherFifo = scratch.path + "/fremd-fifo";
  const std::string otherNull = scratch.path + "/fremd-null";
  ASSERT_EQ(mkfifo(ownFifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(otherFifo.c_str(), 0600), 0);
  ASSERT_EQ(mknod(otherNull.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
  ASSERT_EQ(chown(otherFifo.c_str(), other, other), 0);
  ASSERT_EQ(chown(otherNull.c_str(), other, other), 0);
  const std::string victim = scratch.file("opfer", "bleibt");
  ASSERT_EQ(chown(victim.c_str(), other, other), 0);
  // Readers that are there already: a write through would not wait, and shows.
  const int ownReader = open(ownFifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int otherReader = open(otherFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(ownReader, 0);
  ASSERT_GE(otherReader, 0);
  const auto link = [&](const std::string& name, const std::string& target_, uid_t owner) {
    std::string pfad = scratch.path + "/" + name;
    std::filesystem::create_symlink(target_, pfad);
    EXPECT_EQ(lchown(pfad.c_str(), owner, owner), 0);
    return pfad;
  };
  const std::string notRoot =
      ", not by root or this user (0), and a report writes through only what they own "
      "(remove it, or name another file)";
  const struct {
    std::string pfad;
    std::string error;  // after "cannot write 'PFAD': "
  } cases[] = {
      {otherFifo, "it is a FIFO, which is owned by user 65534" + notRoot},
      {otherNull, "it is a character device, which is owned by user 65534" + notRoot},
      {link("fremder-link", ownFifo, other), "it is a link to a FIFO, and the link is owned by user 65534" + notRoot},
      {link("fremder-link-geraet", "/dev/null", other),
       "it is a link to a character device, and the link is owned by user 65534" + notRoot},
      {link("eigener-link", otherFifo, 0), "it links to a FIFO, which is owned by user 65534" + notRoot},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(c.pfad, "neu"); },
                                              "cannot write '" + c.pfad + "': " + c.error));
  }
  char read_[16] = {};
  EXPECT_EQ(read(ownReader, read_, sizeof read_), 0);  // no writer came
  EXPECT_EQ(read(otherReader, read_, sizeof read_), 0);
  // The user's own link to the user's own FIFO is written through.
  const std::string own = link("eigener-link-eigen", ownFifo, 0);
  replaceFile(own, "neu");
  EXPECT_EQ(read(ownReader, read_, sizeof read_), 3);
  close(ownReader);
  close(otherReader);
  // Another user's link to a file is replaced; the file stays.
  const std::string toFile = link("fremder-link-datei", victim, other);
  replaceFile(toFile, "neu");
  EXPECT_EQ(reads(toFile), "neu");
  EXPECT_EQ(reads(victim), "bleibt");
}

}  // namespace

namespace {

// The signal the hook raises in the child, mid-write.
int raisedSignal = 0;

void raiseMidWrite() { std::raise(raisedSignal); }

// A report interrupted by SIGINT, SIGTERM or SIGHUP while its temporary file
// exists leaves the old report, whole, and no temporary; the program ends by
// that signal. A signal ignored before stays ignored: the write completes.
// Each case runs in a child that does only the write, the hook raising the
// signal once the temporary is made.
TEST(FileOutput, ASignalMidWriteRemovesTheTemporaryAndEndsByThatSignal) {
  const struct {
    int signal;
    bool ignoredBefore;
  } cases[] = {
      {SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGTERM, true}, {SIGHUP, true},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(strsignal(c.signal)) + (c.ignoredBefore ? ", ignored before" : "");
    const ScratchFolder scratch("dateiausgabe_signal");
    const std::string pfad = scratch.file("bericht.html", "alter Bericht");
    const std::string neu = "neuer Bericht";
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      if (c.ignoredBefore) {
        std::signal(c.signal, SIG_IGN);
      }
      raisedSignal = c.signal;
      feldstamm::cli::testing::afterTemporaryMade = raiseMidWrite;
      try {
        replaceFile(pfad, neu);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child) << std::strerror(errno);
    if (c.ignoredBefore) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
      EXPECT_EQ(reads(pfad), neu) << what;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status)) << what << ": status " << status;
      EXPECT_EQ(WTERMSIG(status), c.signal) << what;
      EXPECT_EQ(reads(pfad), "alter Bericht") << what;
    }
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) {
      EXPECT_EQ(entry.path().filename().string(), "bericht.html") << what;
    }
    EXPECT_EQ(entries_(scratch.path), 1u) << what;
  }
}

}  // namespace
