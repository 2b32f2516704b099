// The built program against the built plug-in, run as a user runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ExpectedYears.h"
#include "tests/support/ProgramRun.h"

namespace {

using nlohmann::ordered_json;

using ProgramRun = feldstamm::test::ProgramRun;

// Runs the program with the arguments (each passed as one word) and the text
// on standard input.
ProgramRun start(const std::vector<std::string>& arguments, const std::string& input = "") {
  // Standard output and standard error come back separately, which lets the tests demand that
  // hints, messages and log lines never mix with the answer.
  return feldstamm::test::runProgram(FELDINFO_PATH, arguments, input);
}

// A final line end adds no empty entry, so "a\nb\n" and "a\nb" both give two lines. A test that
// cares about the last line end has to look at the text itself, as json() does.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in_(text);
  for (std::string line; std::getline(in_, line);) {
    result.push_back(line);
  }
  return result;
}

// The JSON line of a run: exactly one line, parsed.
ordered_json json(const ProgramRun& run_) {
  EXPECT_EQ(lines(run_.output).size(), 1u) << run_.output;
  // The test for empty comes first because back() on an empty string is undefined.
  EXPECT_FALSE(run_.output.empty() || run_.output.back() != '\n') << run_.output;
  // The checks above do not stop the run, so text that is no JSON still gets here and makes parse
  // throw. Tests therefore assert the status first, where a failure shows the program's own
  // message.
  return ordered_json::parse(run_.output);
}

// The years beside the data's, and what the plug-in says of the one after.
const int yearBefore = feldstamm::daten::erstesJahr - 1;
// Derived from the data's last year, so the tests for unsupported years need no edit when a year
// is added.
const int yearAfter = feldstamm::daten::letztesJahr + 1;
const std::string yearAfterText = std::to_string(yearAfter);
// Uses yearAfterText, which must stay defined above it: the strings of this file are initialised
// from top to bottom.
const std::string notSupportedAfter = "Jahr: " + yearAfterText + " wird nicht unterst\xC3\xBCtzt!";
// The years the hints name: those the registration gives.
const std::string registeredYears = "(years " + std::to_string(feldstamm::daten::erstesJahr) + "-" +
                                    std::to_string(feldstamm::daten::letztesJahr) + ")";

// The registration's periods as text, in its order.
std::vector<std::string> registeredPeriods() {
  // Keeps the order of registrationOrder, because RegisterAsJson and RegisterAsText compare the
  // years as a sequence and not as a set.
  std::vector<std::string> result;
  for (const int year : feldstamm::test::years::registrationOrder) {
    result.push_back(std::to_string(year));
  }
  return result;
}

