// feldinfo dump and diff, the built program against the built plug-in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "data/Jahre.h"
#include "tests/support/ExpectedFields.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/FieldFile.h"

namespace {

using feldstamm::test::OutputTarget;
using feldstamm::test::runProgram;
using nlohmann::json;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in_(text);
  for (std::string line; std::getline(in_, line);) {
    lines.push_back(line);
  }
  return lines;
}

class DumpProgram : public ::testing::Test {
 protected:
  // One dump of the built plug-in for all cases: it asks some 60,000 queries.
  static void SetUpTestSuite() {
    const auto run_ = runProgram(FELDINFO_PATH, {"dump"});
    ASSERT_EQ(run_.status, 0) << run_.error;
    EXPECT_EQ(run_.error, "");
    dump = new std::string(run_.output);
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
  const auto lines = linesOf(*dump);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
  std::map<json, json> answers;
  for (const std::string& line : lines) {
    const json object = json::parse(line);
    EXPECT_EQ(object.size(), 2u) << line;
    answers[object.at("query")] = object.at("answer");
  }
  const auto answer = [&](const json& query) {
    const auto found = answers.find(query);
    EXPECT_NE(found, answers.end()) << "no query " << query.dump();
    return found == answers.end() ? json() : found->second;
  };
  EXPECT_EQ(answer({{"op", "register"}}).at("fileVersion"), "2010, 1, 28, 0");
  EXPECT_EQ(answer({{"op", "getKennzahlMetaInformation"},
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
  EXPECT_EQ(answer({{"op", "getFeldFormat"}, {"unterfallart", 58}, {"jahr", yearAfter}, {"field", "09"}}),
            json({{"exception",
                   {{"type", "std::logic_error"},
                    {"what", "Jahr: " + std::to_string(yearAfter) + " wird nicht unterst\xC3\xBCtzt!"}}}}));
  EXPECT_EQ(answer({{"op", "getFormularFuerFeld"}, {"unterfallart", "USt1A"}, {"jahr", 2010}, {"field", "09"}}),
            json::parse(R"({"returned":false})"));
  EXPECT_EQ(answer({{"op", "hatFormularFuerFeld"}, {"unterfallart", 57}, {"jahr", 2010}, {"field", "9"}}),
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
  for (const std::string& line : linesOf(*dump)) {
    EXPECT_LE(line.size(), longestDumpLine);
    EXPECT_EQ(shapeOf(line, deepestDumpNesting, widestDumpObject), Shape::fits) << line;
    deepest = deepest || shapeOf(line, deepestDumpNesting - 1, widestDumpObject) == Shape::tooDeep;
  }
  EXPECT_TRUE(deepest) << "no line is nested " << deepestDumpNesting << " deep";
}

// The field ids of a dump given with --fields are already asked; one more id
// from a list adds its queries and nothing else.
TEST_F(DumpProgram, MoreFieldsFromADumpAndFromAList) {
  ASSERT_NE(dump, nullptr);
  const feldstamm::test::ScratchFolder scratch("abzug_programm");
  const std::string short_ = linesOf(*dump).at(1) + "\n";  // a line with a field
  const auto more = runProgram(FELDINFO_PATH, {"dump", "--fields", scratch.file("kurz.jsonl", short_), "--fields",
                                               scratch.file("ids", "NEU\n")});
  ASSERT_EQ(more.status, 0) << more.error;
  const auto older = linesOf(*dump);
  const auto newer = linesOf(more.output);
  EXPECT_TRUE(std::includes(newer.begin(), newer.end(), older.begin(), older.end()));
  std::vector<std::string> extra;
  std::set_difference(newer.begin(), newer.end(), older.begin(), older.end(), std::back_inserter(extra));
  // 4 sub-case types, the years of the data and one on each side (11 for
  // 2002 to 2010): 3 queries and 9 Kennzahl lookups each.
  EXPECT_EQ(extra.size(), 4u * (feldstamm::daten::anzahlJahre + 2) * (3u + 9u));
  for (const std::string& line : extra) {
    EXPECT_EQ(json::parse(line).at("query").at("field"), "NEU") << line;
  }
}

TEST(DumpProgramError, TroubleGivesStatus2AndOneLine) {
  const feldstamm::test::ScratchFolder scratch("abzug_programm_fehler");
  const std::string blank = scratch.file("leer.jsonl", "");
  const std::string lower = scratch.file("klein.jsonl", "{\"query\":{\"op\":\"register\"},\"answer\":{}}\n");
  const struct {
    std::vector<std::string> arguments;
    std::string message_;
  } cases_[] = {
      {{"diff", lower, scratch.path + "/fehlt"},
       "feldinfo: cannot read NEW '" + scratch.path + "/fehlt': No such file or directory\n"},
      // no dump, as OLD or NEW, also for the summary
      {{"diff", "--summary", blank, lower},
       "feldinfo: OLD '" + blank + "' holds no dump: it has no line (write it with feldinfo dump)\n"},
      {{"diff", lower, blank},
       "feldinfo: NEW '" + blank + "' holds no dump: it has no line (write it with feldinfo dump)\n"},
      {{"dump", "--queries-of", blank},
       "feldinfo: --queries-of '" + blank + "' holds no dump: it has no register line (write it with feldinfo dump)\n"},
      {{"diff", scratch.file("kaputt", "{\n"), blank},
       "feldinfo: OLD '" + scratch.path +
           "/kaputt' line 1 is not a line of a dump ({\"query\":{\"op\":...},"
           "\"answer\":...})\n"},
      {{"dump", "--fields", scratch.path + "/fehlt"},
       "feldinfo: cannot read --fields '" + scratch.path + "/fehlt': No such file or directory\n"},
  };
  for (const auto& case_ : cases_) {
    const auto run_ = runProgram(FELDINFO_PATH, case_.arguments);
    EXPECT_EQ(run_.status, 2) << case_.message_;
    EXPECT_EQ(run_.error, case_.message_);
    EXPECT_EQ(run_.output, "");
  }
  // Files that would make the readers hold too much, or the JSON library
  // recurse too deep: each line is bounded before it is parsed.
  const std::string long_ = "feldinfo: @ line 1 is longer than " + std::to_string(feldstamm::dump::longestDumpLine) +
                            " bytes (no line of a dump is longer)\n";
  const std::string deep =
      "feldinfo: @ line 1 is nested deeper than 7 levels of arrays and objects (no line of a dump is)\n";
  std::vector<std::pair<std::string, std::string>> files = {
      {scratch.file("nullen", std::string(feldstamm::dump::longestDumpLine + 10, '\0')), long_},
      {scratch.file("tief", std::string(60'000, '[') + std::string(60'000, ']') + "\n"), deep},
  };
  // As root a device node of its own that reads as zeros without an end.
  const std::string null = scratch.path + "/zero";
  if (geteuid() == 0 && mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
    files.emplace_back(null, long_);
  }
  for (const auto& entry : files) {
    const std::string& fileName = entry.first;
    const std::string& message_ = entry.second;
    const auto replace = [&](const std::string& role_) {
      std::string text = message_;
      return text.replace(text.find('@'), 1, role_ + " '" + fileName + "'");
    };
    for (const auto& [arguments, expected_] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"diff", fileName, blank}, replace("OLD")}, {{"dump", "--fields", fileName}, replace("--fields")}}) {
      // A file of ids whose first line is not a dump's is read as ids, and
      // its long line refused as one.
      if (arguments[0] == "dump" && message_ == deep) {
        continue;
      }
      const auto run_ = runProgram(FELDINFO_PATH, arguments);
      EXPECT_EQ(run_.status, 2) << fileName;
      EXPECT_EQ(run_.error, expected_);
      EXPECT_EQ(run_.output, "");
    }
  }
  const std::string deepDump =
      scratch.file("tief.jsonl", "{\"query\":" + std::string(60'000, '[') + std::string(60'000, ']') + "}\n");
  const auto fields = runProgram(FELDINFO_PATH, {"dump", "--fields", deepDump});
  EXPECT_EQ(fields.status, 2);
  EXPECT_EQ(fields.error, "feldinfo: --fields '" + deepDump +
                              "' line 1 is nested deeper than 7 levels of arrays and objects (no line of a dump is)\n");

  // A line that the library would merge or wrap is trouble for diff too.
  const std::string twice =
      scratch.file("doppelt.jsonl", "{\"query\":{\"op\":\"register\"},\"answer\":{\"types\":[1],\"types\":[2]}}\n");
  const auto merged = runProgram(FELDINFO_PATH, {"diff", twice, lower});
  EXPECT_EQ(merged.status, 2);
  EXPECT_EQ(merged.error, "feldinfo: OLD '" + twice +
                              "' line 1 gives the member \"types\" twice in one object (no line of a dump does)\n");
  EXPECT_EQ(merged.output, "");

  const auto full = runProgram(FELDINFO_PATH, {"dump"}, "", OutputTarget::failing);
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.error, "feldinfo: cannot write to standard output\n");
}

// A dump of a hundred lines multiplies up to ten million queries: refused
// before anything is written, with the count and the bound. The ids of
// --fields and --queries-of come to a bounded total.
TEST(DumpProgramError, QuerySpacesAndIdsBeyondTheirBound) {
  const feldstamm::test::ScratchFolder scratch("abzug_programm_raum");
  std::vector<std::string> lines{R"({"query":{"op":"register"},"answer":{}})"};
  for (int i = 0; i < 25; ++i) {
    const std::string n = std::to_string(i);
    lines.push_back(R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":)" + n + R"(,"jahr":)" +
                    std::to_string(2000 + i) + R"(,"field":"f)" + n + R"(","lfdNr":)" + n + R"(,"zeile":)" + n +
                    R"(},"answer":{}})");
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  const std::string crafted = scratch.file("gross.jsonl", text);
  const auto run_ = runProgram(FELDINFO_PATH, {"dump", "--queries-of", crafted});
  EXPECT_EQ(run_.status, 2);
  // At least the dump's own 25 sub-case types by 25 years, each with its
  // forms and 25 fields of 3 queries and 25 by 25 Kennzahl lookups, and the
  // register line; the build's own values come on top of each part.
  const std::uint64_t least = 1 + 25 * 25 * (1 + 25 * (3 + 25 * 25));
  const std::string start = "feldinfo: --queries-of '" + crafted + "' asks ";
  ASSERT_EQ(run_.error.substr(0, start.size()), start) << run_.error;
  const std::string rest = run_.error.substr(start.size());
  EXPECT_GT(std::stoull(rest), least) << run_.error;
  EXPECT_NE(rest.find(" queries, more than 16 times the "), std::string::npos) << run_.error;
  EXPECT_NE(run_.error.find(" of this build's own ("), std::string::npos) << run_.error;
  EXPECT_EQ(std::count(run_.error.begin(), run_.error.end(), '\n'), 1) << run_.error;
  EXPECT_EQ(run_.output, "");

  // Five distinct ids of the longest length come to more than the total;
  // four, and one of them given many times, do not.
  const std::string id(feldstamm::dump::longestInputLine, 'x');
  std::string four;
  for (const char last : {'a', 'b', 'c', 'd'}) {
    four += id.substr(1) + last + "\n";
  }
  for (int i = 0; i < 8; ++i) {
    four += id.substr(1) + "a\n";
  }
  EXPECT_EQ(feldstamm::dump::readFieldFile(scratch.file("vier", four)).size(), 4u);
  const std::string five = scratch.file("fuenf", four + id.substr(1) + "e\n");
  const auto fields = runProgram(FELDINFO_PATH, {"dump", "--fields", five});
  EXPECT_EQ(fields.status, 2);
  EXPECT_EQ(fields.output, "");
  EXPECT_EQ(fields.error, "feldinfo: --fields '" + five +
                              "' line 13: the field ids come to more than 4194304 bytes in all, more than a dump "
                              "can ask about (give fewer ids)\n");
  // The same ids as the fields of a dump's queries.
  std::string dumpText;
  for (const char last : {'a', 'b', 'c', 'd', 'e'}) {
    dumpText += R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":")" + id.substr(1) + last +
                R"("},"answer":{}})" + "\n";
  }
  const std::string fiveInADump =
      scratch.file("fuenf.jsonl", dumpText + R"({"query":{"op":"register"},"answer":{}})" + "\n");
  const auto queries = runProgram(FELDINFO_PATH, {"dump", "--queries-of", fiveInADump});
  EXPECT_EQ(queries.status, 2);
  EXPECT_EQ(queries.output, "");
  EXPECT_EQ(queries.error, "feldinfo: --queries-of '" + fiveInADump +
                               "' line 5: the field ids come to more than 4194304 bytes in all, more than a dump "
                               "can ask about (give fewer ids)\n");
}

