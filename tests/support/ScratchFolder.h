#pragma once

// Test support: a private folder for a test's files, removed after the test.

#include <gtest/gtest.h>
#include <stdlib.h>
#if defined(_WIN32)
#  include <io.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace feldstamm::test {

// A folder of its own for a test's files, in the test's temporary folder,
// removed with what is in it when the object goes.
class ScratchFolder {
 public:
  // `name` starts the folder's name; a unique ending follows.
  explicit ScratchFolder(const std::string& name) {
    std::string pattern = ::testing::TempDir() + name + "_XXXXXX";
#if defined(_WIN32)
    // No mkdtemp: _mktemp_s makes the name, and creating the folder fails
    // where one of that name exists.
    if (_mktemp_s(pattern.data(), pattern.size() + 1) != 0 || !std::filesystem::create_directory(pattern)) {
      ADD_FAILURE() << "_mktemp_s " << pattern;
    }
#else
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp " << pattern;
    }
#endif
    path = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(path); }

  // Writes a file of the folder with exactly these bytes; returns its path.
  std::string file(const std::string& name, std::string_view content) const {
    std::string target = path + "/" + name;
    std::ofstream(target, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return target;
  }

  std::string path;
};

}  // namespace feldstamm::test
