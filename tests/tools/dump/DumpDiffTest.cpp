#include "tools/dump/DumpDiff.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "tests/support/ScratchFolder.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/JsonDiff.h"
#include "tools/dump/Terms.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::answerChanges;
using feldstamm::dump::changeText;
using feldstamm::dump::compareDumps;
using feldstamm::dump::DiffFormat;
using feldstamm::dump::DiffOptions;
using feldstamm::dump::longestDumpLine;
using feldstamm::dump::OneSided;
using nlohmann::ordered_json;

// Lines of small dumps, in their order.
const std::string registerA = R"({"query":{"op":"register"},"answer":{"types":[1],"fileVersion":"1"}})";
const std::string registerB = R"({"query":{"op":"register"},"answer":{"types":[1],"fileVersion":"2"}})";
const std::string format09 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":true,"format":"C"}})";
const std::string format09Other =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":false}})";
const std::string format10 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"answer":{"returned":false}})";
const std::string formulare =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"A","sortId":1}]}})";
const std::string formsTwo =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"B","sortId":1},{"name":"C","sortId":2}]}})";
// The answer of formulare, its members in another order.
const std::string formsReordered =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"sortId":1,"name":"A"}]}})";

std::string zeilen(const std::vector<std::string>& liste) {
  std::string text;
  for (const std::string& zeile : liste) {
    text += zeile + "\n";
  }
  return text;
}

// The members "m0":0,"m1":1,... of an object.
std::string manyMembers(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text;
}

struct Result {
  int status;
  std::string ausgabe;
};

DiffOptions inFormat(DiffFormat format, bool summary = false) {
  DiffOptions options;
  options.format = format;
  options.summary = summary;
  return options;
}

Result vergleiche(const std::vector<std::string>& alt, const std::vector<std::string>& neu,
                  const DiffOptions& options = {}) {
  const feldstamm::test::ScratchFolder ordner("abzugsvergleich");
  std::ostringstream ausgabe;
  const int status = compareDumps(ordner.datei("alt", zeilen(alt)), ordner.datei("neu", zeilen(neu)), options, ausgabe);
  return {status, ausgabe.str()};
}

TEST(DumpDiff, TextOfTheDifferences) {
  struct Fall {
    const char* name;
    std::vector<std::string> alt;
    std::vector<std::string> neu;
    Result erwartet;
  };
  const Fall faelle[] = {
      {"equal", {format09, format10, registerA}, {format09, format10, registerA}, {0, ""}},
      // the order of members is what a dump fixes: a change of it is one
      {"members in another order",
       {formulare, registerA},
       {formsReordered, registerA},
       {1,
        "getFormulare unterfallart=57 jahr=2010\n"
        "  forms[0]: {\"name\":\"A\",\"sortId\":1} -> {\"sortId\":1,\"name\":\"A\"}\n"
        "1 changed, 0 only in OLD, 0 only in NEW\n"}},
      {"changed members",
       {format09, registerA},
       {format09Other, registerB},
       {1,
        "getFeldFormat unterfallart=58 jahr=2010 field=\"09\"\n"
        "  returned: true -> false\n"
        "  format: \"C\" -> (none)\n"
        "register\n"
        "  fileVersion: \"1\" -> \"2\"\n"
        "2 changed, 0 only in OLD, 0 only in NEW\n"}},
      // a list as a sequence: the element in the place of another compared
      // with it, the one more inserted whole
      {"array elements",
       {formulare, registerA},
       {formsTwo, registerA},
       {1,
        "getFormulare unterfallart=57 jahr=2010\n"
        "  forms[0].name: \"A\" -> \"B\"\n"
        "  forms: + {\"name\":\"C\",\"sortId\":2} at [1]\n"
        "1 changed, 0 only in OLD, 0 only in NEW\n"}},
      {"queries of one side",
       {format10, formulare, registerA},
       {format09, format10, registerA},
       {1,
        "only in NEW: getFeldFormat unterfallart=58 jahr=2010 field=\"09\"\n"
        "only in OLD: getFormulare unterfallart=57 jahr=2010\n"
        "0 changed, 1 only in OLD, 1 only in NEW\n"}},
  };
  for (const Fall& fall : faelle) {
    const Result ergebnis = vergleiche(fall.alt, fall.neu);
    EXPECT_EQ(ergebnis.status, fall.erwartet.status) << fall.name;
    EXPECT_EQ(ergebnis.ausgabe, fall.erwartet.ausgabe) << fall.name;
  }
}