// The cells of a line of aligned columns, two blanks or more apart.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells_;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t end_ = line.find("  ", i);
    cells_.push_back(line.substr(i, end_ == std::string::npos ? std::string::npos : end_ - i));
    i = end_ == std::string::npos ? line.size() : line.find_first_not_of(' ', end_);
  }
  return cells_;
}

// The lines of `dump` with `older` replaced by `newer` in those that hold all of
// `traits`; how many were changed into `count_`.
std::string planted(const std::string& dump, const std::vector<std::string>& traits, const std::string& older,
                    const std::string& newer, std::size_t& count_) {
  std::string text;
  count_ = 0;
  for (std::string line : linesOf(dump)) {
    const bool matches = std::all_of(traits.begin(), traits.end(),
                                     [&line](const std::string& m) { return line.find(m) != std::string::npos; });
    if (matches && line.find(older) != std::string::npos) {
      line.replace(line.find(older), older.size(), newer);
      ++count_;
    }
    text += line + "\n";
  }
  return text;
}

// Two changes planted in a copy of the dump come out of the summary as two
// lines, against the golden dump read as it is, compressed with gzip; the
// filters narrow them, and the new build can be asked what the old dump
// asked.
TEST_F(DumpProgram, SummaryOfTwoPlantedChanges) {
  ASSERT_NE(dump, nullptr);
  const feldstamm::test::ScratchFolder scratch("abzug_zusammenfassung");
  std::size_t lengths = 0;
  std::size_t formats = 0;
  std::string newer = planted(*dump, {"\"getKennzahlMetaInformation\"", "\"jahr\":2005,", "\"field\":\"09\""},
                              "\"maxLaenge\":95,", "\"maxLaenge\":96,", lengths);
  newer = planted(newer, {"\"getFeldFormat\"", "\"jahr\":2007,", "\"field\":\"10\""}, "\"format\":\"J\"",
                  "\"format\":\"K\"", formats);
  ASSERT_GT(lengths, 0u);
  ASSERT_GT(formats, 0u);
  const std::string newerPath = scratch.file("neu.jsonl", newer);

  const auto summary = runProgram(FELDINFO_PATH, {"diff", "--summary", FELDSTAMM_GOLDEN_DUMP, newerPath});
  EXPECT_EQ(summary.status, 1) << summary.error;
  EXPECT_EQ(summary.error, "");
  const auto lines = linesOf(summary.output);
  ASSERT_EQ(lines.size(), 3u) << summary.output;
  EXPECT_EQ(cellsOf(lines[0]),
            (std::vector<std::string>{"09", "getKennzahlMetaInformation", "57, 58, 59, USt1A", "2005",
                                      std::to_string(lengths) + " queries", "meta.maxLaenge: 95 -> 96"}));
  EXPECT_EQ(cellsOf(lines[1]),
            (std::vector<std::string>{"10", "getFeldFormat", "57, 58, 59, USt1A", "2007",
                                      std::to_string(formats) + (formats == 1 ? " query" : " queries"),
                                      "format: \"J\" -> \"K\""}));
  EXPECT_EQ(lines[2], std::to_string(lengths + formats) + " changed, 0 only in OLD, 0 only in NEW");

  // --field: only the field named; a year without a change: nothing, status 0.
  const auto field =
      runProgram(FELDINFO_PATH, {"diff", "--summary", "--field", "09", FELDSTAMM_GOLDEN_DUMP, newerPath});
  EXPECT_EQ(field.status, 1);
  const auto fieldLines = linesOf(field.output);
  ASSERT_EQ(fieldLines.size(), 2u) << field.output;
  EXPECT_EQ(fieldLines[0], lines[0]);
  EXPECT_EQ(fieldLines[1], std::to_string(lengths) + " changed, 0 only in OLD, 0 only in NEW");
  const auto year = runProgram(FELDINFO_PATH, {"diff", "--year", "2006", FELDSTAMM_GOLDEN_DUMP, newerPath});
  EXPECT_EQ(year.status, 0) << year.error;
  EXPECT_EQ(year.output, "");

  // A compressed dump cut short is trouble.
  std::ifstream golden(FELDSTAMM_GOLDEN_DUMP, std::ios::binary);
  std::string start_(4096, '\0');
  golden.read(start_.data(), static_cast<std::streamsize>(start_.size()));
  const std::string short_ = scratch.file("kurz.jsonl.gz", start_);
  const auto truncated = runProgram(FELDINFO_PATH, {"diff", short_, newerPath});
  EXPECT_EQ(truncated.status, 2);
  EXPECT_EQ(truncated.error,
            "feldinfo: cannot read OLD '" + short_ + "': the gzip data ends before its end (cut short?)\n");
}

