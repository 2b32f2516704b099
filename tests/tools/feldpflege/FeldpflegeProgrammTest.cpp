// The built program, run as a user runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Programmlauf.h"

namespace {

using Lauf = feldstamm::test::Programmlauf;

// Reads the bytes unchanged because of the binary mode. A file that cannot be opened gives an
// empty text, which then fails the caller's check.
std::string lies(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream text;
  text << datei.rdbuf();
  return text.str();
}

// Starts the built executable as its own process, unlike tests that call the program's function
// directly.
Lauf starte(const std::vector<std::string>& argumente) {
  return feldstamm::test::starteProgramm(FELDPFLEGE_PATH, argumente);
}

// Counts line feeds, so a last line without one would not be counted.
std::size_t zeilen(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) {
    n += c == '\n' ? 1 : 0;
  }
  return n;
}

TEST(FeldpflegeLauf, ListDiffHistoryAndReport) {
  const Lauf liste = starte({"list", "58", "2002"});
  EXPECT_EQ(liste.status, 0) << liste.fehler;
  // One line more than the 94 fields that the report counts for USt1A in 2002.
  EXPECT_EQ(zeilen(liste.ausgabe), 95u);
  EXPECT_EQ(liste.fehler, "");

  const Lauf diff = starte({"--json", "diff", "58", "2009", "2010"});
  ASSERT_EQ(diff.status, 0) << diff.fehler;
  const auto json = nlohmann::ordered_json::parse(diff.ausgabe);
  ASSERT_EQ(json["added"].size(), 3u);
  EXPECT_EQ(json["added"][0]["field"], "21");

  const Lauf historie = starte({"--csv", "history", "21"});
  EXPECT_EQ(historie.status, 0) << historie.fehler;
  EXPECT_NE(historie.ausgabe.find("\n2010,*,USt1A,58001,21,21,N,13,no,1,1,1\n"), std::string::npos) << historie.ausgabe;

  // The report goes to the test's temporary folder and is removed after it has been read.
  const std::string pfad = ::testing::TempDir() + "feldpflege_lauf.html";
  const Lauf bericht = starte({"report", "--html", pfad});
  EXPECT_EQ(bericht.status, 0) << bericht.fehler;
  EXPECT_NE(bericht.ausgabe.find("2010  60     102    162"), std::string::npos) << bericht.ausgabe;
  EXPECT_EQ(lies(pfad).rfind("<!DOCTYPE html>", 0), 0u);
  std::remove(pfad.c_str());
}

// Errors look the same with and without `--json`: one line of plain text on standard error and
// nothing on standard output.
TEST(FeldpflegeLauf, UnsupportedYearAndSubCaseType) {
  for (const auto& argumente :
       {std::vector<std::string>{"list", "58", "2011"}, std::vector<std::string>{"--json", "list", "56", "2010"}}) {
    const Lauf lauf = starte(argumente);
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.ausgabe, "");
    EXPECT_EQ(zeilen(lauf.fehler), 1u) << lauf.fehler;
    EXPECT_EQ(lauf.fehler.rfind("feldpflege: ", 0), 0u) << lauf.fehler;
  }
}

}  // namespace
