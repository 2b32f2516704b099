/*
 * Compares small dumps and checks the reported differences, the status and the refusals. Most
 * cases join query lines into text, write an OLD and a NEW file to a scratch folder and hand both
 * paths to compareDumps, which prints text or JSON to a stream. The paths of single differences
 * are checked on answerChanges, with parsed answers and no files. A dump must be sorted and ask a
 * query once, so the lists of lines keep that order except where its breach is the case. Status 0
 * means equal and 1 different, while an unusable file throws UsageError.
 */
#include "tools/feldinfo_cli/DumpDiff.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "tests/support/ScratchFolder.h"
#include "tools/feldinfo_cli/DumpReader.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::feldinfo_cli::answerChanges;
using feldstamm::feldinfo_cli::compareDumps;
using feldstamm::feldinfo_cli::longestDumpLine;
using nlohmann::ordered_json;

// Lines of small dumps, in their order.
const std::string registerA = R"({"query":{"op":"register"},"answer":{"types":[1],"fileVersion":"1"}})";
// Same query as registerA with another fileVersion: the pair counts as one changed query, not as
// one lost and one added.
const std::string registerB = R"({"query":{"op":"register"},"answer":{"types":[1],"fileVersion":"2"}})";
const std::string format09 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":true,"format":"C"}})";
// Asks what format09 asks but answers without format, so the pair gives one changed member
// (returned) and one without a new value (format).
const std::string format09Other =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":false}})";
// Sorts directly after format09, since "09" comes before "10" as text.
const std::string format10 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"answer":{"returned":false}})";
const std::string formulare =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"A","sortId":1}]}})";
const std::string formsTwo =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"B","sortId":1},{"name":"C","sortId":2}]}})";
// The answer of formulare, its members in another order.
const std::string formsReordered =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"sortId":1,"name":"A"}]}})";

// Ends each line with a line feed, the last one too. An empty list gives an empty file, which
// compareDumps takes as a dump without queries.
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
  // The index keeps the names distinct, so a large object is refused for its number of members and
  // not for a repeated name.
  for (std::size_t i = 0; i < count; ++i) {
    text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text;
}

struct Result {
  int status;
  std::string ausgabe;
};

// alt becomes the OLD file and neu the NEW one. The scratch folder is a local, so it outlives the
// call that reads the files. A UsageError is not caught here and fails the calling test.
Result vergleiche(const std::vector<std::string>& alt, const std::vector<std::string>& neu, bool json = false) {
  const feldstamm::test::ScratchFolder ordner("abzugsvergleich");
  std::ostringstream ausgabe;
  const int status = compareDumps(ordner.datei("alt", zeilen(alt)), ordner.datei("neu", zeilen(neu)), json, ausgabe);
  return {status, ausgabe.str()};
}

