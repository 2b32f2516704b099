// The program in-process against libraries that are no working plug-in: its
// usage errors and load failures.
#include "tools/feldinfo_cli/Programm.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using feldstamm::cli::fuehreAus;

// One finished run of the program: the streams are copied to strings, so a test can compare them
// whole.
struct Lauf {
  int status;          // what fuehreAus returned
  std::string ausgabe;  // standard output
  std::string fehler;   // standard error
};

// Runs the program in the test's own process, with string streams in place of the three standard
// ones. Without `eingabe` the program finds its standard input at the end at once.
Lauf starte(const std::vector<std::string>& argumente, const std::string& eingabe = "") {
  std::istringstream ein(eingabe);
  std::ostringstream aus;
  std::ostringstream fehler;
  const int status = fuehreAus(argumente, ein, aus, fehler);
  return {status, aus.str(), fehler.str()};
}

// A library that loads but is no plug-in, so a run with it gets past loading and fails at the
// entry point.
const std::string kovautilPfad = FELDINFO_KOVAUTIL_PATH;

// The cases fail at successively later stages: arguments, standard input, entry point,
// initialization, service extension, service factory. Each message is compared whole, with its
// final line feed, so any second line would fail the test.
TEST(Programm, UsageErrorsAndLoadFailuresEndWithStatus2AndOneLine) {
  const struct {
    std::vector<std::string> argumente;
    const char* eingabe;
    std::string fehler;
  // clang-format off
  } cases[] = {
      {{"forms", "57"}, "", "feldinfo: JAHR is required\n"},
      {{"meta", "--lfdnr", "x", "58", "2010", "09"}, "",
       "feldinfo: --lfdnr must be an unsigned 32-bit decimal number, not 'x'\n"},
      // standard input is read before the plug-in is loaded
      {{"--plugin", "/nonexistent/feldstamm.so", "format", "58", "2010", "-"}, "09\n\xFF\n",
       "feldinfo: standard input line 2: invalid UTF-8 at byte 0\n"},
      {{"--plugin", kovautilPfad, "register"}, "",
       "feldinfo: the plug-in " + kovautilPfad + " has no entry point kova_plugin_get_types\n"},
      {{"--plugin", FELDINFO_FAKE_REGISTRIERUNG_WIRFT, "register"}, "",
       "feldinfo: kova_plugin_initialize failed: Registrierung f\xC3\xBCr den Test abgelehnt\n"},
      {{"--plugin", FELDINFO_FAKE_OHNE_ERWEITERUNG, "forms", "58", "2010"}, "",
       "feldinfo: the plug-in registered no service extension\n"},
      {{"--plugin", FELDINFO_FAKE_FABRIK_FEHLT, "form", "58", "2010", "09"}, "",
       std::string("feldinfo: the plug-in ") + FELDINFO_FAKE_FABRIK_FEHLT + " has no service factory gibt_es_nicht\n"},
      {{"--plugin", FELDINFO_FAKE_FABRIK_WIRFT, "--debug", "meta", "58", "2010", "09"}, "",
       "feldinfo: the service factory failed: Dienst nicht verf\xC3\xBCgbar\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Lauf lauf = starte(c.argumente, c.eingabe);
    EXPECT_EQ(lauf.status, 2) << c.fehler;
    EXPECT_EQ(lauf.fehler, c.fehler);
    // A failed run must leave standard output empty, so that a caller reading it can't take part
    // of an answer for a result.
    EXPECT_EQ(lauf.ausgabe, "") << c.fehler;
  }
}

// The end of the message is the loader's own text and differs between systems, so only the tool's
// prefix and the path are checked.
TEST(Programm, MissingLibraryIsReportedWithTheLoadersMessage) {
  const Lauf lauf = starte({"--plugin", "/nonexistent/feldstamm.so", "register"});
  EXPECT_EQ(lauf.status, 2);
  EXPECT_EQ(lauf.fehler.rfind("feldinfo: cannot load the plug-in: ", 0), 0u) << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("/nonexistent/feldstamm.so"), std::string::npos) << lauf.fehler;
  // The first line feed is also the last character, hence the loader's text adds no line of its
  // own.
  EXPECT_EQ(lauf.fehler.find('\n'), lauf.fehler.size() - 1) << lauf.fehler;
}

// The library is the one whose missing factory makes `form` end with status 2. `register` shows
// only what was registered, so the same library gives status 0 and the factory's name as it
// stands.
TEST(Programm, RegistrationIsShownEvenWhenTheFactoryIsMissing) {
  const Lauf lauf = starte({"--json", "--plugin", FELDINFO_FAKE_FABRIK_FEHLT, "register"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(lauf.ausgabe,
            R"({"types":[1],"produktVersion":"1, 2, 3, 4","fileVersion":"5, 6, 7, 8","extensions":[)"
            R"({"serviceFactoryName":"gibt_es_nicht","unterfallarten":[)"
            R"({"unterfallart":"58","veranlagungszeitraeume":["2010"]}]}]})"
            "\n");
  EXPECT_EQ(lauf.fehler, "");
}

// Help that was asked for is an answer, so nothing goes to standard error.
TEST(Programm, HelpGoesToStandardOutputWithStatus0) {
  const Lauf lauf = starte({"--help"});
  EXPECT_EQ(lauf.status, 0);
  EXPECT_NE(lauf.ausgabe.find("meta"), std::string::npos) << lauf.ausgabe;
  EXPECT_EQ(lauf.fehler, "");
}

}  // namespace
