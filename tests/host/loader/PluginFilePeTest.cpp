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

// An accepted file comes in as nullopt and gives false, so it can't pass for the expected refusal.
// An empty prefix matches every error, which the case of the missing file relies on.
bool startsWith(const std::optional<std::string>& error, const std::string& anfang) {
  return error && error->rfind(anfang, 0) == 0;
}

TEST(PluginFilePe, TheBuiltDllPassesAndACutOffCopyDoesNot) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "plugindatei_pe";
  std::filesystem::create_directories(folder);
  // Binary mode matters here: in text mode Windows would turn CR LF into LF, and the copies would
  // no longer be byte for byte the DLL.
  std::ifstream ein(FELDSTAMM_PLUGIN_PATH, std::ios::binary);
  const std::string dll((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  ASSERT_GT(dll.size(), 4096u);
  const auto copy = [&folder, &dll](const char* name, std::size_t length) {
    const std::filesystem::path target = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // pluginFileError opens the copy.
    std::ofstream(target, std::ios::binary) << dll.substr(0, length);
    return target.string();
  };
  const struct {
    std::string filePath;
    // Holds the start of the expected reason, since what follows depends on how the DLL was built;
    // nullopt means the file must be accepted.
    std::optional<std::string> error;
  } cases[] = {
      {FELDSTAMM_PLUGIN_PATH, std::nullopt},
      {copy("ganz.dll", dll.size()), std::nullopt},
      {copy("kurz.dll", 4096), "truncated: section "},
      {copy("halb.dll", dll.size() / 2), "truncated: section "},
      {copy("kopf.dll", 100), "truncated: the PE header ends"},
      {copy("leer.dll", 0), "empty file"},
      {folder.string(), "is a directory"},
      {(folder / "fehlt.dll").string(), ""},  // the system's text
  };
  for (const auto& c : cases) {
    const auto error = pluginFileError(c.filePath);
    if (c.error) {
      EXPECT_TRUE(startsWith(error, *c.error)) << c.filePath << ": " << error.value_or("accepted");
    } else {
      EXPECT_EQ(error, std::nullopt) << c.filePath;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
