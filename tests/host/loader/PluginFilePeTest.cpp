// The look at a plug-in file on Windows: the built DLL passes, a cut-off copy
// and what is no file do not.
#include "host/loader/PluginFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using feldstamm::loader::pluginFileError;

// Searching backwards from position 0 can match only at the start, so this is a prefix test. An
// accepted file (nullopt) gives false, while an empty prefix matches any reason, for texts worded
// by the system.
bool startsWith(const std::optional<std::string>& fehler, const std::string& anfang) {
  return fehler && fehler->rfind(anfang, 0) == 0;
}

TEST(PluginFilePe, TheBuiltDllPassesAndACutOffCopyDoesNot) {
  const std::filesystem::path ordner = std::filesystem::path(::testing::TempDir()) / "plugindatei_pe";
  std::filesystem::create_directories(ordner);
  // Binary mode matters on Windows, where text mode would translate line ends and change the
  // bytes.
  std::ifstream ein(FELDSTAMM_PLUGIN_PATH, std::ios::binary);
  const std::string dll((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  // substr quietly stops at the end of the text, so with a smaller DLL the 4096-byte copy would be
  // complete and not cut off.
  ASSERT_GT(dll.size(), 4096u);
  const auto kopie = [&ordner, &dll](const char* name, std::size_t laenge) {
    const std::filesystem::path ziel = ordner / name;
    // The temporary stream is closed at the end of this statement, so the copy is fully written
    // before its path is returned.
    std::ofstream(ziel, std::ios::binary) << dll.substr(0, laenge);
    return ziel.string();
  };
  const struct {
    std::string pfad;
    std::optional<std::string> fehler;
  } cases[] = {
      {FELDSTAMM_PLUGIN_PATH, std::nullopt},
      {kopie("ganz.dll", dll.size()), std::nullopt},
      {kopie("kurz.dll", 4096), "truncated: section "},
      {kopie("halb.dll", dll.size() / 2), "truncated: section "},
      {kopie("kopf.dll", 100), "truncated: the PE header ends"},
      {kopie("leer.dll", 0), "empty file"},
      {ordner.string(), "is a directory"},
      {(ordner / "fehlt.dll").string(), ""},  // the system's text
  };
  for (const auto& c : cases) {
    const auto fehler = pluginFileError(c.pfad);
    if (c.fehler) {
      EXPECT_TRUE(startsWith(fehler, *c.fehler)) << c.pfad << ": " << fehler.value_or("accepted");
    } else {
      EXPECT_EQ(fehler, std::nullopt) << c.pfad;
    }
  }
  std::filesystem::remove_all(ordner);
}

}  // namespace