TEST(DumpDiff, JsonOfTheDifferences) {
  const Result ergebnis = vergleiche({format09, formsTwo, registerA}, {format09Other, format10, formulare, registerA},
                                     inFormat(DiffFormat::json));
  EXPECT_EQ(ergebnis.status, 1);
  EXPECT_EQ(nlohmann::json::parse(ergebnis.ausgabe), nlohmann::json::parse(R"({"differences":[
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},
       "changes":[{"member":"returned","old":true,"new":false},{"member":"format","old":"C"}]},
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"onlyIn":"NEW"},
      {"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},
       "changes":[{"member":"forms[0].name","old":"B","new":"A"},
                  {"member":"forms","removed":{"name":"C","sortId":2},"at":1}]}],
    "changed":2,"onlyInOld":0,"onlyInNew":1})"));

  const Result gleich = vergleiche({format09, registerA}, {format09, registerA}, inFormat(DiffFormat::json));
  EXPECT_EQ(gleich.status, 0);
  EXPECT_EQ(gleich.ausgabe, "{\"differences\":[],\"changed\":0,\"onlyInOld\":0,\"onlyInNew\":0}\n");
}

// Two answers that differ are a change, and each change has a path of its
// own: a member's name that could read as a path is written as a string.
TEST(DumpDiff, EveryDifferenceOfTwoAnswersHasAPathOfItsOwn) {
  struct Case {
    const char* old;
    const char* neu;
    std::vector<std::string> changes;  // "PATH: OLD -> NEW"
  };
  const Case cases[] = {
      {R"({"format":{"c":"C"}})",
       R"({"format.c":"C"})",
       {R"(format.c: "C" -> (none))", R"("format.c": (none) -> "C")"}},
      {R"({"forms":["x"]})", R"({"forms[0]":"x"})", {R"(forms[0]: "x" -> (none))", R"("forms[0]": (none) -> "x")"}},
      {R"({"a b":1,"":2})", R"({"a b":3,"":2})", {R"("a b": 1 -> 3)"}},
      {R"({"":1})", R"({"":2})", {R"("": 1 -> 2)"}},
      // another order of the same members, at the top and further down
      {R"({"returned":true,"format":"C"})",
       R"({"format":"C","returned":true})",
       {R"((answer): {"returned":true,"format":"C"} -> {"format":"C","returned":true})"}},
      {R"({"meta":{"a":1,"b":2},"x":1})",
       R"({"meta":{"b":2,"a":1},"x":2})",
       {R"(meta: {"a":1,"b":2} -> {"b":2,"a":1})", "x: 1 -> 2"}},
      // a member added between two, the others keeping their order
      {R"({"a":1,"c":3})", R"({"a":1,"b":2,"c":3})", {"b: (none) -> 2"}},
      // another kind of value
      {R"({"format":{"c":"C"}})", R"({"format":"C"})", {R"(format: {"c":"C"} -> "C")"}},
      {R"({"forms":[]})", R"({"forms":{}})", {"forms: [] -> {}"}},
      {R"({"forms":[]})", R"({"forms":[{"name":"A"}]})", {R"(forms: + {"name":"A"} at [0])"}},
      {R"({"forms":[{}]})", R"({"forms":[]})", {"forms: - {} at [0]"}},
      {R"(5)", R"({})", {"(answer): 5 -> {}"}},
      {R"({"a":1})", R"({"a":1})", {}},
  };
  for (const Case& c : cases) {
    const ordered_json old = ordered_json::parse(c.old);
    const ordered_json neu = ordered_json::parse(c.neu);
    std::vector<std::string> found;
    for (const auto& change : answerChanges(old, neu)) {
      found.push_back(change.member + ": " + changeText(change));
    }
    EXPECT_EQ(found, c.changes) << c.old << " -> " << c.neu;
  }

  // Through the program's diff: a difference, not silence.
  const Result result = vergleiche({R"({"query":{"op":"getFeldFormat"},"answer":{"format":{"c":"C"}}})", registerA},
                                   {R"({"query":{"op":"getFeldFormat"},"answer":{"format.c":"C"}})", registerA});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.ausgabe,
            "getFeldFormat\n"
            "  format.c: \"C\" -> (none)\n"
            "  \"format.c\": (none) -> \"C\"\n"
            "1 changed, 0 only in OLD, 0 only in NEW\n");
}