// diff --summary of a dump whose registration does not name the last year
// against the build's: that year is new, and its answers are compared with
// the build's in the year before. The fields that enter the last year on
// USt1A, as the forms' history tells it, are the new fields, those that
// leave the gone ones; the build's answers to the other years equal the
// older dump's and show nowhere.
TEST_F(DumpProgram, SummaryOfANewYear) {
  ASSERT_NE(dump, nullptr);
  const int last = feldstamm::daten::letztesJahr;
  const std::string year = "\"" + std::to_string(last) + "\"";
  std::string older = *dump;
  const std::size_t registered = older.rfind("{\"query\":{\"op\":\"register\"}");
  ASSERT_NE(registered, std::string::npos);
  std::string registerLine = older.substr(registered);
  for (std::size_t at = registerLine.find(year); at != std::string::npos; at = registerLine.find(year)) {
    const bool comma = registerLine[at + year.size()] == ',';
    registerLine.erase(comma ? at : at - 1, year.size() + 1);
  }
  older = older.substr(0, registered) + registerLine;
  const feldstamm::test::ScratchFolder scratch("abzug_neues_jahr");
  const std::string olderPath = scratch.file("alt.jsonl", older);
  const std::string newerPath = scratch.file("neu.jsonl", *dump);

  const auto summary = runProgram(FELDINFO_PATH, {"--json", "diff", "--summary", olderPath, newerPath});
  ASSERT_EQ(summary.status, 1) << summary.error;
  std::set<std::string> added;
  std::set<std::string> removed;
  for (const auto& change : feldstamm::test::fields::ust1aChanges) {
    if (change.year == last) {
      for (const int number : feldstamm::test::fields::numbersOf(change.added)) {
        added.insert((number < 10 ? "0" : "") + std::to_string(number));
      }
      for (const int number : feldstamm::test::fields::numbersOf(change.removed)) {
        removed.insert((number < 10 ? "0" : "") + std::to_string(number));
      }
    }
  }
  std::map<std::string, std::set<std::string>> byAnswer;
  const json parsed = json::parse(summary.output);
  for (const json& line : parsed.at("summary")) {
    if (!line.contains("against")) {
      // The registration alone differs from the older dump.
      EXPECT_EQ(line.at("ops"), json::array({"register"})) << line.dump();
      continue;
    }
    EXPECT_EQ(line.at("against"), last - 1) << line.dump();
    EXPECT_EQ(line.at("jahre"), json::array({last})) << line.dump();
    for (const auto& field : line.value("fields", json::array())) {
      byAnswer[line.at("answer")].insert(field.get<std::string>());
    }
  }
  EXPECT_EQ(byAnswer["newField"], added);
  EXPECT_EQ(byAnswer["fieldGone"], removed);
  EXPECT_EQ(byAnswer.count("notAsked"), 0u);
  EXPECT_FALSE(byAnswer["same"].empty());

  // Plain diff still compares the last year with the older dump: equal.
  const auto plain = runProgram(FELDINFO_PATH, {"diff", "--op", "getFeldFormat", olderPath, newerPath});
  EXPECT_EQ(plain.status, 0) << plain.output;
}

