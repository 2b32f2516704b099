// feldinfo dump and diff, the built program against the built plug-in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "data/Jahre.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tools/feldinfo_cli/DumpReader.h"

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

// The readers' limits hold every line of a dump, and the nesting limit is
// the nesting of a dump: no deeper than its deepest line.
TEST_F(DumpProgram, TheReadersLimitsFitTheDump) {
  using feldstamm::feldinfo_cli::deepestDumpNesting;
  using feldstamm::feldinfo_cli::longestDumpLine;
  using feldstamm::feldinfo_cli::Shape;
  using feldstamm::feldinfo_cli::shapeOf;
  using feldstamm::feldinfo_cli::widestDumpObject;
  ASSERT_NE(dump, nullptr);
  bool deepest = false;
  for (const std::string& zeile : linesOf(*dump)) {
    EXPECT_LE(zeile.size(), longestDumpLine);
    EXPECT_EQ(shapeOf(zeile, deepestDumpNesting, widestDumpObject), Shape::fits) << zeile;
    deepest = deepest || shapeOf(zeile, deepestDumpNesting - 1, widestDumpObject) == Shape::tooDeep;
  }
  EXPECT_TRUE(deepest) << "no line is nested " << deepestDumpNesting << " deep";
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
  // Files that would make the readers hold too much, or the JSON library
  // recurse too deep: each line is bounded before it is parsed.
  const std::string lang = "feldinfo: @ line 1 is longer than " +
                           std::to_string(feldstamm::feldinfo_cli::longestDumpLine) +
                           " bytes (no line of a dump is longer)\n";
  const std::string tief =
      "feldinfo: @ line 1 is nested deeper than 7 levels of arrays and objects (no line of a dump is)\n";
  std::vector<std::pair<std::string, std::string>> dateien = {
      {ordner.datei("nullen", std::string(feldstamm::feldinfo_cli::longestDumpLine + 10, '\0')), lang},
      {ordner.datei("tief", std::string(60'000, '[') + std::string(60'000, ']') + "\n"), tief},
  };
  // As root a device node of its own that reads as zeros without an end.
  const std::string null = ordner.pfad + "/zero";
  if (geteuid() == 0 && mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
    dateien.emplace_back(null, lang);
  }
  for (const auto& eintrag : dateien) {
    const std::string& datei = eintrag.first;
    const std::string& meldung = eintrag.second;
    const auto replace = [&](const std::string& rolle) {
      std::string text = meldung;
      return text.replace(text.find('@'), 1, rolle + " '" + datei + "'");
    };
    for (const auto& [argumente, erwartet] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"diff", datei, leer}, replace("OLD")}, {{"dump", "--fields", datei}, replace("--fields")}}) {
      // A file of ids whose first line is not a dump's is read as ids, and
      // its long line refused as one.
      if (argumente[0] == "dump" && meldung == tief) {
        continue;
      }
      const auto lauf = runProgram(FELDINFO_PATH, argumente);
      EXPECT_EQ(lauf.status, 2) << datei;
      EXPECT_EQ(lauf.fehler, erwartet);
      EXPECT_EQ(lauf.ausgabe, "");
    }
  }
  const std::string tiefAbzug =
      ordner.datei("tief.jsonl", "{\"query\":" + std::string(60'000, '[') + std::string(60'000, ']') + "}\n");
  const auto felder = runProgram(FELDINFO_PATH, {"dump", "--fields", tiefAbzug});
  EXPECT_EQ(felder.status, 2);
  EXPECT_EQ(felder.fehler,
            "feldinfo: --fields '" + tiefAbzug +
                "' line 1 is nested deeper than 7 levels of arrays and objects (no line of a dump is)\n");

  const auto voll = runProgram(FELDINFO_PATH, {"dump"}, "", OutputTarget::voll);
  EXPECT_EQ(voll.status, 2);
  EXPECT_EQ(voll.fehler, "feldinfo: cannot write to standard output\n");
}

}  // namespace
