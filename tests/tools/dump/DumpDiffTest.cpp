/*
 * Checks the comparison of two dumps: the changes found between two answers, the text, JSON and
 * Markdown written for them, the filters, the summary and the errors for unusable files. Most
 * tests build dump lines as strings, have comparisons() write them to two files and run
 * compareDumps, then check the returned status and what was written; the finer rules on members
 * and lists are checked on answerChanges and changeText directly. A dump has to be sorted by its
 * lines and to hold a register line, or compareDumps throws UsageError, so the dumps below keep to
 * both unless the error is the point. The status is 0 where no difference is left and 1 where
 * there is one.
 */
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
// Asks the same as registerA and differs in fileVersion alone, so the pair gives one changed query
// with one changed member.
const std::string registerB = R"({"query":{"op":"register"},"answer":{"types":[1],"fileVersion":"2"}})";
const std::string format09 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":true,"format":"C"}})";
// The query of format09 with another answer. Against format09 it gives two changes in one query:
// returned goes from true to false, and format is no longer there.
const std::string format09Other =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":false}})";
// Sorts directly after format09, since the lines are alike up to the field id and "09" comes
// before "10". The tests on order and on queries of one side rest on this.
const std::string format10 =
    R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"answer":{"returned":false}})";
// Comes after the getFeldFormat lines although its sub-case type is the smaller one: the operation
// stands first in the line and decides the order, and "getFo" sorts after "getFe".
const std::string forms =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"A","sortId":1}]}})";
// The query of forms with a list that is longer by one: from forms to this, the first element
// changes its name and a second one is inserted; the other way round, the second is removed.
const std::string formsTwo =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"name":"B","sortId":1},{"name":"C","sortId":2}]}})";
// The answer of formulare, its members in another order.
const std::string formsReordered =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"sortId":1,"name":"A"}]}})";

// The last line gets its newline too. An empty list gives an empty text, thus a file without any
// line.
std::string lines(const std::vector<std::string>& list_) {
  std::string text;
  for (const std::string& line : list_) {
    text += line + "\n";
  }
  return text;
}

