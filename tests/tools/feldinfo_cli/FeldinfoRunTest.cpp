// The program in-process against libraries that are no working plug-in: its
// usage errors and load failures.
#include "tools/feldinfo_cli/FeldinfoRun.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

#include "tests/support/ReadFailure.h"

namespace {

using feldstamm::feldinfo_cli::run;

struct ProgramRun {
  int status;           // what run returned
  std::string ausgabe;  // standard output
  std::string fehler;   // standard error
};

// Calls run directly with string streams in place of the standard ones, so no process is started
// and both outputs can be read back afterwards. The list holds the arguments alone, without a
// program name: an empty list is a call with no arguments.
ProgramRun start(const std::vector<std::string>& argumente, const std::string& eingabe = "") {
  std::istringstream ein(eingabe);
  std::ostringstream aus;
  std::ostringstream fehler;
  const int status = run(argumente, ein, aus, fehler);
  return {status, aus.str(), fehler.str()};
}

// A library that can be loaded but lacks the plug-in's entry points. It is kept as a std::string
// so that it can be joined into the expected message.
const std::string kovautilPfad = FELDINFO_KOVAUTIL_PATH;

TEST(Program, UsageErrorsAndLoadFailuresEndWithStatus2AndOneLine) {
  // The rows go from faults in the arguments through standard input and the library's entry points
  // to its registration and its service factory. Each expects the complete standard error, so a
  // second line would fail the test, also in the last row, which asks for --debug.
  const struct {
    std::vector<std::string> argumente;
    const char* eingabe;
    std::string fehler;
    // clang-format off
  } cases[] = {
      {{"forms", "57"}, "", "feldinfo: missing JAHR for forms (forms takes UNTERFALLART JAHR)\n"},
      // no arguments at all: the usage line before the message
      {{}, "",
       "Usage: feldinfo [OPTIONS] COMMAND [ARGS]...\nfeldinfo: a command is required (commands: register, forms, "
       "form, format, meta, dump, diff); 'feldinfo --help' shows them with examples\n"},
      {{"meta", "--lfdnr", "x", "58", "2010", "09"}, "",
       "feldinfo: --lfdnr must be an unsigned 32-bit decimal number, not 'x'\n"},
      // standard input is read before the plug-in is loaded
      {{"--plugin", "/nonexistent/feldstamm.so", "format", "58", "2010", "-"}, "09\n\xFF\n",
       "feldinfo: standard input line 2: invalid UTF-8 at byte 0\n"},
      {{"--plugin", kovautilPfad, "register"}, "",
       "feldinfo: the plug-in " + kovautilPfad + " has no entry point kova_plugin_get_types\n"},
      {{"--plugin", FELDINFO_FAKE_REGISTRATION_THROWS, "register"}, "",
       "feldinfo: kova_plugin_initialize failed: Registrierung f\xC3\xBCr den Test abgelehnt\n"},
      {{"--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG, "forms", "58", "2010"}, "",
       "feldinfo: the plug-in registered no service extension\n"},
      {{"--plugin", FELDINFO_FAKE_FACTORY_MISSING, "form", "58", "2010", "09"}, "",
       std::string("feldinfo: the plug-in ") + FELDINFO_FAKE_FACTORY_MISSING + " has no service factory gibt_es_nicht\n"},
      {{"--plugin", FELDINFO_FAKE_FACTORY_THROWS, "--debug", "meta", "58", "2010", "09"}, "",
       "feldinfo: the service factory failed: Dienst nicht verf\xC3\xBCgbar\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const ProgramRun lauf = start(c.argumente, c.eingabe);
    EXPECT_EQ(lauf.status, 2) << c.fehler;
    EXPECT_EQ(lauf.fehler, c.fehler);
    EXPECT_EQ(lauf.ausgabe, "") << c.fehler;
  }
}

// A count of 0 gives an empty string, which the read error test uses for an input that fails
// before its first line.
std::string repeated(const std::string& teil, std::size_t anzahl) {
  std::string text;
  for (std::size_t i = 0; i < anzahl; ++i) {
    text += teil;
  }
  return text;
}

// The ids are answered block by block; the output is still the one table or
// JSON object that the same rows give at once.
TEST(Program, ManyFieldIdsGiveTheOutputOfOneTableOrObject) {
  constexpr std::size_t anzahl = 10'000;  // more than two blocks
  for (const std::string befehl : {"format", "meta", "form"}) {
    // One id that is found and one that is not, so the pair covers both kinds of row. Its output
    // is the pattern from which the long output is built.
    const ProgramRun eins = start({befehl, "58", "2010", "-"}, "09\nX\n");
    ASSERT_EQ(eins.status, 0) << eins.fehler;
    // Splits the output just after the header's newline: kopf is the header with its newline, paar
    // the two rows below it. In the long run the header may appear once and the pair 5,000 times,
    // so the column widths must not change from block to block either.
    const std::size_t kopfEnde = eins.ausgabe.find('\n') + 1;
    const std::string kopf = eins.ausgabe.substr(0, kopfEnde);
    const std::string paar = eins.ausgabe.substr(kopfEnde);
    const ProgramRun viel = start({befehl, "58", "2010", "-"}, repeated("09\nX\n", anzahl / 2));
    EXPECT_EQ(viel.status, 0) << viel.fehler;
    // Compares inside EXPECT_TRUE and prints only the first 2,000 characters, since EXPECT_EQ
    // would print both long texts in full.
    EXPECT_TRUE(viel.ausgabe == kopf + repeated(paar, anzahl / 2)) << befehl << ": " << viel.ausgabe.substr(0, 2000);

    const ProgramRun einsJson = start({"--json", befehl, "58", "2010", "-"}, "09\nX\n");
    const std::size_t anfang = einsJson.ausgabe.find('[') + 1;
    // Cuts out what stands between the first '[' and the closing "]}\n", which is 3 characters
    // long: from {...[A,B]}\n it takes A,B. This relies on "results" being the first array in the
    // object.
    const std::string ergebnisse = einsJson.ausgabe.substr(anfang, einsJson.ausgabe.size() - anfang - 3);
    const ProgramRun vielJson = start({"--json", befehl, "58", "2010", "-"}, repeated("09\nX\n", anzahl / 2));
    EXPECT_EQ(vielJson.status, 0) << vielJson.fehler;
    std::string erwartet = einsJson.ausgabe.substr(0, anfang);
    for (std::size_t i = 0; i < anzahl / 2; ++i) {
      // The comma goes before each repeat but the first, as between the entries of one array. The
      // closing text is added only once, in the comparison below.
      erwartet += (i == 0 ? "" : ",") + ergebnisse;
    }
    EXPECT_TRUE(vielJson.ausgabe == erwartet + "]}\n") << befehl << ": " << vielJson.ausgabe.substr(0, 2000);
  }
}

// A read error is never the end of the input: found in the first block, it
// stops the run before the plug-in is asked; later, after what was answered,
// with a JSON object left open, so that no reader takes it for the whole.
TEST(Program, StandardInputThatCannotBeReadIsAnErrorWhereverItFails) {
  const std::string meldung = "feldinfo: cannot read standard input: Input/output error\n";
  // linesBefore is the number of good lines before the read fails. With 0 or 3 the failure falls
  // into the first block and nothing may be printed, and the row with the missing library shows
  // that it is reported before any loading. With 9000 the first block has already been answered,
  // so output is expected.
  const struct {
    std::vector<std::string> argumente;
    std::size_t linesBefore;
    bool outputExpected;
  } cases[] = {
      {{"format", "58", "2010", "-"}, 0, false},
      {{"--json", "format", "58", "2010", "-"}, 3, false},
      {{"--plugin", "/nonexistent/feldstamm.so", "meta", "58", "2010", "-"}, 3, false},
      {{"meta", "58", "2010", "-"}, 9000, true},
      {{"--json", "form", "58", "2010", "-"}, 9000, true},
  };
  for (const auto& c : cases) {
    // Declared before the stream that reads from it, so that it is destroyed after it. The start
    // helper cannot serve here, because its string stream ends normally and does not fail.
    feldstamm::test::ReadFailure puffer(repeated("09\n", c.linesBefore));
    std::istream ein(&puffer);
    std::ostringstream aus;
    std::ostringstream fehler;
    EXPECT_EQ(run(c.argumente, ein, aus, fehler), 2) << c.argumente.front() << " " << c.linesBefore;
    EXPECT_EQ(fehler.str(), meldung);
    EXPECT_EQ(!aus.str().empty(), c.outputExpected) << c.linesBefore;
    // Each JSON answer would end with "]}". The entries of these commands contain no array, so a
    // match could only come from the end of the object.
    EXPECT_EQ(aus.str().find("]}"), std::string::npos);
  }
}

TEST(Program, MissingLibraryIsReportedWithTheLoadersMessage) {
  const ProgramRun lauf = start({"--plugin", "/nonexistent/feldstamm.so", "register"});
  EXPECT_EQ(lauf.status, 2);
  EXPECT_EQ(lauf.fehler.rfind("feldinfo: cannot load the plug-in: ", 0), 0u) << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("/nonexistent/feldstamm.so"), std::string::npos) << lauf.fehler;
  // The first newline being the last character means that the message is exactly one line,
  // whatever the loader's text says.
  EXPECT_EQ(lauf.fehler.find('\n'), lauf.fehler.size() - 1) << lauf.fehler;
}

// The same library makes the form command fail in the first test of this file. Showing the
// registration must not look up the factory it names, so that such a plug-in can still be
// inspected.
TEST(Program, RegistrationIsShownEvenWhenTheFactoryIsMissing) {
  const ProgramRun lauf = start({"--json", "--plugin", FELDINFO_FAKE_FACTORY_MISSING, "register"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  // Adjacent literals are joined into one line. The newline stands in an ordinary literal because
  // a raw one would keep the backslash and the n as two characters.
  EXPECT_EQ(lauf.ausgabe, R"({"types":[1],"produktVersion":"1, 2, 3, 4","fileVersion":"5, 6, 7, 8","extensions":[)"
                          R"({"serviceFactoryName":"gibt_es_nicht","unterfallarten":[)"
                          R"({"unterfallart":"58","veranlagungszeitraeume":["2010"]}]}]})"
                          "\n");
  EXPECT_EQ(lauf.fehler, "");
}

TEST(Program, HelpGoesToStandardOutputWithStatus0) {
  const ProgramRun lauf = start({"--help"});
  EXPECT_EQ(lauf.status, 0);
  EXPECT_NE(lauf.ausgabe.find("meta"), std::string::npos) << lauf.ausgabe;
  EXPECT_EQ(lauf.fehler, "");
}

// Uses a library that registers no service extension: the versions need the registration but no
// service. The second call puts --plugin after --version to show that their order does not matter.
TEST(Program, VersionOfTheProgramAndOfThePlugin) {
  const ProgramRun text = start({"--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG, "--version"});
  EXPECT_EQ(text.status, 0) << text.fehler;
  EXPECT_EQ(text.ausgabe,
            std::string("feldinfo ") + FELDINFO_VERSION + "\nproduktVersion  1, 2, 3, 4\nfileVersion     5, 6, 7, 8\n");
  EXPECT_EQ(text.fehler, "");
  const ProgramRun json = start({"--json", "--version", "--plugin", FELDINFO_FAKE_WITHOUT_ERWEITERUNG});
  EXPECT_EQ(json.status, 0) << json.fehler;
  EXPECT_EQ(json.ausgabe, std::string(R"({"feldinfo":")") + FELDINFO_VERSION +
                              R"(","produktVersion":"1, 2, 3, 4","fileVersion":"5, 6, 7, 8"})"
                              "\n");
  // The plug-in's versions need the plug-in.
  const ProgramRun ohne = start({"--plugin", "/nonexistent/feldstamm.so", "--version"});
  EXPECT_EQ(ohne.status, 2);
  EXPECT_EQ(ohne.fehler.rfind("feldinfo: cannot load the plug-in: /nonexistent/feldstamm.so: ", 0), 0u) << ohne.fehler;
  EXPECT_EQ(ohne.fehler.find('\n'), ohne.fehler.size() - 1) << ohne.fehler;
  // The program knows its own version without the plug-in, yet prints nothing here: the answer
  // comes whole or not at all.
  EXPECT_EQ(ohne.ausgabe, "");
}

TEST(Program, ControlCharactersInMessagesAreEscaped) {
  // A raw newline in an argument would break the rule of one line per message, and an escape
  // character could change the terminal's state, so both must come out as visible text: the byte
  // 0x1B becomes the four characters \x1B.
  const struct {
    std::vector<std::string> argumente;
    std::string anfang;  // the line up to the system's own text
  } cases[] = {
      {{"\n"}, "feldinfo: unknown command '\\n' (commands: register, forms, form, format, meta, dump, diff)\n"},
      {{"--plugin", "/nonexistent/a\nb\x1B[31m", "register"},
       "feldinfo: cannot load the plug-in: /nonexistent/a\\nb\\x1B[31m: "},
      {{"forms", "57", "20\r10"}, "feldinfo: JAHR must be a year of four digits such as 2010, not '20\\r10'\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun lauf = start(c.argumente);
    EXPECT_EQ(lauf.status, 2) << c.anfang;
    // Only the start is compared, because the message of the load failure goes on with the
    // system's text. In the other rows anfang includes the newline, so there it is the whole
    // message.
    EXPECT_EQ(lauf.fehler.rfind(c.anfang, 0), 0u) << lauf.fehler;
    EXPECT_EQ(lauf.fehler.find('\n'), lauf.fehler.size() - 1) << lauf.fehler;
  }
}

// Standard output as the program may meet it: a stream buffer that fails
// every write, or throws from it what a full memory or a broken library
// would throw.
template <typename Thrower>
class BrokenBuffer : public std::streambuf {
 public:
  // In the initialiser the first wurf is the member and the second the parameter. The constructor
  // also lets the compiler deduce Thrower from a lambda, as in BrokenBuffer puffer([] {}).
  explicit BrokenBuffer(Thrower wurf) : wurf(wurf) {}

 protected:
  // The buffer sets up no put area, so single characters arrive here one by one. If wurf returns,
  // eof reports the failure and the stream sets its badbit.
  int_type overflow(int_type) override {
    wurf();
    return traits_type::eof();
  }
  // Strings may be written through this function instead of overflow, so it has to fail too.
  // Returning 0 says that no character was taken.
  std::streamsize xsputn(const char*, std::streamsize) override {
    wurf();
    return 0;
  }

 private:
  Thrower wurf;
};

// Runs the program on an output whose buffer calls wurf on each write. Without the exception mask
// the stream would swallow what the buffer throws and only set badbit, and run would see a plain
// write failure. The result's ausgabe is empty because the buffer keeps nothing.
template <typename Thrower>
ProgramRun startWithOutput(const std::vector<std::string>& argumente, Thrower wurf) {
  BrokenBuffer<Thrower> puffer(wurf);
  std::ostream aus(&puffer);
  // A stream that passes on what its buffer throws.
  aus.exceptions(std::ios::badbit);
  std::istringstream ein;
  std::ostringstream fehler;
  const int status = run(argumente, ein, aus, fehler);
  return {status, "", fehler.str()};
}

TEST(Program, OutputThatCannotBeWrittenIsAnErrorOnOneLine) {
  // Both calls succeed with a working output, as other tests here show, so status 2 can only come
  // from the failed writes.
  for (const auto& argumente : std::vector<std::vector<std::string>>{
           {"--help"}, {"--json", "--plugin", FELDINFO_FAKE_FACTORY_MISSING, "register"}}) {
    std::istringstream ein;
    // The lambda does nothing, so the buffer fails without throwing. The stream has no exception
    // mask here, and run has to notice the failure from its state.
    BrokenBuffer puffer([] {});
    std::ostream aus(&puffer);
    std::ostringstream fehler;
    EXPECT_EQ(run(argumente, ein, aus, fehler), 2) << argumente.front();
    EXPECT_EQ(fehler.str(), "feldinfo: cannot write to standard output\n") << argumente.front();
  }
}

TEST(Program, WhateverEscapesEndsWithOneLineAndStatus2) {
  const std::vector<std::string> hilfe = {"--help"};
  const ProgramRun speicher = startWithOutput(hilfe, [] { throw std::bad_alloc(); });
  EXPECT_EQ(speicher.status, 2);
  EXPECT_EQ(speicher.fehler, "feldinfo: out of memory\n");
  // The newline within the exception's text must come out escaped, so that the message remains one
  // line.
  const ProgramRun bekannt = startWithOutput(hilfe, [] { throw std::runtime_error("kaputt\nzwei"); });
  EXPECT_EQ(bekannt.status, 2);
  EXPECT_EQ(bekannt.fehler, "feldinfo: unexpected error: kaputt\\nzwei\n");
  // An int is no std::exception and has no text to show, so it takes the most general way out.
  const ProgramRun unbekannt = startWithOutput(hilfe, [] { throw 42; });
  EXPECT_EQ(unbekannt.status, 2);
  EXPECT_EQ(unbekannt.fehler, "feldinfo: unexpected error of unknown type\n");
}

}  // namespace
