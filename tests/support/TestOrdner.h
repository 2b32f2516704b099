#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace feldstamm::test {

// A folder of its own for a test's files, in the test's temporary folder,
// removed with what is in it when the object goes.
class TestOrdner {
 public:
  // `name` starts the folder's name; a unique ending follows.
  explicit TestOrdner(const std::string& name) {
    std::string muster = ::testing::TempDir() + name + "_XXXXXX";
    if (mkdtemp(muster.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp " << muster;
    }
    pfad = muster;
  }
  TestOrdner(const TestOrdner&) = delete;
  TestOrdner& operator=(const TestOrdner&) = delete;
  ~TestOrdner() { std::filesystem::remove_all(pfad); }

  // Writes a file of the folder with exactly these bytes; returns its path.
  std::string datei(const std::string& name, std::string_view inhalt) const {
    std::string ziel = pfad + "/" + name;
    std::ofstream(ziel, std::ios::binary).write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    return ziel;
  }

  std::string pfad;
};

}  // namespace feldstamm::test