// The members "m0":0,"m1":1,... of an object.
std::string manyMembers(std::size_t count) {
  std::string text;
  // The braces are left to the caller, who puts the members into an object of an answer. A count
  // of 0 gives an empty text.
  for (std::size_t i = 0; i < count; ++i) {
    text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text;
}

// What a comparison gave: the value that compareDumps returned and everything it wrote to the
// stream.
struct Result {
  int status;
  std::string output;
};

// Sets the two options that most tests vary. The filter stays as a default DiffOptions has it,
// which keeps every query.
DiffOptions inFormat(DiffFormat format, bool summary = false) {
  DiffOptions options;
  options.format = format;
  options.summary = summary;
  return options;
}

// Runs compareDumps on two dumps given as lines and hands back both of its results. The lines are
// written as they come, so the caller has to sort them. A UsageError passes through; the tests
// that expect one call compareDumps themselves, because they need the paths of the files for the
// message.
Result comparisons(const std::vector<std::string>& older, const std::vector<std::string>& newer,
                   const DiffOptions& options = {}) {
  // A named object and not a temporary, so that the folder's lifetime covers the whole comparison.
  const feldstamm::test::ScratchFolder scratch("abzugsvergleich");
  std::ostringstream output;
  const int status =
      compareDumps(scratch.file("alt", lines(older)), scratch.file("neu", lines(newer)), options, output);
  return {status, output.str()};
}

// The text form, checked to the last character: the query as a heading, its changes indented below
// it, the counts at the end.
TEST(DumpDiff, TextOfTheDifferences) {
  struct Case {
    const char* name;
    std::vector<std::string> older;
    std::vector<std::string> newer;
    Result expected_;
  };
  // The counts are of queries, not of members: the row with three changed members ends in "2
  // changed", as they belong to two queries. In the last row 09 sorts before the 10 that OLD
  // starts with, so it is only in NEW; 10 is in both and equal; forms sorts before register, so it
  // is only in OLD. The output follows that order and does not list one side after the other.
  const Case cases_[] = {
      {"equal", {format09, format10, registerA}, {format09, format10, registerA}, {0, ""}},
      // the order of members is what a dump fixes: a change of it is one
      {"members in another order",
       {forms, registerA},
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
       {forms, registerA},
       {formsTwo, registerA},
       {1,
        "getFormulare unterfallart=57 jahr=2010\n"
        "  forms[0].name: \"A\" -> \"B\"\n"
        "  forms: + {\"name\":\"C\",\"sortId\":2} at [1]\n"
        "1 changed, 0 only in OLD, 0 only in NEW\n"}},
      {"queries of one side",
       {format10, forms, registerA},
       {format09, format10, registerA},
       {1,
        "only in NEW: getFeldFormat unterfallart=58 jahr=2010 field=\"09\"\n"
        "only in OLD: getFormulare unterfallart=57 jahr=2010\n"
        "0 changed, 1 only in OLD, 1 only in NEW\n"}},
  };
  for (const Case& case_ : cases_) {
    const Result result = comparisons(case_.older, case_.newer);
    EXPECT_EQ(result.status, case_.expected_.status) << case_.name;
    // Equal dumps give an empty text, without even the line of counts.
    EXPECT_EQ(result.output, case_.expected_.output) << case_.name;
  }
}

// The JSON form. Both sides are parsed into nlohmann::json, which keeps an object's members
// sorted, so the order in which the document writes them is not part of this check; the order of
// the lists is.
TEST(DumpDiff, JsonOfTheDifferences) {
  const Result result = comparisons({format09, formsTwo, registerA}, {format09Other, format10, forms, registerA},
                                    inFormat(DiffFormat::json));
  EXPECT_EQ(result.status, 1);
  // A member that one side lacks has no "old" or no "new", rather than a null: format has just
  // "old":"C". For a removed element, "at" is its index in the old list.
  EXPECT_EQ(nlohmann::json::parse(result.output), nlohmann::json::parse(R"({"differences":[
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},
       "changes":[{"member":"returned","old":true,"new":false},{"member":"format","old":"C"}]},
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"onlyIn":"NEW"},
      {"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},
       "changes":[{"member":"forms[0].name","old":"B","new":"A"},
                  {"member":"forms","removed":{"name":"C","sortId":2},"at":1}]}],
    "changed":2,"onlyInOld":0,"onlyInNew":1})"));

  // Unlike the text form, JSON writes its document for equal dumps as well, so that a reader gets
  // something to parse.
  const Result same = comparisons({format09, registerA}, {format09, registerA}, inFormat(DiffFormat::json));
  EXPECT_EQ(same.status, 0);
  // Compared as text, which fixes the order of the members and the newline at the end, both lost
  // in the parsed comparison above.
  EXPECT_EQ(same.output, "{\"differences\":[],\"changed\":0,\"onlyInOld\":0,\"onlyInNew\":0}\n");
}

// Two answers that differ are a change, and each change has a path of its
// own: a member's name that could read as a path is written as a string.
TEST(DumpDiff, EveryDifferenceOfTwoAnswersHasAPathOfItsOwn) {
  struct Case {
    const char* old;
    const char* newer;
    std::vector<std::string> changes;  // "PATH: OLD -> NEW"
  };
  // The first row shows the clash to avoid: format holding a member c, and a member called
  // "format.c". The nested one is written format.c, the other in quotes, so the two stay apart. A
  // member that the other side lacks is followed down to its values, hence format.c and not format
  // as a whole. A changed order is reported once, at the object whose members moved: "(answer)"
  // for the answer itself, meta for the object inside it.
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
    // ordered_json keeps the members as written. With nlohmann::json both sides would be sorted,
    // and the rows that differ in order alone would find no change.
    const ordered_json old = ordered_json::parse(c.old);
    const ordered_json newer = ordered_json::parse(c.newer);
    std::vector<std::string> found;
    for (const auto& change : answerChanges(old, newer)) {
      // The same form as a line of the text output, without its indent.
      found.push_back(change.member + ": " + changeText(change));
    }
    // Compares the whole list, so the number and the order of the changes count as well. The last
    // row expects none for equal answers.
    EXPECT_EQ(found, c.changes) << c.old << " -> " << c.newer;
  }

  // Through the program's diff: a difference, not silence.
  const Result result = comparisons({R"({"query":{"op":"getFeldFormat"},"answer":{"format":{"c":"C"}}})", registerA},
                                    {R"({"query":{"op":"getFeldFormat"},"answer":{"format.c":"C"}})", registerA});
  // The query has an operation and nothing else, so its heading is the bare name of the operation.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            "getFeldFormat\n"
            "  format.c: \"C\" -> (none)\n"
            "  \"format.c\": (none) -> \"C\"\n"
            "1 changed, 0 only in OLD, 0 only in NEW\n");
}