TEST(DumpDiff, TextOfTheDifferences) {
  struct Fall {
    const char* name;
    std::vector<std::string> alt;
    std::vector<std::string> neu;
    Result erwartet;
  };
  // Differences come out in the order of the queries, both sides merged: in "queries of one side"
  // field 09 of NEW is reported before register of OLD, and field 10, equal on both sides, shows
  // nowhere. The line of counts is printed only if something differs.
  const Fall faelle[] = {
      {"equal", {format09, format10, registerA}, {format09, format10, registerA}, {0, ""}},
      {"both empty", {}, {}, {0, ""}},
      // the order of members is what a dump fixes: a change of it is one
      {"members in another order",
       {formulare},
       {formsReordered},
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
      {"array elements",
       {formulare},
       {formsTwo},
       {1,
        "getFormulare unterfallart=57 jahr=2010\n"
        "  forms[0].name: \"A\" -> \"B\"\n"
        "  forms[1].name: (none) -> \"C\"\n"
        "  forms[1].sortId: (none) -> 2\n"
        "1 changed, 0 only in OLD, 0 only in NEW\n"}},
      {"queries of one side",
       {format10, registerA},
       {format09, format10},
       {1,
        "only in NEW: getFeldFormat unterfallart=58 jahr=2010 field=\"09\"\n"
        "only in OLD: register\n"
        "0 changed, 1 only in OLD, 1 only in NEW\n"}},
      {"one side empty",
       {},
       {format09},
       {1,
        "only in NEW: getFeldFormat unterfallart=58 jahr=2010 field=\"09\"\n"
        "0 changed, 0 only in OLD, 1 only in NEW\n"}},
  };
  for (const Fall& fall : faelle) {
    const Result ergebnis = vergleiche(fall.alt, fall.neu);
    EXPECT_EQ(ergebnis.status, fall.erwartet.status) << fall.name;
    EXPECT_EQ(ergebnis.ausgabe, fall.erwartet.ausgabe) << fall.name;
  }
}

TEST(DumpDiff, JsonOfTheDifferences) {
  const Result ergebnis = vergleiche({format09, registerA}, {format09Other, format10}, true);
  EXPECT_EQ(ergebnis.status, 1);
  // Both sides are parsed, so spacing and the order of members are free, while the order of the
  // differences array counts. A member gone from NEW has no "new" key.
  EXPECT_EQ(nlohmann::json::parse(ergebnis.ausgabe), nlohmann::json::parse(R"({"differences":[
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},
       "changes":[{"member":"returned","old":true,"new":false},{"member":"format","old":"C"}]},
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"onlyIn":"NEW"},
      {"query":{"op":"register"},"onlyIn":"OLD"}],
    "changed":1,"onlyInOld":1,"onlyInNew":1})"));

  const Result gleich = vergleiche({format09}, {format09}, true);
  EXPECT_EQ(gleich.status, 0);
  // Compared as raw text with its line end: the JSON form prints a whole object even for equal
  // dumps, where the text form prints nothing.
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
  // A difference is reported at the deepest member that differs. An empty object has no member to
  // name, so it is reported whole: [{}] against [] gives forms[0], but [] against [{"name":"A"}]
  // gives forms[0].name.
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
      {R"({"forms":[]})", R"({"forms":[{"name":"A"}]})", {R"(forms[0].name: (none) -> "A")"}},
      {R"({"forms":[{}]})", R"({"forms":[]})", {"forms[0]: {} -> (none)"}},
      {R"(5)", R"({})", {"(answer): 5 -> {}"}},
      {R"({"a":1})", R"({"a":1})", {}},
  };
  for (const Case& c : cases) {
    // ordered_json keeps the members as written; plain nlohmann::json sorts them by name, and the
    // cases that differ in order alone would compare equal.
    const ordered_json old = ordered_json::parse(c.old);
    const ordered_json neu = ordered_json::parse(c.neu);
    std::vector<std::string> found;
    for (const auto& change : answerChanges(old, neu)) {
      // dump() puts quotes around a string, so a missing value, written (none), cannot be mistaken
      // for the string "(none)".
      found.push_back(change.member + ": " + (change.old ? change.old->dump() : "(none)") + " -> " +
                      (change.neu ? change.neu->dump() : "(none)"));
    }
    EXPECT_EQ(found, c.changes) << c.old << " -> " << c.neu;
  }

  // Through the program's diff: a difference, not silence.
  const Result result = vergleiche({R"({"query":{"op":"getFeldFormat"},"answer":{"format":{"c":"C"}}})"},
                                   {R"({"query":{"op":"getFeldFormat"},"answer":{"format.c":"C"}})"});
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
    // The beginning of the message, with @ in place of the OLD file's path, which is known only
    // once the scratch folder exists.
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
  };
  for (const Fall& fall : faelle) {
    const feldstamm::test::ScratchFolder ordner("abzugsvergleich_fehler");
    const std::string alt = ordner.datei("alt", fall.alt);
    // NEW is a good dump in every case, so the error has to name OLD.
    const std::string neu = ordner.datei("neu", zeilen({format09, format10}));
    std::ostringstream ausgabe;
    try {
      compareDumps(alt, neu, false, ausgabe);
      // Without this a case that raises no error would pass.
      ADD_FAILURE() << fall.name << ": no error";
    } catch (const UsageError& fehler) {
      std::string erwartet = fall.meldung;
      erwartet.replace(erwartet.find('@'), 1, alt);
      // rfind with position 0 can match at the start only, so this tests for a prefix, and a case
      // may leave out the rest of the message.
      EXPECT_EQ(std::string(fehler.what()).rfind(erwartet, 0), 0u) << fall.name << ": " << fehler.what();
    }
  }

  const feldstamm::test::ScratchFolder ordner("abzugsvergleich_fehlt");
  const std::string da = ordner.datei("da", zeilen({format09}));
  std::ostringstream ausgabe;
  try {
    // OLD is readable and the folder exists, so only the file never written as NEW can fail.
    compareDumps(da, ordner.pfad + "/fehlt", false, ausgabe);
    ADD_FAILURE() << "no error for a missing NEW";
  } catch (const UsageError& fehler) {
    EXPECT_EQ(std::string(fehler.what()), "cannot read NEW '" + ordner.pfad + "/fehlt': No such file or directory");
  }
}

}  // namespace
