#include "tools/cli/FileOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
  const std::string pfad = ordner.pfad + "/neu.html";
  replaceFile(pfad, "eins");
  EXPECT_EQ(lies(pfad), "eins");
  replaceFile(pfad, std::string(100000, 'z'));
  EXPECT_EQ(lies(pfad), std::string(100000, 'z'));
  replaceFile(pfad, "");
  EXPECT_EQ(lies(pfad), "");
  EXPECT_EQ(eintraege(ordner.pfad), 1u);
}

TEST(FileOutput, ALinkIsReplacedNotFollowed) {
  const ScratchFolder ordner("dateiausgabe");
  const std::string opfer = ordner.datei("opfer", "bleibt");
  const std::string link = ordner.pfad + "/link.html";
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
  const std::string subdirectory = ordner.pfad + "/ordner";
  std::filesystem::create_directory(subdirectory);
  ordner.datei("ordner/alt", "alt");
  const struct {
    std::string pfad;
    std::string meldung;
  } cases[] = {
      {ordner.pfad + "/fehlt/x.html", "cannot write '" + ordner.pfad + "/fehlt/x.html': No such file or directory"},
      {subdirectory, "cannot write '" + subdirectory + "': Is a directory"},
      {subdirectory + "/", "cannot write '" + subdirectory + "/': Is a directory"},
      {ordner.pfad + "/ordner/alt/x", "cannot write '" + ordner.pfad + "/ordner/alt/x': Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { replaceFile(c.pfad, "neu"); }, c.meldung)) << c.pfad;
  }
  EXPECT_EQ(lies(subdirectory + "/alt"), "alt");
  EXPECT_EQ(eintraege(subdirectory), 1u);
  EXPECT_EQ(eintraege(ordner.pfad), 1u);
}

}  // namespace