// --queries-of: each part of the questions (sub-case types, years, fields,
// running numbers, line indexes) holds the given dump's values and the
// build's own, and every combination is asked. The golden dump's values are
// the build's: it asks what the build asks. A dump with a value of its own in
// each part widens each part by it, so that what it asked is asked again
// and so is what only the build asks.
TEST_F(DumpProgram, TheQueriesOfAnotherDump) {
  ASSERT_NE(dump, nullptr);
  const auto all = runProgram(FELDINFO_PATH, {"dump", "--queries-of", FELDSTAMM_GOLDEN_DUMP});
  ASSERT_EQ(all.status, 0) << all.error;
  EXPECT_EQ(all.output, *dump);

  const feldstamm::test::ScratchFolder scratch("abzug_fragen");
  const json olderQuery = {{"op", "getKennzahlMetaInformation"},
                           {"unterfallart", "USt1H"},
                           {"jahr", 1999},
                           {"field", "ALT"},
                           {"lfdNr", 5},
                           {"zeile", 4}};
  const std::string older = json({{"query", olderQuery}, {"answer", json::object()}}).dump() + "\n" +
                            R"({"query":{"op":"register"},"answer":{}})" + "\n";
  // Some 2.4 times the build's own questions: more time than one dump.
  const auto wider = runProgram(FELDINFO_PATH, {"dump", "--queries-of", scratch.file("alt.jsonl", older)}, "",
                                OutputTarget::file, "", 240);
  ASSERT_EQ(wider.status, 0) << wider.error;

  // Per operation, the values of each part of its queries, and their number.
  using Parts = std::map<std::string, std::map<std::string, std::set<json>>>;
  const auto partsOf = [](const std::vector<std::string>& lines, std::map<std::string, std::size_t>& count_) {
    Parts parts;
    for (const std::string& line : lines) {
      const json query = json::parse(line).at("query");
      const std::string op = query.at("op");
      ++count_[op];
      for (const auto& [name, value] : query.items()) {
        if (name != "op") {
          parts[op][name].insert(value);
        }
      }
    }
    return parts;
  };
  const auto ownLines = linesOf(*dump);
  const auto widerLines = linesOf(wider.output);
  std::map<std::string, std::size_t> ownCount;
  std::map<std::string, std::size_t> widerCount;
  Parts expected = partsOf(ownLines, ownCount);
  const Parts asked = partsOf(widerLines, widerCount);
  for (auto& [op, parts] : expected) {
    for (auto& [name, values] : parts) {
      values.insert(olderQuery.at(name));
    }
  }
  EXPECT_EQ(asked, expected);
  // Every combination, each once: as many queries as the product of the
  // parts' sizes, all different.
  EXPECT_TRUE(std::is_sorted(widerLines.begin(), widerLines.end()));
  EXPECT_EQ(std::adjacent_find(widerLines.begin(), widerLines.end()), widerLines.end());
  for (const auto& [op, parts] : expected) {
    std::size_t product = 1;
    for (const auto& [name, values] : parts) {
      product *= values.size();
    }
    EXPECT_EQ(widerCount[op], product) << op;
  }
  // The build's own questions among them, answered as before, and the older
  // dump's query.
  EXPECT_TRUE(std::includes(widerLines.begin(), widerLines.end(), ownLines.begin(), ownLines.end()));
  EXPECT_TRUE(std::any_of(widerLines.begin(), widerLines.end(),
                          [&](const std::string& line) { return json::parse(line).at("query") == olderQuery; }));
}

}  // namespace
