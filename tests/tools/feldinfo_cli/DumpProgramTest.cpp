// feldinfo dump and diff, the built program against the built plug-in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace {

using feldstamm::test::OutputTarget;
using feldstamm::test::runProgram;
using nlohmann::json;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> zeilen;
  std::istringstream ein(text);
  for (std::string zeile; std::getline(ein, zeile);) {
    zeilen.push_back(zeile);
  }
  return zeilen;
}

class DumpProgram : public ::testing::Test {
 protected:
  // One dump of the built plug-in for all cases: it asks some 60,000 queries.
  static void SetUpTestSuite() {
    const auto lauf = runProgram(FELDINFO_PATH, {"dump"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    dump = new std::string(lauf.ausgabe);
  }
  static void TearDownTestSuite() {
    delete dump;
    dump = nullptr;
  }
  static std::string* dump;
};

std::string* DumpProgram::dump = nullptr;

TEST_F(DumpProgram, SortedLinesOfTheBuiltPluginsAnswers) {
  ASSERT_NE(dump, nullptr);
  const auto zeilen = linesOf(*dump);
  EXPECT_TRUE(std::is_sorted(zeilen.begin(), zeilen.end()));
  EXPECT_EQ(std::adjacent_find(zeilen.begin(), zeilen.end()), zeilen.end());
  std::map<json, json> antworten;
  for (const std::string& zeile : zeilen) {
    const json objekt = json::parse(zeile);
    EXPECT_EQ(objekt.size(), 2u) << zeile;
    antworten[objekt.at("query")] = objekt.at("answer");
  }
  const auto antwort = [&](const json& query) {
    const auto gefunden = antworten.find(query);
    EXPECT_NE(gefunden, antworten.end()) << "no query " << query.dump();
    return gefunden == antworten.end() ? json() : gefunden->second;
  };
  EXPECT_EQ(antwort({{"op", "register"}}).at("fileVersion"), "2010, 1, 28, 0");
  EXPECT_EQ(antwort({{"op", "getKennzahlMetaInformation"},
                     {"unterfallart", 58},
                     {"jahr", 2010},
                     {"field", "09"},
                     {"lfdNr", 0},
                     {"zeile", 0}})
                .at("meta")
                .at("kennzahl"),
            "09");
  // The year after the data's is asked too, and not supported.
  const int yearAfter = feldstamm::daten::letztesJahr + 1;
  EXPECT_EQ(antwort({{"op", "getFeldFormat"}, {"unterfallart", 58}, {"jahr", yearAfter}, {"field", "09"}}),
            json({{"exception",
                   {{"type", "std::logic_error"},
                    {"what", "Jahr: " + std::to_string(yearAfter) + " wird nicht unterst\xC3\xBCtzt!"}}}}));
  EXPECT_EQ(antwort({{"op", "getFormularFuerFeld"}, {"unterfallart", "USt1A"}, {"jahr", 2010}, {"field", "09"}}),
            json::parse(R"({"returned":false})"));
  EXPECT_EQ(antwort({{"op", "hatFormularFuerFeld"}, {"unterfallart", 57}, {"jahr", 2010}, {"field", "9"}}),
            json::parse(R"({"returned":false})"));
}

// The field ids of a dump given with --fields are already asked; one more id
// from a list adds its queries and nothing else.
TEST_F(DumpProgram, MoreFieldsFromADumpAndFromAList) {
  ASSERT_NE(dump, nullptr);
  const feldstamm::test::ScratchFolder ordner("abzug_programm");
  const std::string kurz = linesOf(*dump).at(1) + "\n";  // a line with a field
  const auto mehr = runProgram(
      FELDINFO_PATH, {"dump", "--fields", ordner.datei("kurz.jsonl", kurz), "--fields", ordner.datei("ids", "NEU\n")});
  ASSERT_EQ(mehr.status, 0) << mehr.fehler;
  const auto alt = linesOf(*dump);
  const auto neu = linesOf(mehr.ausgabe);
  EXPECT_TRUE(std::includes(neu.begin(), neu.end(), alt.begin(), alt.end()));
  std::vector<std::string> dazu;
  std::set_difference(neu.begin(), neu.end(), alt.begin(), alt.end(), std::back_inserter(dazu));
  // 4 sub-case types, the years of the data and one on each side (11 for
  // 2002 to 2010): 3 queries and 9 Kennzahl lookups each.
  EXPECT_EQ(dazu.size(), 4u * (feldstamm::daten::anzahlJahre + 2) * (3u + 9u));
  for (const std::string& zeile : dazu) {
    EXPECT_EQ(json::parse(zeile).at("query").at("field"), "NEU") << zeile;
  }
}

TEST(DumpProgramError, TroubleGivesStatus2AndOneLine) {
  const feldstamm::test::ScratchFolder ordner("abzug_programm_fehler");
  const std::string leer = ordner.datei("leer.jsonl", "");
  const struct {
    std::vector<std::string> argumente;
    std::string meldung;
  } faelle[] = {
      {{"diff", leer, ordner.pfad + "/fehlt"},
       "feldinfo: cannot read NEW '" + ordner.pfad + "/fehlt': No such file or directory\n"},
      {{"diff", ordner.datei("kaputt", "{\n"), leer},
       "feldinfo: OLD '" + ordner.pfad +
           "/kaputt' line 1 is not a line of a dump ({\"query\":{\"op\":...},"
           "\"answer\":...})\n"},
      {{"dump", "--fields", ordner.pfad + "/fehlt"},
       "feldinfo: cannot read --fields '" + ordner.pfad + "/fehlt': No such file or directory\n"},
  };
  for (const auto& fall : faelle) {
    const auto lauf = runProgram(FELDINFO_PATH, fall.argumente);
    EXPECT_EQ(lauf.status, 2) << fall.meldung;
    EXPECT_EQ(lauf.fehler, fall.meldung);
    EXPECT_EQ(lauf.ausgabe, "");
  }
  const auto voll = runProgram(FELDINFO_PATH, {"dump"}, "", OutputTarget::voll);
  EXPECT_EQ(voll.status, 2);
  EXPECT_EQ(voll.fehler, "feldinfo: cannot write to standard output\n");
}

}  // namespace
