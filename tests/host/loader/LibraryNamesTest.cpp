// The names under which the trusted loading hands plug-in files to the
// system's loader, which answers a name it already knows with the library it
// loaded under it: a long-running host loads and unloads a plug-in thousands
// of times under a small limit of descriptors, and plug-in files loaded in
// turn, the earlier ones kept or unloaded, each get their own library.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "host/loader/LoadedPlugin.h"

namespace {

using feldstamm::loader::LoadedPlugin;

// The descriptors the process holds.
int openDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) {
    return -1;
  }
  int count = 0;
  while (readdir(folder) != nullptr) {
    ++count;
  }
  closedir(folder);
  return count;
}

// A lower soft limit of descriptors for the life of the object.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t limit) {
    getrlimit(RLIMIT_NOFILE, &before);
    rlimit lower = before;
    lower.rlim_cur = limit;
    set = setrlimit(RLIMIT_NOFILE, &lower) == 0;
  }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &before); }

  bool isSet() const { return set; }

 private:
  rlimit before{};
  bool set = false;
};

TEST(LibraryNames, ThousandsOfLoadsUnderASmallDescriptorLimit) {
  constexpr int loads = 5000;
  const DescriptorLimit limit(256);
  ASSERT_TRUE(limit.isSet());
  const int before = openDescriptors();
  for (int load = 1; load <= loads; ++load) {
    try {
      const LoadedPlugin plugin(FELDSTAMM_PLUGIN_PATH);
      ASSERT_EQ(plugin.getRegistration().erweiterungen.size(), 1u) << "load " << load;
    } catch (const std::exception& error) {
      FAIL() << "load " << load << ": " << error.what();
    }
  }
  EXPECT_EQ(openDescriptors(), before);
}

// Two plug-in files whose registrations tell them apart.
struct PluginFile {
  const char* path;
  const char* productVersion;
  std::size_t extensions;
};
const PluginFile built{FELDSTAMM_PLUGIN_PATH, "11, 5, 10, 29969", 1};
const PluginFile standIn{FAKE_PLUGIN_WITHOUT_ERWEITERUNG, "1, 2, 3, 4", 0};

TEST(LibraryNames, PluginFilesLoadedInTurnEachGetTheirOwnLibrary) {
  struct Step {
    const PluginFile* file;
    bool keep;  // kept loaded to the end of the case, or unloaded at once
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"the first kept", {{&built, true}, {&standIn, true}}},
      {"the first unloaded", {{&built, false}, {&standIn, false}}},
      {"the other way round", {{&standIn, true}, {&built, true}}},
      // the second load of one file adds a name to its library
      {"one file twice, then the other", {{&built, true}, {&built, true}, {&standIn, true}}},
      {"in turn, some kept",
       {{&built, true},
        {&standIn, false},
        {&built, false},
        {&standIn, true},
        {&built, false},
        {&standIn, false},
        {&built, true}}},
  };
  for (const auto& c : cases) {
    std::list<std::unique_ptr<LoadedPlugin>> kept;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      auto plugin = std::make_unique<LoadedPlugin>(step.file->path);
      const auto registration = plugin->getRegistration();
      EXPECT_EQ(registration.produktVersion, KovaString(step.file->productVersion))
          << c.name << ", step " << i << ": " << step.file->path;
      EXPECT_EQ(registration.erweiterungen.size(), step.file->extensions)
          << c.name << ", step " << i << ": " << step.file->path;
      if (step.keep) {
        kept.push_back(std::move(plugin));
      }
    }
  }
}

}  // namespace
