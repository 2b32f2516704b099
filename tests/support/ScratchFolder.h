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
    std::string muster = ::testing::TempDir() + name + "_XXXXXX";
#if defined(_WIN32)
    // No mkdtemp: _mktemp_s makes the name, and creating the folder fails
    // where one of that name exists.
    if (_mktemp_s(muster.data(), muster.size() + 1) != 0 || !std::filesystem::create_directory(muster)) {
      ADD_FAILURE() << "_mktemp_s " << muster;
    }
#else
    if (mkdtemp(muster.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp " << muster;
    }
#endif
    pfad = muster;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(pfad); }

  // Writes a file of the folder with exactly these bytes; returns its path.
  std::string datei(const std::string& name, std::string_view inhalt) const {
    std::string ziel = pfad + "/" + name;
    std::ofstream(ziel, std::ios::binary).write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    return ziel;
  }

  std::string pfad;
};

}  // namespace feldstamm::test