TEST(FeldinfoProgram, RegisterAsJson) {
  const ProgramRun run_ = start({"--json", "register"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  // The list of texts turns into a JSON array of strings and is used for both sub-case types,
  // which are expected to register the same years.
  const ordered_json years = registeredPeriods();
  // clang-format off
  const auto expected = ordered_json::object({
      {"types", ordered_json::array({1})},
      {"produktVersion", "11, 5, 10, 29969"},
      {"fileVersion", "2010, 1, 28, 0"},
      {"extensions", ordered_json::array({ordered_json::object({
                         {"serviceFactoryName", "PLUGIN_NAMESPACE_get_feldinfo_service_instance"},
                         {"unterfallarten",
                          ordered_json::array({
                              ordered_json::object({{"unterfallart", "57"}, {"veranlagungszeitraeume", years}}),
                              ordered_json::object({{"unterfallart", "58"}, {"veranlagungszeitraeume", years}}),
                          })},
                     })})},
  });
  // clang-format on
  // ordered_json compares objects key by key in order, so this checks the order too.
  EXPECT_EQ(json(run_), expected) << run_.output;
  // A successful run must leave standard error empty, so a stray warning fails the test.
  EXPECT_EQ(run_.error, "");
}

TEST(FeldinfoProgram, MetaAsJson) {
  const ProgramRun run_ = start({"--json", "meta", "58", "2010", "09"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  // These are the values the built plug-in delivers for this field, unlike the invented record in
  // the output test. Empty texts stay in the object as "", so each key is present even where the
  // data has nothing.
  const auto meta = ordered_json::object({
      {"feldName", "09"},
      {"veranlagungszeitraum", "2010"},
      {"sonderDruck", ""},
      {"sachbereich", "1"},
      {"untersachbereich", ""},
      {"kennzahl", "09"},
      {"zeilenindex", 1},
      {"hatFuehrende0", true},
      {"lfdNrVordruck", 1},
      {"maxLaenge", 95},
      {"maxMZI", 1},
      {"eingefKZ", 0},
      {"format", "C"},
  });
  const auto expected = ordered_json::object({
      {"unterfallart", "58"},
      {"jahr", 2010},
      {"results", ordered_json::array({ordered_json::object({{"field", "09"}, {"found", true}, {"meta", meta}})})},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;
}

// Meta treats a year outside the data as an error with status 1, while FormsAsJson shows that the
// form table answers the same year with an empty list and status 0.
TEST(FeldinfoProgram, AYearTheKennzahlDataLacksGivesTheErrorAndStatus1) {
  const ProgramRun text = start({"meta", "58", yearAfterText, "09"});
  EXPECT_EQ(text.status, 1) << text.error;
  EXPECT_NE(text.output.find(notSupportedAfter), std::string::npos) << text.output;

  // Two fields are asked so that the error shows up once per field, in the order of the arguments,
  // and the second field is still answered after the first has failed.
  const ProgramRun run_ = start({"--json", "meta", "58", yearAfterText, "09", "21"});
  EXPECT_EQ(run_.status, 1) << run_.error;
  const auto expected = ordered_json::object({
      {"unterfallart", "58"},
      {"jahr", yearAfter},
      {"results", ordered_json::array({
                      ordered_json::object({{"field", "09"}, {"error", notSupportedAfter}}),
                      ordered_json::object({{"field", "21"}, {"error", notSupportedAfter}}),
                  })},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;
}

// A query answered but probably not as meant: the answer and the status as
// they are, the hint after it on standard error; --json stays one object.
TEST(FeldinfoProgram, HintsPointAtWhatWasMeant) {
  // The hints cover a missing leading zero, other letter case and one wrong letter, and follow the
  // order of the fields. A wrong sub-case type or year replaces the field hints: "meta 59 2010 9"
  // gets only the hint on 59 and none on field 9. Short numbers get no guess by one edit, since 99
  // is as near to 09 as to other fields.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string output;  // a line of standard output (for --json, its text)
    std::string hints;
  } cases[] = {
      {{"meta", "58", "2010", "9"}, 0, "\n9      no\n", "feldinfo: hint: field '9' not found; did you mean 09?\n"},
      {{"--json", "format", "58", "2010", "9", "09", "berater_plz"},
       0,
       R"({"field":"9","found":false})",
       "feldinfo: hint: field '9' not found; did you mean 09?\n"
       "feldinfo: hint: field 'berater_plz' not found; did you mean BERATER_PLZ?\n"},
      {{"form", "57", "2005", "Berater_Plz"},
       0,
       "Berater_Plz  no\n",
       "feldinfo: hint: field 'Berater_Plz' not found; did you mean BERATER_PLZ?\n"},
      // one edit away from a field of the year, asked before it is named
      {{"format", "58", "2010", "BERATER_PLY"},
       0,
       "BERATER_PLY  no\n",
       "feldinfo: hint: field 'BERATER_PLY' not found; did you mean BERATER_PLZ?\n"},
      {{"format", "58", "2010", "berater_ply"},
       0,
       "berater_ply  no\n",
       "feldinfo: hint: field 'berater_ply' not found; did you mean BERATER_PLZ?\n"},
      {{"forms", "59", "2010"},
       0,
       "veranlagungszeitraum",
       "feldinfo: hint: UNTERFALLART '59' is not supported (sub-case types: 57, 58)\n"},
      {{"forms", "58", "2099"},
       0,
       "veranlagungszeitraum",
       "feldinfo: hint: JAHR 2099 is not supported for 58 " + registeredYears + "\n"},
      {{"meta", "58", yearAfterText, "09"},
       1,
       notSupportedAfter,
       "feldinfo: hint: JAHR " + yearAfterText + " is not supported for 58 " + registeredYears + "\n"},
      {{"--json", "meta", "59", "2010", "9"},
       0,
       R"("found":false)",
       "feldinfo: hint: UNTERFALLART '59' is not supported (sub-case types: 57, 58)\n"},
      // found, or not found by any other spelling: no hint
      {{"meta", "58", "2010", "09"}, 0, "09     yes", ""},
      {{"format", "58", "2010", "KEIN_FELD"}, 0, "KEIN_FELD  no", ""},
      // a Kennzahl one edit away from others, and a field of other years
      {{"format", "58", "2010", "99"}, 0, "99     no", ""},
      {{"format", "58", "2010", "54"}, 0, "54     no", ""},
  };
  for (const auto& c : cases) {
    const ProgramRun run_ = start(c.arguments);
    // Names the last argument in each failure message, as the checks below do not say which case
    // they belong to.
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(run_.status, c.status);
    // Only a part of the output is searched for, so a case need not spell out its table. The
    // leading line end in the first case ties the match to the start of a row.
    EXPECT_NE(run_.output.find(c.output), std::string::npos) << run_.output;
    // Compared in full, unlike the output, so an empty text demands that no hint at all was
    // printed.
    EXPECT_EQ(run_.error, c.hints);
    // The cases put --json first, so the first argument tells whether the output is JSON. A hint
    // that slipped into standard output would add a second line and fail here.
    if (c.arguments.front() == "--json") {
      EXPECT_TRUE(json(run_).is_object()) << run_.output;
      EXPECT_EQ(std::count(run_.output.begin(), run_.output.end(), '\n'), 1) << run_.output;
    }
  }
}

TEST(FeldinfoProgram, FormsAsJson) {
  const ProgramRun run_ = start({"--json", "forms", "57", "2005"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  const auto expected = ordered_json::object({
      {"unterfallart", "57"},
      {"jahr", 2005},
      {"forms", ordered_json::array({ordered_json::object({
                    {"veranlagungszeitraum", "2005"},
                    {"unterfallart", "57"},
                    {"name", "USt1H"},
                    {"sortId", 57001},
                    {"wert1", 1},
                    {"wert2", 0},
                })})},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;

  // An unsupported year is no error for the form table: no forms.
  const ProgramRun blank = start({"--json", "forms", "58", yearAfterText});
  // Status 0 is part of the contract: a script can ask for a year without forms and need not treat
  // the answer as a failure.
  EXPECT_EQ(blank.status, 0) << blank.error;
  EXPECT_EQ(json(blank),
            ordered_json::object({{"unterfallart", "58"}, {"jahr", yearAfter}, {"forms", ordered_json::array()}}));
}

TEST(FeldinfoProgram, FormAsJson) {
  // The field that is not found is asked first, so the results must follow the arguments and the
  // lookup must go on after a miss. A miss alone leaves the status at 0.
  const ProgramRun run_ = start({"--json", "form", "58", "2010", "38", "21"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  const auto expected = ordered_json::object({
      {"unterfallart", "58"},
      {"jahr", 2010},
      {"results", ordered_json::array({
                      ordered_json::object({{"field", "38"}, {"found", false}}),
                      ordered_json::object({
                          {"field", "21"},
                          {"found", true},
                          {"form", ordered_json::object({
                                       {"veranlagungszeitraum", "2010"},
                                       {"unterfallart", "58"},
                                       {"name", "USt1A"},
                                       {"sortId", 58001},
                                       {"wert1", 1},
                                       {"wert2", 0},
                                   })},
                      }),
                  })},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;
}

TEST(FeldinfoProgram, FormatAsJson) {
  // The format is a one-character text, "C", under the key "format", where the form command nests
  // an object.
  const ProgramRun run_ = start({"--json", "format", "58", "2010", "09"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  const auto expected = ordered_json::object({
      {"unterfallart", "58"},
      {"jahr", 2010},
      {"results", ordered_json::array({ordered_json::object({{"field", "09"}, {"found", true}, {"format", "C"}})})},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;
}

TEST(FeldinfoProgram, FieldIdsFromStandardInput) {
  // The "-" is replaced in its place by the lines of standard input. From "09\r\n\nKEIN_FELD\n"
  // come 09 without its carriage return and KEIN_FELD, the empty line is skipped, and then the
  // argument 09 follows: three results, with the repeated field kept.
  const ProgramRun run_ = start({"--json", "format", "58", "2010", "-", "09"}, "09\r\n\nKEIN_FELD\n");
  ASSERT_EQ(run_.status, 0) << run_.error;
  const auto found09 = ordered_json::object({{"field", "09"}, {"found", true}, {"format", "C"}});
  const auto expected = ordered_json::object({
      {"unterfallart", "58"},
      {"jahr", 2010},
      {"results",
       ordered_json::array({found09, ordered_json::object({{"field", "KEIN_FELD"}, {"found", false}}), found09})},
  });
  EXPECT_EQ(json(run_), expected) << run_.output;
}

// Trouble after the JSON document has begun closes it as incomplete, with
// the message that standard error has too: a line of standard input beyond
// the first block of fields that is no Windows-1252.
TEST(FeldinfoProgram, TroubleClosesTheJsonDocumentAsIncomplete) {
  std::string input;
  for (int i = 0; i < 4096; ++i) {
    input += "09\n";
  }
  // The first three bytes are the arrow U+2192 in UTF-8, hence "byte 0" in the message. The quote
  // and the backslash after it must not turn up there, which an echo of the raw line would bring
  // about.
  input += "\xE2\x86\x92\"\\\n";
  const std::string message_ = "standard input line 4097: character U+2192 at byte 0 has no Windows-1252 code";
  // These three commands take field ids and so can read them from standard input; forms takes only
  // a sub-case type and a year.
  for (const std::string command : {"meta", "form", "format"}) {
    const ProgramRun run_ = start({"--json", command, "58", "2010", "-"}, input);
    // Status 2 in spite of the 4096 answers printed, so a caller who looks only at the status does
    // not take the document for complete.
    EXPECT_EQ(run_.status, 2) << command;
    EXPECT_EQ(run_.error, "feldinfo: " + message_ + "\n") << command;
    // The message can be put between the quotes as it is, because it holds no character that JSON
    // has to escape.
    const std::string end_ = R"(],"complete":false,"error":")" + message_ + "\"}\n";
    // Guards the subtraction in the next check: with a shorter output the unsigned difference
    // would wrap around and substr would throw instead of reporting a plain failure.
    ASSERT_GT(run_.output.size(), end_.size()) << command;
    EXPECT_EQ(run_.output.substr(run_.output.size() - end_.size()), end_) << command;
    // The closed document must still parse, with the answers of the first block complete and none
    // for the line that failed.
    const auto document = ordered_json::parse(run_.output);
    EXPECT_EQ(document.at("results").size(), 4096u) << command;
    EXPECT_EQ(document.at("complete"), false) << command;
  }
}

TEST(FeldinfoProgram, UsageErrorGivesStatus2AndOneLine) {
  // "20x0" has the right length but a letter in it, so counting characters alone would not reject
  // it. The message quotes the argument, and standard output stays empty.
  const ProgramRun run_ = start({"forms", "57", "20x0"});
  EXPECT_EQ(run_.status, 2);
  EXPECT_EQ(run_.error, "feldinfo: JAHR must be a year of four digits such as 2010, not '20x0'\n");
  EXPECT_EQ(run_.output, "");
}

TEST(FeldinfoProgram, VersionOfTheProgramAndOfThePlugin) {
  const ProgramRun run_ = start({"--version"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  // The first line comes from the build's FELDINFO_VERSION, the other two from the plug-in, with
  // the same values that the register command shows.
  const std::vector<std::string> expected = {
      std::string("feldinfo ") + FELDINFO_VERSION,
      "produktVersion  11, 5, 10, 29969",
      "fileVersion     2010, 1, 28, 0",
  };
  EXPECT_EQ(lines(run_.output), expected) << run_.output;
  EXPECT_EQ(run_.error, "");
}

TEST(FeldinfoProgram, UnknownOptionIsNamedWithOrWithoutACommand) {
  const std::string programOptions = "--help, --plugin, --json, --debug, --allow-unsafe-plugin";
  // The place of the option decides which names are listed: until a command has been read,
  // --version is still possible and is listed, even when it was already given. After "register" it
  // is left out.
  const struct {
    std::vector<std::string> arguments;
    std::string options_;  // those accepted where the option stands
  } cases[] = {
      {{"--bogus"}, programOptions + ", --version"},
      {{"--bogus", "register"}, programOptions + ", --version"},
      {{"--version", "--bogus"}, programOptions + ", --version"},
      {{"register", "--bogus"}, programOptions},
  };
  for (const auto& c : cases) {
    const ProgramRun run_ = start(c.arguments);
    EXPECT_EQ(run_.status, 2) << c.arguments.front();
    // The complete line is compared, so adding a program option means extending programOptions as
    // well.
    EXPECT_EQ(run_.error, "feldinfo: unknown option '--bogus' (options: " + c.options_ + ")\n");
    EXPECT_EQ(run_.output, "");
  }
}

TEST(FeldinfoProgram, MissingPluginGivesStatus2AndOneLine) {
  const ProgramRun run_ = start({"--plugin", "/nonexistent/feldstamm.so", "register"});
  EXPECT_EQ(run_.status, 2);
  // An assertion, because the check after it reads the text as one line; the rest of that line
  // comes from the system's loader and is therefore not compared.
  ASSERT_EQ(lines(run_.error).size(), 1u) << run_.error;
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(run_.error.rfind("feldinfo: cannot load the plug-in: ", 0), 0u) << run_.error;
  EXPECT_EQ(run_.output, "");
}

TEST(FeldinfoProgram, TheDefaultPluginIsTheOneBesideTheProgram) {
  const ProgramRun standard = start({"--json", "register"});
  // Names the built plug-in by its path. Equal output then shows that the run without --plugin
  // found a plug-in that registers the same things.
  const ProgramRun explicitly = start({"--json", "--plugin", FELDSTAMM_PLUGIN_PATH, "register"});
  // Without this check two runs that both failed with empty output would count as equal.
  EXPECT_EQ(standard.status, 0) << standard.error;
  EXPECT_EQ(standard.output, explicitly.output);
}

TEST(FeldinfoProgram, DebugPrintsTheLogCallsOnStandardError) {
  const ProgramRun run_ = start({"--debug", "forms", "57", "2005"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  const auto logLines = lines(run_.error);
  const std::string prefix = "DEBUG vozevadi.kova.master.data.impl.";
  // Each line must carry the prefix, so no other message may mix with the log. The loop alone
  // would pass on an empty log; the two searches below rule that out.
  for (const auto& line : logLines) {
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
  }
  // Looks for a complete line and not a part of one, without demanding a position, so further log
  // calls can come in between.
  const auto has = [&](const std::string& line) {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
  };
  EXPECT_TRUE(has(prefix + "FormularTabelle beginConstruct FormularTabelle()")) << run_.error;
  // The service's tables are destroyed when the plug-in is unloaded, and that is still seen.
  EXPECT_TRUE(has(prefix + "KennzahlTabelle endDestruct KennzahlTabelle()")) << run_.error;
  // The answer itself is unchanged.
  EXPECT_EQ(lines(run_.output).size(), 2u) << run_.output;

  // The same query without --debug: nothing may reach standard error, and the answer must match
  // byte for byte.
  const ProgramRun still = start({"forms", "57", "2005"});
  EXPECT_EQ(still.error, "");
  EXPECT_EQ(still.output, run_.output);
}

// The first cells of each row of a table.
std::vector<std::vector<std::string>> cells(const std::string& text) {
  std::vector<std::vector<std::string>> result;
  for (const auto& line : lines(text)) {
    std::istringstream in_(line);
    std::vector<std::string> words_;
    // Splitting at blanks makes an empty cell vanish and moves the later ones forward. In the meta
    // row of 09 the empty sonderDruck is lost and the next word is the sachbereich "1", so only
    // cells before the first empty one can be compared by position.
    for (std::string word; in_ >> word;) {
      words_.push_back(word);
    }
    result.push_back(words_);
  }
  return result;
}

TEST(FeldinfoProgram, TextOutputHasOneRowPerFieldOrForm) {
  // The forms case for yearBefore expects a header and no rows. BERATER_ORT is compared only up to
  // "yes", so its data can change without touching this test.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::vector<std::string>> starts;  // the leading cells of each row after the header
  } cases[] = {
      {{"forms", "57", "2005"}, {{"2005", "57", "USt1H", "57001", "1", "0"}}},
      {{"forms", "58", std::to_string(yearBefore)}, {}},
      {{"form", "58", "2010", "38", "21"}, {{"38", "no"}, {"21", "yes", "2010", "58", "USt1A", "58001", "1", "0"}}},
      {{"format", "58", "2010", "09", "KEIN_FELD"}, {{"09", "yes", "C"}, {"KEIN_FELD", "no"}}},
      {{"meta", "58", "2010", "09", "KEIN_FELD", "BERATER_ORT"},
       {{"09", "yes", "09", "2010"}, {"KEIN_FELD", "no"}, {"BERATER_ORT", "yes"}}},
  };
  for (const auto& c : cases) {
    const std::string name = c.arguments.front();
    const ProgramRun run_ = start(c.arguments);
    EXPECT_EQ(run_.status, 0) << name << ": " << run_.error;
    const auto table = cells(run_.output);
    // The one added is the header row. This has to be an assertion, since the loop reads table[i +
    // 1] and would run past the end of a shorter table.
    ASSERT_EQ(table.size(), c.starts.size() + 1) << name << ":\n" << run_.output;
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      const auto& line = table[i + 1];
      const auto& start_ = c.starts[i];
      // Makes sure the row has enough cells before the range below is taken from it; a row such as
      // "38 no" has just two.
      ASSERT_GE(line.size(), start_.size()) << name << ":\n" << run_.output;
      EXPECT_EQ(std::vector<std::string>(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(start_.size())),
                start_)
          << name << ":\n"
          << run_.output;
    }
  }
}

TEST(FeldinfoProgram, RegisterAsText) {
  const ProgramRun run_ = start({"register"});
  ASSERT_EQ(run_.status, 0) << run_.error;
  std::string years;
  for (const std::string& year : registeredPeriods()) {
    // Puts one blank between the years and none before the first, as the expected row has them:
    // "2008" and then "2002" give "2008 2002".
    years += (years.empty() ? "" : " ") + year;
  }
  const std::vector<std::string> expected = {
      "types              1",
      "produktVersion     11, 5, 10, 29969",
      "fileVersion        2010, 1, 28, 0",
      "extension 1        PLUGIN_NAMESPACE_get_feldinfo_service_instance",
      "  unterfallart 57  " + years,
      "  unterfallart 58  " + years,
  };
  // Compares whole lines, so the blanks that align the values count too, unlike in
  // TextOutputHasOneRowPerFieldOrForm, which looks only at words.
  EXPECT_EQ(lines(run_.output), expected) << run_.output;
}

}  // namespace