TEST(DumpDiff, TroubleWithAFile) {
  struct Fall {
    const char* name;
    std::string alt;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"not JSON", zeilen({format09, "kein json"}), "OLD '@' line 2 is not a line of a dump"},
      {"no query", "{\"answer\":{}}\n", "OLD '@' line 1 is not a line of a dump"},
      {"no op", "{\"query\":{},\"answer\":{}}\n", "OLD '@' line 1 is not a line of a dump"},
      {"more members", "{\"query\":{\"op\":\"x\"},\"answer\":{},\"mehr\":1}\n", "OLD '@' line 1 is not a line"},
      {"out of order", zeilen({format10, format09}), "OLD '@' line 2 sorts before the line before"},
      {"twice", zeilen({format09, format09}), "OLD '@' line 2 asks the query of the line before again"},
      // bounded before the JSON library sees the line
      {"a line longer than any of a dump", zeilen({format09, std::string(longestDumpLine + 1, 'x')}),
       "OLD '@' line 2 is longer than " + std::to_string(longestDumpLine) + " bytes (no line of a dump is longer)"},
      {"no line end at all", std::string(longestDumpLine + 100'000, '\0'), "OLD '@' line 1 is longer than"},
      {"nested 60000 deep",
       R"({"query":{"op":"x"},"answer":)" + std::string(60'000, '[') + std::string(60'000, ']') + "}\n",
       "OLD '@' line 1 is nested deeper than 7 levels of arrays and objects"},
      {"an object of 100000 members", R"({"query":{"op":"x"},"answer":{)" + manyMembers(100'000) + "}}\n",
       "OLD '@' line 1 has an object of more than 32 members"},
      // a file without a dump's lines is no dump, not one that asked nothing
      {"empty", "", "OLD '@' holds no dump: it has no line (write it with feldinfo dump)"},
      {"no register line", zeilen({format09, format10}),
       "OLD '@' holds no dump: it has no register line (write it with feldinfo dump)"},
  };
  for (const Fall& fall : faelle) {
    const feldstamm::test::ScratchFolder ordner("abzugsvergleich_fehler");
    const std::string alt = ordner.datei("alt", fall.alt);
    const std::string neu = ordner.datei("neu", zeilen({format09, format10, registerA}));
    std::ostringstream ausgabe;
    try {
      compareDumps(alt, neu, {}, ausgabe);
      ADD_FAILURE() << fall.name << ": no error";
    } catch (const UsageError& fehler) {
      std::string erwartet = fall.meldung;
      erwartet.replace(erwartet.find('@'), 1, alt);
      EXPECT_EQ(std::string(fehler.what()).rfind(erwartet, 0), 0u) << fall.name << ": " << fehler.what();
    }
  }

  const feldstamm::test::ScratchFolder ordner("abzugsvergleich_fehlt");
  const std::string da = ordner.datei("da", zeilen({format09}));
  std::ostringstream ausgabe;
  try {
    compareDumps(da, ordner.pfad + "/fehlt", {}, ausgabe);
    ADD_FAILURE() << "no error for a missing NEW";
  } catch (const UsageError& fehler) {
    EXPECT_EQ(std::string(fehler.what()), "cannot read NEW '" + ordner.pfad + "/fehlt': No such file or directory");
  }
}

// A list is compared as a sequence, as the host receives it: what is
// inserted, removed or moved shows once, not as a change at every later
// index; elements between the same common ones are compared in turn.
TEST(DumpDiff, ListsAreComparedAsSequences) {
  const struct {
    const char* old;
    const char* neu;
    std::vector<std::string> changes;
  } cases[] = {
      // a year inserted among the registered periods, in their fixed order
      {R"({"vz":["2008","2009","2010","2002","2003","2004"]})",
       R"({"vz":["2008","2009","2010","2011","2002","2003","2004"]})",
       {R"(vz: + "2011" at [3])"}},
      {R"({"vz":["2008","2009","2010","2002","2003"]})",
       R"({"vz":["2009","2010","2002","2003"]})",
       {R"(vz: - "2008" at [0])"}},
      {R"({"vz":["a","b","c","d"]})", R"({"vz":["b","c","d","a"]})", {R"(vz: "a" moved from [0] to [3])"}},
      // between common elements: compared in turn, the rest inserted or removed
      {R"({"forms":[{"n":"A"},{"n":"B"},{"n":"C"}]})",
       R"({"forms":[{"n":"A"},{"n":"X"},{"n":"C"}]})",
       {R"(forms[1].n: "B" -> "X")"}},
      {R"({"forms":[{"n":"A"},{"n":"C"}]})",
       R"({"forms":[{"n":"A"},{"n":"B"},{"n":"D"},{"n":"C"}]})",
       {R"(forms: + {"n":"B"} at [1])", R"(forms: + {"n":"D"} at [2])"}},
      {R"({"x":[1,2,3]})", R"({"x":[4,5]})", {"x[0]: 1 -> 4", "x[1]: 2 -> 5", "x: - 3 at [2]"}},
      {R"({"x":[1,1,2]})", R"({"x":[1,2,1]})", {"x: 1 moved from [1] to [2]"}},
  };
  for (const auto& c : cases) {
    const ordered_json old = ordered_json::parse(c.old);
    const ordered_json neu = ordered_json::parse(c.neu);
    std::vector<std::string> found;
    for (const auto& change : answerChanges(old, neu)) {
      found.push_back(change.member + ": " + changeText(change));
    }
    EXPECT_EQ(found, c.changes) << c.old << " -> " << c.neu;
  }

  // As JSON: where an element went, by its kind.
  const Result json =
      vergleiche({R"({"query":{"op":"register"},"answer":{"vz":["a","b","c"]}})"},
                 {R"({"query":{"op":"register"},"answer":{"vz":["b","c","a","d"]}})"}, inFormat(DiffFormat::json));
  EXPECT_EQ(nlohmann::json::parse(json.ausgabe).at("differences").at(0).at("changes"), nlohmann::json::parse(R"([
      {"member":"vz","moved":"a","from":0,"to":2},{"member":"vz","inserted":"d","at":3}])"));
}

// The filters keep the queries that each kind given matches, one of its
// values being enough; the status follows what they keep.
TEST(DumpDiff, FiltersNarrowTheQueriesAndTheStatus) {
  const std::string meta58 =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2005,"field":"09","lfdNr":0,"zeile":0},"answer":{"meta":{"maxLaenge":95}}})";
  const std::string meta58Neu =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2005,"field":"09","lfdNr":0,"zeile":0},"answer":{"meta":{"maxLaenge":96}}})";
  const std::string metaName =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":"USt1A","jahr":2006,"field":"10","lfdNr":0,"zeile":0},"answer":{"returned":false}})";
  const std::string metaNameNeu =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":"USt1A","jahr":2006,"field":"10","lfdNr":0,"zeile":0},"answer":{"returned":true}})";
  std::vector<std::string> alt = {format09, meta58, metaName, registerA};
  std::vector<std::string> neu = {format09Other, meta58Neu, metaNameNeu, registerB};
  std::sort(alt.begin(), alt.end());
  std::sort(neu.begin(), neu.end());
  const auto gefiltert = [](auto setzen) {
    DiffOptions options;
    setzen(options.filter);
    return options;
  };
  using Filter = feldstamm::dump::QueryFilter;
  const struct {
    const char* name;
    DiffOptions options;
    int status;
    std::size_t changed;  // the count in the last line
  } cases[] = {
      {"none", {}, 1, 4},
      {"an operation", gefiltert([](Filter& f) { f.ops = {"getFeldFormat"}; }), 1, 1},
      {"register, which has no field", gefiltert([](Filter& f) { f.ops = {"register"}; }), 1, 1},
      {"two operations", gefiltert([](Filter& f) {
         f.ops = {"register", "getFeldFormat"};
       }),
       1, 2},
      {"a field", gefiltert([](Filter& f) { f.fields = {"09"}; }), 1, 2},
      {"a field and an operation", gefiltert([](Filter& f) {
         f.fields = {"09"};
         f.ops = {"getFeldFormat"};
       }),
       1, 1},
      {"a year", gefiltert([](Filter& f) { f.years = {2005}; }), 1, 1},
      {"a year nothing asks", gefiltert([](Filter& f) { f.years = {2003}; }), 0, 0},
      // the sub-case type as the dump writes it: 58 a number, USt1A a name
      {"a number", gefiltert([](Filter& f) { f.unterfallarten = {"58"}; }), 1, 2},
      {"a name", gefiltert([](Filter& f) { f.unterfallarten = {"USt1A"}; }), 1, 1},
      {"a number as the name it is not", gefiltert([](Filter& f) { f.unterfallarten = {"058"}; }), 0, 0},
      {"nothing matches all", gefiltert([](Filter& f) {
         f.fields = {"10"};
         f.years = {2005};
       }),
       0, 0},
  };
  for (const auto& c : cases) {
    const Result ergebnis = vergleiche(alt, neu, c.options);
    EXPECT_EQ(ergebnis.status, c.status) << c.name;
    const std::string schluss = std::to_string(c.changed) + " changed, 0 only in OLD, 0 only in NEW\n";
    EXPECT_EQ(ergebnis.ausgabe.empty()
                  ? ""
                  : ergebnis.ausgabe.substr(ergebnis.ausgabe.rfind('\n', ergebnis.ausgabe.size() - 2) + 1),
              c.changed == 0 ? "" : schluss)
        << c.name << ":\n"
        << ergebnis.ausgabe;
  }
}

