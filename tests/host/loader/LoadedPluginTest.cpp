// The plug-in loaded the trusted way and registered: the built plug-in gives
// its registration and service; each stand-in that fails in one way is
// refused at its step, with that step's reason and one line of UTF-8; a
// folder others may write to, whatever its name holds, is refused in one
// line whose fix, pasted into a shell, runs nothing else.
#include "host/loader/LoadedPlugin.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#  include <sys/stat.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/interface/KovaErweiterung.h"
#include "host/loader/DynamicLibrary.h"
#include "host/loader/EscapedText.h"
#include "tests/support/ScratchFolder.h"
#if !defined(_WIN32)
#  include "tests/support/ProgramRun.h"
#endif

namespace {

using feldstamm::loader::LoadedPlugin;
using feldstamm::loader::LoadError;
using Reason = LoadError::Reason;

TEST(LoadedPlugin, TheBuiltPluginRegistersAndGivesOneService) {
  const LoadedPlugin plugin(FELDSTAMM_PLUGIN_PATH);
  const auto registration = plugin.getRegistration();
  EXPECT_EQ(registration.typen, (std::list<kova_plugin_typ_t>{KOVA_PLUGIN_TYP_STAMMDATEN}));
  EXPECT_EQ(registration.produktVersion, KovaString("11, 5, 10, 29969"));
  ASSERT_EQ(registration.erweiterungen.size(), 1u);
  const auto& service = plugin.getService();
  EXPECT_EQ(&service, &plugin.getService());
  EXPECT_EQ(service.getFormulare(Unterfallart(57), Veranlagungszeitraum(2005, "YYYY")).size(), 1u);
}

TEST(LoadedPlugin, EachRefusalNamesItsStep) {
  const std::string kovautil = KOVAUTIL_PATH;
  const struct {
    std::string filePath;
    bool beimDienst;  // refused when the service is asked for, not on loading
    Reason reason;
    std::string text;  // the message, or its start where the system words the rest
    bool whole;
  } cases[] = {
    {"/nonexistent/feldstamm.so", false, Reason::fileUnusable,
     "cannot load the plug-in: /nonexistent/feldstamm.so: ", false},
    {kovautil, false, Reason::noEntryPoint, "the plug-in " + kovautil + " has no entry point kova_plugin_get_types",
     true},
    // the plug-in's Windows-1252 text, in UTF-8
    {FAKE_PLUGIN_REGISTRATION_THROWS, false, Reason::registrationFailed,
     "kova_plugin_initialize failed: Registrierung f\xC3\xBCr den Test abgelehnt", true},
    {FAKE_PLUGIN_WITHOUT_ERWEITERUNG, true, Reason::noServiceExtension, "the plug-in registered no service extension",
     true},
    {FAKE_PLUGIN_FACTORY_MISSING, true, Reason::noFactory,
     std::string("the plug-in ") + FAKE_PLUGIN_FACTORY_MISSING + " has no service factory gibt_es_nicht", true},
    {FAKE_PLUGIN_FACTORY_THROWS, true, Reason::factoryFailed,
     "the service factory failed: Dienst nicht verf\xC3\xBCgbar", true},
    {FAKE_PLUGIN_FACTORY_NULL, true, Reason::factoryFailed, "the service factory fake_factory returned null", true},
#if !defined(_WIN32)
    {FAKE_PLUGIN_SYMBOL_MISSING, false, Reason::notLoadable, "cannot load the plug-in: ", false},
#endif
  };
  for (const auto& c : cases) {
    std::optional<LoadError> error;
    try {
      const LoadedPlugin plugin(c.filePath);
      EXPECT_TRUE(c.beimDienst) << c.filePath;
      static_cast<void>(plugin.getService());
    } catch (const LoadError& caught) {
      error = caught;
    }
    ASSERT_TRUE(error.has_value()) << c.filePath;
    EXPECT_EQ(error->getReason(), c.reason) << c.filePath;
    const std::string text = error->what();
    if (c.whole) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    }
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

#if !defined(_WIN32)
// A library that cannot be loaded: the loader's own words, which name the
// path and the system's reason.
TEST(DynamicLibrary, ARefusalGivesTheLoadersOwnText) {
  const std::string filePath = "/nonexistent/feldstamm.so";
  try {
    const DynamicLibrary bibliothek(filePath);
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& fehler) {
    const std::string text = fehler.what();
    EXPECT_NE(text.find(filePath), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
  }
}

// The loader is handed the open file's descriptor path; its refusal names
// the file by the path given instead, wherever the loader's text has it.
TEST(LoadedPlugin, TheLoadersRefusalNamesTheFileByThePathGiven) {
  const std::string filePath = FAKE_PLUGIN_SYMBOL_MISSING;
  try {
    const LoadedPlugin plugin(filePath);
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& fehler) {
    const std::string text = fehler.what();
    EXPECT_EQ(text.rfind("cannot load the plug-in: " + filePath + ": ", 0), 0u) << text;
    EXPECT_NE(text.find("fake_plugin_nirgends_definiert"), std::string::npos) << text;
    EXPECT_EQ(text.find("/proc/self/fd/"), std::string::npos) << text;
  }
}

TEST(LoadedPlugin, AnUntrustedFolderIsNamedInOneLineAndItsFixRunsNothingElse) {
  const struct {
    const char* name;
    std::string folder;  // in a scratch folder
    std::string shown;   // as the message shows it
  } cases[] = {
      {"quotes and a command", "q'$(touch INJECTED)'", "q'$(touch INJECTED)'"},
      {"a line feed", "a\nb", "a\\nb"},
      {"an escape sequence", "a\x1B[2Jb", "a\\x1B[2Jb"},
      {"a byte that is no UTF-8",
       "a\xFF"
       "b",
       "a\\xFFb"},
      {"a C1 control",
       "a\xC2\x9B"
       "b",
       "a\\u009Bb"},
      {"a space and a semicolon", "a b;touch INJECTED", "a b;touch INJECTED"},
  };
  for (const auto& c : cases) {
    const feldstamm::test::ScratchFolder scratch("untrusted");
    const std::string folder = scratch.path + "/" + c.folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder)) << c.name;
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0) << c.name;
    std::filesystem::copy_file(FELDSTAMM_PLUGIN_PATH, folder + "/feldstamm.so");
    ASSERT_EQ(chmod((folder + "/feldstamm.so").c_str(), 0644), 0) << c.name;
    std::optional<LoadError> error;
    try {
      const LoadedPlugin plugin(folder + "/feldstamm.so");
    } catch (const LoadError& caught) {
      error = caught;
    }
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->getReason(), Reason::untrustedFile) << c.name;
    const std::string text = error->what();
    // printable UTF-8 only, and so one line
    EXPECT_EQ(feldstamm::loader::escapeControlCharacters(text), text) << c.name;
    const std::string shown = scratch.path + "/" + c.shown;
    const std::string start = "cannot load the plug-in: " + shown + "/feldstamm.so: the folder " + shown +
                              " is writable by its group and others (mode 0777), who could replace the plug-in: "
                              "chmod go-w ";
    ASSERT_EQ(text.rfind(start, 0), 0u) << c.name << ": " << text;
    // The fix's path as a shell reads it: the folder as shown, nothing run.
    const auto run = feldstamm::test::runProgram("/bin/sh", {"-c", "printf %s " + text.substr(start.size())}, "",
                                                 feldstamm::test::OutputTarget::file, scratch.path);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.error;
    EXPECT_EQ(run.output, shown) << c.name;
    EXPECT_FALSE(std::filesystem::exists(scratch.path + "/INJECTED")) << c.name;
  }
}
#endif

}  // namespace
