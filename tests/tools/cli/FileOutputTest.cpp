#include "tools/cli/FileOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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

std::string lies(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream text;
  text << datei.rdbuf();
  return text.str();
}

std::size_t eintraege(const std::string& ordner) {
  std::size_t anzahl = 0;
  for ([[maybe_unused]] const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
    ++anzahl;
  }
  return anzahl;
}

TEST(FileOutput, WritesANewFileAndReplacesAnOldOne) {
  const ScratchFolder ordner("dateiausgabe");
  const std::string pfad = ordner.path + "/neu.html";
  replaceFile(pfad, "eins");
  EXPECT_EQ(lies(pfad), "eins");
  replaceFile(pfad, std::string(100000, 'z'));
  EXPECT_EQ(lies(pfad), std::string(100000, 'z'));
  replaceFile(pfad, "");
  EXPECT_EQ(lies(pfad), "");
  EXPECT_EQ(eintraege(ordner.path), 1u);
}

TEST(FileOutput, ALinkIsReplacedNotFollowed) {
  const ScratchFolder ordner("dateiausgabe");
  const std::string opfer = ordner.file("opfer", "bleibt");
  const std::string link = ordner.path + "/link.html";
  std::filesystem::create_symlink(opfer, link);
  replaceFile(link, "neu");
  EXPECT_EQ(lies(opfer), "bleibt");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(lies(link), "neu");
}

// Each failure names the file and the system's reason, and leaves what was
// there and no temporary file.
TEST(FileOutput, AFailureSaysWhyAndLeavesEverythingAsItWas) {
  const ScratchFolder ordner("dateiausgabe");
  const std::string subdirectory = ordner.path + "/ordner";
  std::filesystem::create_directory(subdirectory);
  ordner.file("ordner/alt", "alt");
  const struct {
    std::string pfad;
    std::string meldung;
  } cases[] = {
      {ordner.path + "/fehlt/x.html", "cannot write '" + ordner.path + "/fehlt/x.html': No such file or directory"},
      {subdirectory, "cannot write '" + subdirectory + "': Is a directory"},
      {subdirectory + "/", "cannot write '" + subdirectory + "/': Is a directory"},
      {ordner.path + "/ordner/alt/x", "cannot write '" + ordner.path + "/ordner/alt/x': Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(c.pfad, "neu"); }, c.meldung)) << c.pfad;
  }
  EXPECT_EQ(lies(subdirectory + "/alt"), "alt");
  EXPECT_EQ(eintraege(subdirectory), 1u);
  EXPECT_EQ(eintraege(ordner.path), 1u);
}

// What a name holds that is not a regular file stays what it was: a FIFO or
// a character device, or a link to one, is written into as ">" would; a
// socket or a block device is refused. Each node is the test's own, made in
// its folder (devices only as root), never one of the system's.
TEST(FileOutput, ANodeThatIsNoFileIsWrittenIntoOrRefusedNeverReplaced) {
  const ScratchFolder ordner("dateiausgabe_knoten");
  const bool root = geteuid() == 0;
  const std::string fifo = ordner.path + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there already, so that opening the FIFO to write does
  // not wait; the report fits in its buffer.
  const int leser = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leser, 0);
  const std::string null = ordner.path + "/null";
  const std::string block = ordner.path + "/block";
  if (root) {
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
    // never opened: refused by its kind
    ASSERT_EQ(mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 250)), 0) << std::strerror(errno);
  }
  const std::string socketPfad = ordner.path + "/socket";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strncpy(adresse.sun_path, socketPfad.c_str(), sizeof adresse.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0) << socketPfad;
  for (const auto& [name, ziel] : {std::pair{"fifo-link", fifo}, std::pair{"null-link", null}}) {
    std::filesystem::create_symlink(ziel, ordner.path + "/" + name);
  }

  const struct {
    std::string name;
    bool nurRoot;
    const char* fehler;  // the end of the message; nullptr: written into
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
    if (c.nurRoot && !root) {
      std::cout << "skipped " << c.name << ": a device node of the test's own needs root\n";
      continue;
    }
    const std::string pfad = ordner.path + "/" + c.name;
    struct stat vorher {};
    ASSERT_EQ(lstat(pfad.c_str(), &vorher), 0) << pfad;
    if (c.fehler) {
      EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(pfad, "neu"); }, "cannot write '" + pfad + c.fehler))
          << c.name;
    } else {
      replaceFile(pfad, "neu");
    }
    struct stat nachher {};
    ASSERT_EQ(lstat(pfad.c_str(), &nachher), 0) << pfad;
    EXPECT_EQ(nachher.st_mode, vorher.st_mode) << c.name;
    EXPECT_EQ(nachher.st_ino, vorher.st_ino) << c.name;
    EXPECT_EQ(nachher.st_rdev, vorher.st_rdev) << c.name;
  }
  // The FIFO's reader got the report twice, once through the link.
  char gelesen[16] = {};
  EXPECT_EQ(read(leser, gelesen, sizeof gelesen), 6);
  EXPECT_EQ(std::string(gelesen), "neuneu");
  close(leser);
  close(sock);
  // Nothing left beside them: the nodes and links, no temporary file.
  EXPECT_EQ(eintraege(ordner.path), root ? 6u : 4u);
}

}  // namespace
