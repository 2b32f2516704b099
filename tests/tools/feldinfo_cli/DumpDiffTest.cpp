#include "tools/feldinfo_cli/DumpDiff.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "tests/support/ScratchFolder.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::feldinfo_cli::compareDumps;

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
// The same answer as formulare, its members in another order.
const std::string formsReordered =
    R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2010},"answer":{"forms":[{"sortId":1,"name":"A"}]}})";

std::string zeilen(const std::vector<std::string>& liste) {
  std::string text;
  for (const std::string& zeile : liste) {
    text += zeile + "\n";
  }
  return text;
}

struct Result {
  int status;
  std::string ausgabe;
};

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
  const Fall faelle[] = {
      {"equal", {format09, format10, registerA}, {format09, format10, registerA}, {0, ""}},
      {"both empty", {}, {}, {0, ""}},
      {"members in another order", {formulare}, {formsReordered}, {0, ""}},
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
  EXPECT_EQ(nlohmann::json::parse(ergebnis.ausgabe), nlohmann::json::parse(R"({"differences":[
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},
       "changes":[{"member":"returned","old":true,"new":false},{"member":"format","old":"C"}]},
      {"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"10"},"onlyIn":"NEW"},
      {"query":{"op":"register"},"onlyIn":"OLD"}],
    "changed":1,"onlyInOld":1,"onlyInNew":1})"));

  const Result gleich = vergleiche({format09}, {format09}, true);
  EXPECT_EQ(gleich.status, 0);
  EXPECT_EQ(gleich.ausgabe, "{\"differences\":[],\"changed\":0,\"onlyInOld\":0,\"onlyInNew\":0}\n");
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
  };
  for (const Fall& fall : faelle) {
    const feldstamm::test::ScratchFolder ordner("abzugsvergleich_fehler");
    const std::string alt = ordner.datei("alt", fall.alt);
    const std::string neu = ordner.datei("neu", zeilen({format09, format10}));
    std::ostringstream ausgabe;
    try {
      compareDumps(alt, neu, false, ausgabe);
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
    compareDumps(da, ordner.pfad + "/fehlt", false, ausgabe);
    ADD_FAILURE() << "no error for a missing NEW";
  } catch (const UsageError& fehler) {
    EXPECT_EQ(std::string(fehler.what()), "cannot read NEW '" + ordner.pfad + "/fehlt': No such file or directory");
  }
}

}  // namespace
