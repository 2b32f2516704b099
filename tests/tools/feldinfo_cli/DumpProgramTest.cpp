// feldinfo dump and diff, the built program against the built plug-in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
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
#include "tools/dump/DumpReader.h"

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
  using feldstamm::dump::deepestDumpNesting;
  using feldstamm::dump::longestDumpLine;
  using feldstamm::dump::Shape;
  using feldstamm::dump::shapeOf;
  using feldstamm::dump::widestDumpObject;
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
  const std::string klein = ordner.datei("klein.jsonl", "{\"query\":{\"op\":\"register\"},\"answer\":{}}\n");
  const struct {
    std::vector<std::string> argumente;
    std::string meldung;
  } faelle[] = {
      {{"diff", klein, ordner.pfad + "/fehlt"},
       "feldinfo: cannot read NEW '" + ordner.pfad + "/fehlt': No such file or directory\n"},
      // no dump, as OLD or NEW, also for the summary
      {{"diff", "--summary", leer, klein},
       "feldinfo: OLD '" + leer + "' holds no dump: it has no line (write it with feldinfo dump)\n"},
      {{"diff", klein, leer},
       "feldinfo: NEW '" + leer + "' holds no dump: it has no line (write it with feldinfo dump)\n"},
      {{"dump", "--queries-of", leer},
       "feldinfo: --queries-of '" + leer + "' holds no dump: it has no register line (write it with feldinfo dump)\n"},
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
  const std::string lang = "feldinfo: @ line 1 is longer than " + std::to_string(feldstamm::dump::longestDumpLine) +
                           " bytes (no line of a dump is longer)\n";
  const std::string tief =
      "feldinfo: @ line 1 is nested deeper than 7 levels of arrays and objects (no line of a dump is)\n";
  std::vector<std::pair<std::string, std::string>> dateien = {
      {ordner.datei("nullen", std::string(feldstamm::dump::longestDumpLine + 10, '\0')), lang},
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

// The cells of a line of aligned columns, two blanks or more apart.
std::vector<std::string> cellsOf(const std::string& zeile) {
  std::vector<std::string> zellen;
  for (std::size_t i = 0; i < zeile.size();) {
    const std::size_t ende = zeile.find("  ", i);
    zellen.push_back(zeile.substr(i, ende == std::string::npos ? std::string::npos : ende - i));
    i = ende == std::string::npos ? zeile.size() : zeile.find_first_not_of(' ', ende);
  }
  return zellen;
}

// The lines of `dump` with `alt` replaced by `neu` in those that hold all of
// `merkmale`; how many were changed into `anzahl`.
std::string planted(const std::string& dump, const std::vector<std::string>& merkmale, const std::string& alt,
                    const std::string& neu, std::size_t& anzahl) {
  std::string text;
  anzahl = 0;
  for (std::string zeile : linesOf(dump)) {
    const bool passt = std::all_of(merkmale.begin(), merkmale.end(),
                                   [&zeile](const std::string& m) { return zeile.find(m) != std::string::npos; });
    if (passt && zeile.find(alt) != std::string::npos) {
      zeile.replace(zeile.find(alt), alt.size(), neu);
      ++anzahl;
    }
    text += zeile + "\n";
  }
  return text;
}

// Two changes planted in a copy of the dump come out of the summary as two
// lines, against the golden dump read as it is, compressed with gzip; the
// filters narrow them, and the new build can be asked what the old dump
// asked.
TEST_F(DumpProgram, SummaryOfTwoPlantedChanges) {
  ASSERT_NE(dump, nullptr);
  const feldstamm::test::ScratchFolder ordner("abzug_zusammenfassung");
  std::size_t laengen = 0;
  std::size_t formate = 0;
  std::string neu = planted(*dump, {"\"getKennzahlMetaInformation\"", "\"jahr\":2005,", "\"field\":\"09\""},
                            "\"maxLaenge\":95,", "\"maxLaenge\":96,", laengen);
  neu = planted(neu, {"\"getFeldFormat\"", "\"jahr\":2007,", "\"field\":\"10\""}, "\"format\":\"J\"",
                "\"format\":\"K\"", formate);
  ASSERT_GT(laengen, 0u);
  ASSERT_GT(formate, 0u);
  const std::string neuPfad = ordner.datei("neu.jsonl", neu);

  const auto summary = runProgram(FELDINFO_PATH, {"diff", "--summary", FELDSTAMM_GOLDEN_DUMP, neuPfad});
  EXPECT_EQ(summary.status, 1) << summary.fehler;
  EXPECT_EQ(summary.fehler, "");
  const auto zeilen = linesOf(summary.ausgabe);
  ASSERT_EQ(zeilen.size(), 3u) << summary.ausgabe;
  EXPECT_EQ(cellsOf(zeilen[0]),
            (std::vector<std::string>{"09", "getKennzahlMetaInformation", "57, 58, 59, USt1A", "2005",
                                      std::to_string(laengen) + " queries", "meta.maxLaenge: 95 -> 96"}));
  EXPECT_EQ(cellsOf(zeilen[1]),
            (std::vector<std::string>{"10", "getFeldFormat", "57, 58, 59, USt1A", "2007",
                                      std::to_string(formate) + (formate == 1 ? " query" : " queries"),
                                      "format: \"J\" -> \"K\""}));
  EXPECT_EQ(zeilen[2], std::to_string(laengen + formate) + " changed, 0 only in OLD, 0 only in NEW");

  // --field: only the field named; a year without a change: nothing, status 0.
  const auto feld = runProgram(FELDINFO_PATH, {"diff", "--summary", "--field", "09", FELDSTAMM_GOLDEN_DUMP, neuPfad});
  EXPECT_EQ(feld.status, 1);
  const auto feldZeilen = linesOf(feld.ausgabe);
  ASSERT_EQ(feldZeilen.size(), 2u) << feld.ausgabe;
  EXPECT_EQ(feldZeilen[0], zeilen[0]);
  EXPECT_EQ(feldZeilen[1], std::to_string(laengen) + " changed, 0 only in OLD, 0 only in NEW");
  const auto jahr = runProgram(FELDINFO_PATH, {"diff", "--year", "2006", FELDSTAMM_GOLDEN_DUMP, neuPfad});
  EXPECT_EQ(jahr.status, 0) << jahr.fehler;
  EXPECT_EQ(jahr.ausgabe, "");

  // A compressed dump cut short is trouble.
  std::ifstream golden(FELDSTAMM_GOLDEN_DUMP, std::ios::binary);
  std::string anfang(4096, '\0');
  golden.read(anfang.data(), static_cast<std::streamsize>(anfang.size()));
  const std::string kurz = ordner.datei("kurz.jsonl.gz", anfang);
  const auto abgeschnitten = runProgram(FELDINFO_PATH, {"diff", kurz, neuPfad});
  EXPECT_EQ(abgeschnitten.status, 2);
  EXPECT_EQ(abgeschnitten.fehler,
            "feldinfo: cannot read OLD '" + kurz + "': the gzip data ends before its end (cut short?)\n");
}

// --queries-of: the dump asks exactly what the given dump asked, also when
// that was less than this build would ask.
TEST_F(DumpProgram, TheQueriesOfAnotherDump) {
  ASSERT_NE(dump, nullptr);
  const auto alle = runProgram(FELDINFO_PATH, {"dump", "--queries-of", FELDSTAMM_GOLDEN_DUMP});
  ASSERT_EQ(alle.status, 0) << alle.fehler;
  EXPECT_EQ(alle.ausgabe, *dump);

  // A dump of two years (one the data has, one after its last), two
  // sub-case types (one a name) and one field.
  const feldstamm::test::ScratchFolder ordner("abzug_fragen");
  std::string teil;
  std::vector<json> fragen;
  for (const std::string& zeile : linesOf(*dump)) {
    const json query = json::parse(zeile).at("query");
    const bool gewaehlt =
        query.value("op", "") == "register" ||
        ((query.value("jahr", 0) == feldstamm::daten::erstesJahr + 1 ||
          query.value("jahr", 0) == feldstamm::daten::letztesJahr + 1) &&
         (query.value("unterfallart", json()) == json(58) || query.value("unterfallart", json()) == json("USt1A")) &&
         query.value("field", std::string("09")) == "09");
    if (gewaehlt) {
      teil += zeile + "\n";
      fragen.push_back(query);
    }
  }
  const auto wenige = runProgram(FELDINFO_PATH, {"dump", "--queries-of", ordner.datei("teil.jsonl", teil)});
  ASSERT_EQ(wenige.status, 0) << wenige.fehler;
  std::vector<json> gefragt;
  for (const std::string& zeile : linesOf(wenige.ausgabe)) {
    gefragt.push_back(json::parse(zeile).at("query"));
  }
  EXPECT_EQ(gefragt, fragen);
  EXPECT_EQ(wenige.ausgabe, teil);
}

}  // namespace