// Each row is an OLD that cannot be used, against a NEW that can. The file's own path is known
// only once it is written, so the messages have an '@' in its place.
TEST(DumpDiff, TroubleWithAFile) {
  struct Case {
    const char* name;
    std::string older;
    std::string message_;
  };
  // Line numbers count from 1. The line of longestDumpLine + 1 bytes is one byte over the limit,
  // and it comes second to show that the count goes on after a good line. In the last row both
  // lines are well formed and in order, so the missing register line is the only trouble left to
  // report.
  const Case cases_[] = {
      {"not JSON", lines({format09, "kein json"}), "OLD '@' line 2 is not a line of a dump"},
      {"no query", "{\"answer\":{}}\n", "OLD '@' line 1 is not a line of a dump"},
      {"no op", "{\"query\":{},\"answer\":{}}\n", "OLD '@' line 1 is not a line of a dump"},
      {"more members", "{\"query\":{\"op\":\"x\"},\"answer\":{},\"mehr\":1}\n", "OLD '@' line 1 is not a line"},
      {"out of order", lines({format10, format09}), "OLD '@' line 2 sorts before the line before"},
      {"twice", lines({format09, format09}), "OLD '@' line 2 asks the query of the line before again"},
      // bounded before the JSON library sees the line
      {"a line longer than any of a dump", lines({format09, std::string(longestDumpLine + 1, 'x')}),
       "OLD '@' line 2 is longer than " + std::to_string(longestDumpLine) + " bytes (no line of a dump is longer)"},
      {"no line end at all", std::string(longestDumpLine + 100'000, '\0'), "OLD '@' line 1 is longer than"},
      {"nested 60000 deep",
       R"({"query":{"op":"x"},"answer":)" + std::string(60'000, '[') + std::string(60'000, ']') + "}\n",
       "OLD '@' line 1 is nested deeper than 7 levels of arrays and objects"},
      {"an object of 100000 members", R"({"query":{"op":"x"},"answer":{)" + manyMembers(100'000) + "}}\n",
       "OLD '@' line 1 has an object of more than 32 members"},
      // a file without a dump's lines is no dump, not one that asked nothing
      {"empty", "", "OLD '@' holds no dump: it has no line (write it with feldinfo dump)"},
      {"no register line", lines({format09, format10}),
       "OLD '@' holds no dump: it has no register line (write it with feldinfo dump)"},
  };
  for (const Case& case_ : cases_) {
    const feldstamm::test::ScratchFolder scratch("abzugsvergleich_fehler");
    const std::string older = scratch.file("alt", case_.older);
    // Holds a register line and is sorted, so that the error can come from OLD alone.
    const std::string newer = scratch.file("neu", lines({format09, format10, registerA}));
    std::ostringstream output;
    try {
      compareDumps(older, newer, {}, output);
      // Reached only when compareDumps returned without throwing. It marks the test as failed and
      // lets the next row run. An exception of another type is not caught here and ends the test
      // as failed.
      ADD_FAILURE() << case_.name << ": no error";
    } catch (const UsageError& error) {
      std::string expected_ = case_.message_;
      // Each message needs its '@': without one, find gives npos, and replace throws
      // std::out_of_range.
      expected_.replace(expected_.find('@'), 1, older);
      // Compared by its beginning, because several rows give only the first part of the message.
      EXPECT_EQ(std::string(error.what()).rfind(expected_, 0), 0u) << case_.name << ": " << error.what();
    }
  }

  const feldstamm::test::ScratchFolder scratch("abzugsvergleich_fehlt");
  const std::string da = scratch.file("da", lines({format09}));
  std::ostringstream output;
  try {
    // No file of this name is made in the folder. OLD has no register line either, yet the error
    // expected is NEW's: that it cannot be opened is reported before that trouble with OLD.
    compareDumps(da, scratch.path + "/fehlt", {}, output);
    ADD_FAILURE() << "no error for a missing NEW";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot read NEW '" + scratch.path + "/fehlt': No such file or directory");
  }
}

// Trouble after the first difference closes the JSON document as
// incomplete, saying why; text and a summary stay as they were.
TEST(DumpDiff, TroubleClosesTheJsonDocumentAsIncomplete) {
  const feldstamm::test::ScratchFolder scratch("abzugsvergleich_json");
  // The first line is good and differs from NEW's, so one difference is written before the second
  // line turns out to be no line of a dump. That is the state the test needs: output begun, then
  // trouble.
  const std::string older = scratch.file("alt", lines({format09, "kein \"json\\"}));
  const std::string newer = scratch.file("neu", lines({format09Other, format10, registerA}));
  // Holds quotation marks of its own, which the JSON document has to escape; the comparison after
  // parsing below checks that they come back unchanged.
  const std::string message_ =
      "OLD '" + older + "' line 2 is not a line of a dump ({\"query\":{\"op\":...},\"answer\":...})";
  // Of the three, only JSON without a summary is to be closed. The other two rows make sure that
  // no word of "complete" gets into a text or into a JSON summary.
  const struct {
    DiffFormat format;
    bool summary;
    bool closed;
  } cases_[] = {{DiffFormat::json, false, true}, {DiffFormat::text, false, false}, {DiffFormat::json, true, false}};
  for (const auto& case_ : cases_) {
    DiffOptions options;
    options.format = case_.format;
    options.summary = case_.summary;
    std::ostringstream output;
    // The error is thrown in all three cases, also when the document was closed first, so the
    // caller still learns of it.
    EXPECT_THROW(compareDumps(older, newer, options, output), UsageError);
    if (case_.closed) {
      // Parsing is a check in itself: a document left open would make it throw. The one difference
      // found before the trouble has to be in it.
      const ordered_json document = ordered_json::parse(output.str());
      EXPECT_EQ(document.at("differences").size(), 1u);
      EXPECT_EQ(document.at("complete"), false);
      EXPECT_EQ(document.at("error"), message_);
      EXPECT_EQ(output.str().back(), '\n');
    } else {
      EXPECT_EQ(output.str().find("complete"), std::string::npos) << output.str();
    }
  }
}

// A list is compared as a sequence, as the host receives it: what is
// inserted, removed or moved shows once, not as a change at every later
// index; elements between the same common ones are compared in turn.
TEST(DumpDiff, ListsAreComparedAsSequences) {
  // Indexes are those of the list an element is in: for a removal the old one, for an insertion
  // the new one, for a move from the old to the new. In a,b,c,d to b,c,d,a the common part is
  // b,c,d, and the a removed at [0] and inserted at [3] is reported as one move. In 1,2,3 to 4,5
  // nothing is common, so 1 is compared with 4, 2 with 5, and the 3 left over is removed. In 1,1,2
  // to 1,2,1 the first 1 and the 2 stay, and the second 1 moves.
  const struct {
    const char* old;
    const char* newer;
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
    const ordered_json newer = ordered_json::parse(c.newer);
    std::vector<std::string> found;
    for (const auto& change : answerChanges(old, newer)) {
      found.push_back(change.member + ": " + changeText(change));
    }
    // An exact list again: a change reported at every index after an insertion would show as
    // surplus entries.
    EXPECT_EQ(found, c.changes) << c.old << " -> " << c.newer;
  }

  // As JSON: where an element went, by its kind.
  const Result json =
      comparisons({R"({"query":{"op":"register"},"answer":{"vz":["a","b","c"]}})"},
                  {R"({"query":{"op":"register"},"answer":{"vz":["b","c","a","d"]}})"}, inFormat(DiffFormat::json));
  // The key that holds the element names the kind of change: "moved" with "from" and "to",
  // "inserted" with "at". Here b and c are the common part, a goes from 0 to 2, and d is new at 3.
  EXPECT_EQ(nlohmann::json::parse(json.output).at("differences").at(0).at("changes"), nlohmann::json::parse(R"([
      {"member":"vz","moved":"a","from":0,"to":2},{"member":"vz","inserted":"d","at":3}])"));
}

// The filters keep the queries that each kind given matches, one of its
// values being enough; the status follows what they keep.
TEST(DumpDiff, FiltersNarrowTheQueriesAndTheStatus) {
  // The same field as in format09 but another operation and year, so that a filter on the field
  // finds both and one on the operation or the year only one. Its sub-case type is a number.
  const std::string meta58 =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2005,"field":"09","lfdNr":0,"zeile":0},"answer":{"meta":{"maxLaenge":95}}})";
  const std::string meta58Newer =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2005,"field":"09","lfdNr":0,"zeile":0},"answer":{"meta":{"maxLaenge":96}}})";
  // The sub-case type here is a name, written as a JSON string, for the filters that tell names
  // from numbers.
  const std::string metaName =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":"USt1A","jahr":2006,"field":"10","lfdNr":0,"zeile":0},"answer":{"returned":false}})";
  const std::string metaNameNewer =
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":"USt1A","jahr":2006,"field":"10","lfdNr":0,"zeile":0},"answer":{"returned":true}})";
  std::vector<std::string> older = {format09, meta58, metaName, registerA};
  std::vector<std::string> newer = {format09Other, meta58Newer, metaNameNewer, registerB};
  // Every line begins with its query, so sorting whole lines gives the order of a dump. The order
  // is easy to get wrong by hand: the quotation mark of "USt1A" sorts before the digit of 58, so
  // the name comes first.
  std::sort(older.begin(), older.end());
  std::sort(newer.begin(), newer.end());
  // Makes options that differ from the defaults in the filter alone. Each row passes a function
  // that fills in just the kinds it is about.
  const auto filtered = [](auto set_) {
    DiffOptions options;
    set_(options.filter);
    return options;
  };
  using Filter = feldstamm::dump::QueryFilter;
  // Without a filter all four queries have changed. Values of one kind add up, and different kinds
  // have to match together: field 09 keeps two queries, with getFeldFormat added one. Field 10 is
  // asked only in 2006, so together with 2005 nothing is left. register has no field and is
  // dropped by a filter on one, which is why 09 gives 2 and not 3. "058" is compared as it is
  // written and does not match 58.
  const struct {
    const char* name;
    DiffOptions options;
    int status;
    std::size_t changed;  // the count in the last line
  } cases[] = {
      {"none", {}, 1, 4},
      {"an operation", filtered([](Filter& f) { f.ops = {"getFeldFormat"}; }), 1, 1},
      {"register, which has no field", filtered([](Filter& f) { f.ops = {"register"}; }), 1, 1},
      {"two operations", filtered([](Filter& f) {
         f.ops = {"register", "getFeldFormat"};
       }),
       1, 2},
      {"a field", filtered([](Filter& f) { f.fields = {"09"}; }), 1, 2},
      {"a field and an operation", filtered([](Filter& f) {
         f.fields = {"09"};
         f.ops = {"getFeldFormat"};
       }),
       1, 1},
      {"a year", filtered([](Filter& f) { f.years = {2005}; }), 1, 1},
      {"a year nothing asks", filtered([](Filter& f) { f.years = {2003}; }), 0, 0},
      // the sub-case type as the dump writes it: 58 a number, USt1A a name
      {"a number", filtered([](Filter& f) { f.unterfallarten = {"58"}; }), 1, 2},
      {"a name", filtered([](Filter& f) { f.unterfallarten = {"USt1A"}; }), 1, 1},
      {"a number as the name it is not", filtered([](Filter& f) { f.unterfallarten = {"058"}; }), 0, 0},
      {"nothing matches all", filtered([](Filter& f) {
         f.fields = {"10"};
         f.years = {2005};
       }),
       0, 0},
  };
  for (const auto& c : cases) {
    const Result result = comparisons(older, newer, c.options);
    EXPECT_EQ(result.status, c.status) << c.name;
    const std::string closing = std::to_string(c.changed) + " changed, 0 only in OLD, 0 only in NEW\n";
    // Takes the last line of the output: the search starts at size - 2, in front of the closing
    // newline, and finds the one before the last line. When the filter keeps nothing, no output is
    // expected at all, not a line with zeros.
    EXPECT_EQ(
        result.output.empty() ? "" : result.output.substr(result.output.rfind('\n', result.output.size() - 2) + 1),
        c.changed == 0 ? "" : closing)
        << c.name << ":\n"
        << result.output;
  }
}