// The summary: a line for each change of a member and where it occurs,
// the fields whose queries share both on one line; the queries of one side
// by where they are; the counts.
TEST(DumpDiff, SummaryGathersTheChangesByFieldAndMember) {
  const auto meta = [](const char* unterfallart, int jahr, const char* feld, int zeile, int laenge) {
    return std::string(R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":)") + unterfallart +
           R"(,"jahr":)" + std::to_string(jahr) + R"(,"field":")" + feld + R"(","lfdNr":0,"zeile":)" +
           std::to_string(zeile) + R"(},"answer":{"returned":true,"meta":{"maxLaenge":)" + std::to_string(laenge) +
           "}}}";
  };
  const auto format = [](int jahr, const char* feld, const char* code) {
    return std::string(R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":)") + std::to_string(jahr) +
           R"(,"field":")" + feld + R"("},"answer":{"returned":true,"format":")" + code + "\"}}";
  };
  std::vector<std::string> alt;
  std::vector<std::string> neu;
  // 09 and 10 go from C to N in 2005 and 2006; 11 goes from C to N in 2005 alone.
  for (const int jahr : {2005, 2006}) {
    for (const char* feld : {"09", "10", "11"}) {
      alt.push_back(format(jahr, feld, "C"));
      neu.push_back(format(jahr, feld, std::string(feld) == "11" && jahr == 2006 ? "C" : "N"));
    }
  }
  // 09's maxLaenge from 95 to 96 in three years, for two sub-case types and two line indexes.
  for (const char* unterfallart : {"57", "58"}) {
    for (const int jahr : {2002, 2003, 2004}) {
      for (const int zeile : {0, 1}) {
        alt.push_back(meta(unterfallart, jahr, "09", zeile, 95));
        neu.push_back(meta(unterfallart, jahr, "09", zeile, 96));
      }
    }
  }
  // A year that NEW alone asks, for two fields; one field of OLD alone.
  for (const char* feld : {"09", "10"}) {
    neu.push_back(format(2011, feld, "C"));
  }
  alt.push_back(format(2006, "99", "C"));
  alt.push_back(R"({"query":{"op":"register"},"answer":{"vz":["2008","2009","2010","2002"]}})");
  neu.push_back(R"({"query":{"op":"register"},"answer":{"vz":["2008","2009","2010","2011","2002"]}})");
  std::sort(alt.begin(), alt.end());
  std::sort(neu.begin(), neu.end());

  const Result text = vergleiche(alt, neu, inFormat(DiffFormat::text, true));
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.ausgabe,
            "-         register                    -       -          1 query     vz: + \"2011\" at [3]\n"
            "2 fields  getFeldFormat               58      2005-2006  4 queries   format: \"C\" -> \"N\"\n"
            "09        getKennzahlMetaInformation  57, 58  2002-2004  12 queries  meta.maxLaenge: 95 -> 96\n"
            "11        getFeldFormat               58      2005       1 query     format: \"C\" -> \"N\"\n"
            "2 fields  getFeldFormat               58      2011       2 queries   only in NEW\n"
            "99        getFeldFormat               58      2006       1 query     only in OLD\n"
            "18 changed, 1 only in OLD, 2 only in NEW\n");

  const Result json = vergleiche(alt, neu, inFormat(DiffFormat::json, true));
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(nlohmann::json::parse(json.ausgabe), nlohmann::json::parse(R"({"summary":[
      {"member":"vz","inserted":"2011","at":3,"ops":["register"],"unterfallarten":[],"jahre":[],"queries":1},
      {"fields":["09","10"],"member":"format","old":"C","new":"N","ops":["getFeldFormat"],
       "unterfallarten":[58],"jahre":[2005,2006],"queries":4},
      {"fields":["09"],"member":"meta.maxLaenge","old":95,"new":96,"ops":["getKennzahlMetaInformation"],
       "unterfallarten":[57,58],"jahre":[2002,2003,2004],"queries":12},
      {"fields":["11"],"member":"format","old":"C","new":"N","ops":["getFeldFormat"],
       "unterfallarten":[58],"jahre":[2005],"queries":1},
      {"onlyIn":"NEW","fields":["09","10"],"ops":["getFeldFormat"],"unterfallarten":[58],"jahre":[2011],"queries":2},
      {"onlyIn":"OLD","fields":["99"],"ops":["getFeldFormat"],"unterfallarten":[58],"jahre":[2006],"queries":1}],
    "changed":18,"onlyInOld":1,"onlyInNew":2})"));

  // As Markdown: one table, the ids, members and changes as code, '|' kept
  // inside its cell.
  const Result markdown = vergleiche(
      {R"({"query":{"op":"getFeldFormat","unterfallart":"a|b","jahr":2005,"field":"09"},"answer":{"format":"`"}})",
       registerA},
      {R"({"query":{"op":"getFeldFormat","unterfallart":"a|b","jahr":2005,"field":"09"},"answer":{"format":"|"}})",
       registerA},
      inFormat(DiffFormat::markdown, true));
  EXPECT_EQ(markdown.status, 1);
  EXPECT_EQ(markdown.ausgabe,
            "| fields | operations | sub-case types | years | queries | change |\n"
            "| --- | --- | --- | --- | ---: | --- |\n"
            "| `09` | getFeldFormat | a\\|b | 2005 | 1 | `format`: ``\"`\" -> \"\\|\"`` |\n"
            "\n"
            "1 changed, 0 only in OLD, 0 only in NEW\n");

  // Nothing to summarise: no text, and JSON that says so.
  EXPECT_EQ(vergleiche(alt, alt, inFormat(DiffFormat::text, true)).ausgabe, "");
  EXPECT_EQ(vergleiche(alt, alt, inFormat(DiffFormat::json, true)).ausgabe,
            "{\"summary\":[],\"changed\":0,\"onlyInOld\":0,\"onlyInNew\":0}\n");
}

}  // namespace