// The summary: a line for each change of a member and where it occurs,
// the fields whose queries share both on one line; the queries of one side
// by where they are; the counts.
TEST(DumpDiff, SummaryGathersTheChangesByFieldAndMember) {
  // Puts the sub-case type into the line without quotation marks, so "57" becomes a number in the
  // dump, whereas the field id stays a string. The parameter line is the query's zeile.
  const auto meta = [](const char* unterfallart, int year, const char* field, int line, int length) {
    return std::string(R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":)") + unterfallart +
           R"(,"jahr":)" + std::to_string(year) + R"(,"field":")" + field + R"(","lfdNr":0,"zeile":)" +
           std::to_string(line) + R"(},"answer":{"returned":true,"meta":{"maxLaenge":)" + std::to_string(length) +
           "}}}";
  };
  // Builds a query for sub-case type 58 that was answered with the given format code.
  const auto format = [](int year, const char* field, const char* code) {
    return std::string(R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":)") + std::to_string(year) +
           R"(,"field":")" + field + R"("},"answer":{"returned":true,"format":")" + code + "\"}}";
  };
  std::vector<std::string> older;
  std::vector<std::string> newer;
  // 09 and 10 go from C to N in 2005 and 2006; 11 goes from C to N in 2005 alone.
  for (const int year : {2005, 2006}) {
    for (const char* field : {"09", "10", "11"}) {
      older.push_back(format(year, field, "C"));
      // Field 11 keeps its C in 2006. It then has the same change as 09 and 10 but not in the same
      // years, which must keep it off their line.
      newer.push_back(format(year, field, std::string(field) == "11" && year == 2006 ? "C" : "N"));
    }
  }
  // 09's maxLaenge from 95 to 96 in three years, for two sub-case types and two line indexes.
  for (const char* unterfallart : {"57", "58"}) {
    // Two sub-case types, three years and two line indexes give 12 queries with one and the same
    // change, which the summary has to gather into a single line.
    for (const int year : {2002, 2003, 2004}) {
      for (const int line : {0, 1}) {
        older.push_back(meta(unterfallart, year, "09", line, 95));
        newer.push_back(meta(unterfallart, year, "09", line, 96));
      }
    }
  }
  // A year that NEW alone asks, for two fields; one field of OLD alone.
  for (const char* field : {"09", "10"}) {
    // register below lists its years under a plain vz, and 2011 is expected as only in NEW,
    // without a comparison with 2010. The next test has the register answer that brings that
    // about.
    newer.push_back(format(2011, field, "C"));
  }
  older.push_back(format(2006, "99", "C"));
  older.push_back(R"({"query":{"op":"register"},"answer":{"vz":["2008","2009","2010","2002"]}})");
  newer.push_back(R"({"query":{"op":"register"},"answer":{"vz":["2008","2009","2010","2011","2002"]}})");
  // The lines were added group by group and not in the order of a dump, so both lists have to be
  // sorted before they are written.
  std::sort(older.begin(), older.end());
  std::sort(newer.begin(), newer.end());

  const Result text = comparisons(older, newer, inFormat(DiffFormat::text, true));
  EXPECT_EQ(text.status, 1);
  // 09 and 10 share change and years and become "2 fields" with 2 x 2 = 4 queries. The last line
  // counts queries, not lines of the summary: 1 for register, 4, 12 and 1 make 18 changed. The
  // columns are as wide as their longest entry, and a '-' stands where a query has no field, type
  // or year.
  EXPECT_EQ(text.output,
            "-         register                    -       -          1 query     vz: + \"2011\" at [3]\n"
            "2 fields  getFeldFormat               58      2005-2006  4 queries   format: \"C\" -> \"N\"\n"
            "09        getKennzahlMetaInformation  57, 58  2002-2004  12 queries  meta.maxLaenge: 95 -> 96\n"
            "11        getFeldFormat               58      2005       1 query     format: \"C\" -> \"N\"\n"
            "2 fields  getFeldFormat               58      2011       2 queries   only in NEW\n"
            "99        getFeldFormat               58      2006       1 query     only in OLD\n"
            "18 changed, 1 only in OLD, 2 only in NEW\n");

  const Result json = comparisons(older, newer, inFormat(DiffFormat::json, true));
  EXPECT_EQ(json.status, 1);
  // JSON spells out what the text shortens: the field ids instead of their number, and every year
  // instead of a span such as 2002-2004. The register entry has no "fields" at all, but empty
  // lists for sub-case types and years.
  EXPECT_EQ(nlohmann::json::parse(json.output), nlohmann::json::parse(R"({"summary":[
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
  const Result markdown = comparisons(
      {R"({"query":{"op":"getFeldFormat","unterfallart":"a|b","jahr":2005,"field":"09"},"answer":{"format":"`"}})",
       registerA},
      {R"({"query":{"op":"getFeldFormat","unterfallart":"a|b","jahr":2005,"field":"09"},"answer":{"format":"|"}})",
       registerA},
      inFormat(DiffFormat::markdown, true));
  EXPECT_EQ(markdown.status, 1);
  // The change contains a backtick, so its code span is enclosed in two of them; a single one
  // would end at the backtick inside. A '|' would end the table cell even within code, hence the
  // backslash in front of it, in a|b as well as in the change. register is equal on both sides and
  // gives no row.
  EXPECT_EQ(markdown.output,
            "| fields | operations | sub-case types | years | queries | change |\n"
            "| --- | --- | --- | --- | ---: | --- |\n"
            "| `09` | getFeldFormat | a\\|b | 2005 | 1 | `format`: ``\"`\" -> \"\\|\"`` |\n"
            "\n"
            "1 changed, 0 only in OLD, 0 only in NEW\n");

  // Nothing to summarise: no text, and JSON that says so.
  EXPECT_EQ(comparisons(older, older, inFormat(DiffFormat::text, true)).output, "");
  // The JSON document is written in full here as well, with an empty list and zero counts.
  EXPECT_EQ(comparisons(older, older, inFormat(DiffFormat::json, true)).output,
            "{\"summary\":[],\"changed\":0,\"onlyInOld\":0,\"onlyInNew\":0}\n");
}

// A year that NEW registers and OLD does not: its answers against NEW's in
// the year before, the periods they name left out; equal ones gathered per
// operation, a field the year before did not find as new, a field it found
// and the new year does not as gone; the other years as OLD against NEW.
TEST(DumpDiff, SummaryComparesANewYearWithTheYearBefore) {
  // The argument is the inside of a JSON list with its quotation marks, such as "2010","2009". The
  // years registered for a type stand in this place of the register answer, and comparing OLD's
  // with NEW's shows which year is new.
  const auto registered = [](const char* years) {
    return std::string(
               R"({"query":{"op":"register"},"answer":{"extensions":[{"serviceFactoryName":"f","unterfallarten":[{"unterfallart":"58","veranlagungszeitraeume":[)") +
           years + "]}]}]}}";
  };
  // Takes the whole answer as JSON, because the rows below need three kinds: a format found, none
  // found, and an exception.
  const auto format = [](int year, const char* field, const std::string& answer) {
    return std::string(R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":)") + std::to_string(year) +
           R"(,"field":")" + field + R"("},"answer":)" + answer + "}";
  };
  // The answer names its own year, so the answers of 2010 and 2011 differ even where nothing else
  // does. Field 09 with length 13 in both years can count as answered alike only because the
  // period is left out.
  const auto meta = [](int year, const char* field, int length) {
    return std::string(R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":)") +
           std::to_string(year) + R"(,"field":")" + field +
           R"(","lfdNr":0,"zeile":0},"answer":{"returned":true,"meta":{"veranlagungszeitraum":")" +
           std::to_string(year) + R"(","maxLaenge":)" + std::to_string(length) + "}}}";
  };
  // What OLD answers for 2011, a year it does not register. Set against this, every field of the
  // new year would look changed, which says nothing about the year itself.
  const std::string notSupported =
      R"({"exception":{"type":"std::logic_error","what":"Jahr: 2011 wird nicht unterstützt!"}})";
  const std::string n = R"({"returned":true,"format":"N"})";
  const std::string none = R"({"returned":false})";
  // OLD asks getFeldFormat for 2011 as well but gets the exception for each field. For 2009 it has
  // the length 12 where NEW has 13, an ordinary change that must stay OLD against NEW.
  std::vector<std::string> older = {format(2010, "09", n),
                                    format(2010, "35", n),
                                    format(2010, "49", n),
                                    format(2010, "51", none),
                                    format(2011, "09", notSupported),
                                    format(2011, "35", notSupported),
                                    format(2011, "49", notSupported),
                                    format(2011, "51", notSupported),
                                    meta(2009, "35", 12),
                                    meta(2010, "09", 13),
                                    meta(2010, "35", 13),
                                    registered(R"("2010","2009")")};
  // Each field stands for one outcome in 2011 against 2010. 09 is answered alike. 35 has the same
  // format but goes from length 13 to 15. 49 was found and no longer is, so it is gone. 50 was not
  // found and now is, so it is new. 51 is found in neither year, which counts as the same answer.
  std::vector<std::string> newer = {
      format(2010, "09", n),    format(2010, "35", n),    format(2010, "49", n), format(2010, "50", none),
      format(2010, "51", none), format(2011, "09", n),    format(2011, "35", n), format(2011, "49", none),
      format(2011, "50", n),    format(2011, "51", none), meta(2009, "35", 13),  meta(2010, "09", 13),
      meta(2010, "35", 13),     meta(2011, "09", 13),     meta(2011, "35", 15),  registered(R"("2010","2011","2009")")};
  std::sort(older.begin(), older.end());
  std::sort(newer.begin(), newer.end());

  const Result text = comparisons(older, newer, inFormat(DiffFormat::text, true));
  EXPECT_EQ(text.status, 1);
  // The lines for 2011 compare NEW with itself, but the counts at the end stay OLD against NEW.
  // Changed are register, field 35 in 2009 and the four formats that OLD answered with the
  // exception, 6 in all. Only in NEW are the format of 50 in 2010 and in 2011 and the two meta
  // queries of 2011, which makes 4.
  EXPECT_EQ(text.output,
            "-         register                    -   -     1 query    extensions[0].unterfallarten[0]."
            "veranlagungszeitraeume: + \"2011\" at [1]\n"
            "35        getKennzahlMetaInformation  58  2009  1 query    meta.maxLaenge: 12 -> 13\n"
            "50        getFeldFormat               58  2010  1 query    only in NEW\n"
            "35        getKennzahlMetaInformation  58  2011  1 query    meta.maxLaenge: 13 -> 15 (against 2010)\n"
            "49        getFeldFormat               58  2011  1 query    field gone (against 2010)\n"
            "50        getFeldFormat               58  2011  1 query    new field (against 2010)\n"
            "3 fields  getFeldFormat               58  2011  3 queries  answered as in 2010\n"
            "09        getKennzahlMetaInformation  58  2011  1 query    answered as in 2010\n"
            "6 changed, 0 only in OLD, 4 only in NEW\n");

  const Result json = comparisons(older, newer, inFormat(DiffFormat::json, true));
  const auto summary = nlohmann::json::parse(json.output).at("summary");
  // ASSERT and not EXPECT, since the entries are read by index below and an index past the end of
  // a constant JSON array is undefined behaviour. The 8 entries are the lines of the text without
  // its counts, in the same order.
  ASSERT_EQ(summary.size(), 8u) << json.output;
  // A change against the year before has "against" and "answer" in addition to the members of an
  // ordinary change; "old" is here the value of 2010 in NEW, not one from OLD.
  EXPECT_EQ(summary[3], nlohmann::json::parse(R"({"fields":["35"],"against":2010,"answer":"changed",
      "member":"meta.maxLaenge","old":13,"new":15,"ops":["getKennzahlMetaInformation"],"unterfallarten":[58],
      "jahre":[2011],"queries":1})"));
  EXPECT_EQ(summary[4].at("answer"), "fieldGone");
  // A new field has no "member", "old" or "new": that the answer went from not found to found is
  // said by "newField" alone.
  EXPECT_EQ(summary[5], nlohmann::json::parse(R"({"fields":["50"],"against":2010,"answer":"newField",
      "ops":["getFeldFormat"],"unterfallarten":[58],"jahre":[2011],"queries":1})"));
  // The three ids that the text form gathers as "3 fields".
  EXPECT_EQ(summary[6].at("fields"), nlohmann::json::parse(R"(["09","35","51"])"));
  EXPECT_EQ(summary[6].at("answer"), "same");

  const Result markdown = comparisons(older, newer, inFormat(DiffFormat::markdown, true));
  // Only two rows are looked for, as the test before this one checks a whole table. The change has
  // no backtick in it, so single ones enclose it here.
  EXPECT_NE(markdown.output.find("| `35` | getKennzahlMetaInformation | 58 | 2011 | 1 | `meta.maxLaenge`: `13 -> 15` "
                                 "(against 2010) |\n"),
            std::string::npos)
      << markdown.output;
  EXPECT_NE(markdown.output.find("| 3 fields | getFeldFormat | 58 | 2011 | 3 | answered as in 2010 |\n"),
            std::string::npos)
      << markdown.output;

  // Narrowed to one field, the new year's lines are its own.
  DiffOptions one = inFormat(DiffFormat::text, true);
  // The filter drops the register query from the output, yet 2011 still has to be recognised as
  // new and compared with 2010. Both queries of field 50 are missing in OLD, hence 0 changed and 2
  // only in NEW.
  one.filter.fields = {"50"};
  EXPECT_EQ(comparisons(older, newer, one).output,
            "50  getFeldFormat  58  2010  1 query  only in NEW\n"
            "50  getFeldFormat  58  2011  1 query  new field (against 2010)\n"
            "0 changed, 0 only in OLD, 2 only in NEW\n");

  // Plain diff is as before: 2011 against OLD.
  const Result plain = comparisons(older, newer, inFormat(DiffFormat::text, false));
  // Without a summary the exception does show: the first change of the query is its
  // exception.type, which OLD has and NEW lacks. The rest of the line is left open.
  EXPECT_NE(plain.output.find("getFeldFormat unterfallart=58 jahr=2011 field=\"35\"\n  exception.type: "),
            std::string::npos)
      << plain.output;
}

}  // namespace
