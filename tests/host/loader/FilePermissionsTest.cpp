// Who could change a plug-in file: the rule on the owners and modes of the
// file and its folders, case by case.
#include "host/loader/FilePermissions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using feldstamm::loader::PathLink;
using feldstamm::loader::permissionError;

constexpr std::uint32_t root = 0;
constexpr std::uint32_t self = 1000;
constexpr std::uint32_t foreign = 1001;

// The file /a/b/p.so in /a/b, /a and /, with the given owners and modes.
std::vector<PathLink> chain(std::uint32_t fileOwner, std::uint32_t fileMode, std::uint32_t folderOwner,
                            std::uint32_t folderMode, std::uint32_t parentOwner = root,
                            std::uint32_t parentMode = 0755) {
  return {{"/a/b/p.so", fileOwner, fileMode, false},
          {"/a/b", folderOwner, folderMode, true},
          {"/a", parentOwner, parentMode, true},
          {"/", root, 0755, true}};
}

TEST(FilePermissions, OnlyRootAndThisUserMayBeAbleToChangeTheFileOrAFolderOnItsPath) {
  const struct {
    const char* name;
    std::vector<PathLink> chain;
    std::optional<std::string> error;  // the start of the reason; nullopt: accepted
  } cases[] = {
      {"all root's, 0755 and 0644", chain(root, 0644, root, 0755), std::nullopt},
      {"the file and its folder this user's", chain(self, 0755, self, 0700), std::nullopt},
      {"read-only for everyone", chain(root, 0444, root, 0555), std::nullopt},
      {"the file writable by its group", chain(root, 0664, root, 0755),
       "the file /a/b/p.so is writable by its group (mode 0664)"},
      {"the file writable by others", chain(self, 0646, self, 0755), "the file /a/b/p.so is writable by others"},
      {"the file writable by all", chain(root, 0777, root, 0755),
       "the file /a/b/p.so is writable by its group and others (mode 0777)"},
      {"the file's folder writable by all", chain(root, 0644, root, 0777), "the folder /a/b is writable by"},
      {"the file's folder writable by its group", chain(root, 0644, self, 0775),
       "the folder /a/b is writable by its group"},
      {"a folder further up writable by all", chain(root, 0644, root, 0755, root, 0757),
       "the folder /a is writable by others (mode 0757)"},
      {"the file another user's", chain(foreign, 0644, root, 0755), "the file /a/b/p.so is owned by user 1001"},
      {"the folder another user's", chain(self, 0644, foreign, 0755), "the folder /a/b is owned by user 1001"},
      {"a folder further up another user's", chain(self, 0644, self, 0755, foreign, 0755),
       "the folder /a is owned by user 1001"},
      // sticky folders: others may add entries but not replace those of others
      {"in a sticky folder like /tmp", chain(self, 0644, self, 0700, root, 01777), std::nullopt},
      {"the file itself in a sticky folder", chain(self, 0644, root, 01777), std::nullopt},
      {"a sticky folder of another user", chain(self, 0644, self, 0700, foreign, 01777),
       "the folder /a is owned by user"},
      {"a sticky file is no folder", chain(root, 01666, root, 0755), "the file /a/b/p.so is writable by"},
      // setuid and setgid bits say nothing of who may write
      {"setgid folder", chain(root, 0644, root, 02755), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto error = permissionError(c.chain, self);
    if (c.error) {
      EXPECT_TRUE(error && error->rfind(*c.error, 0) == 0) << c.name << ": " << error.value_or("accepted");
    } else {
      EXPECT_EQ(error, std::nullopt) << c.name;
    }
  }
}

TEST(FilePermissions, TheReasonPointsAtTheFixAndTheOption) {
  EXPECT_EQ(permissionError(chain(root, 0644, root, 0777), self),
            "the folder /a/b is writable by its group and others (mode 0777), who could replace the plug-in: "
            "chmod go-w '/a/b' (or load it anyway with --allow-unsafe-plugin)");
  EXPECT_EQ(permissionError(chain(foreign, 0644, root, 0755), self),
            "the file /a/b/p.so is owned by user 1001, not by root or this user (1000), who could replace the "
            "plug-in (or load it anyway with --allow-unsafe-plugin)");
  // root's own run trusts only root's files
  EXPECT_NE(permissionError(chain(self, 0644, root, 0755), root), std::nullopt);
}

// A symbolic link on the way: its permission bits mean nothing (they are
// 0777 on Linux), its owner counts as a file's does.
TEST(FilePermissions, ALinkOnTheWayCountsByItsOwner) {
  auto withLink = [](std::uint32_t linkOwner) {
    auto parts = chain(self, 0644, self, 0755);
    parts.push_back({"/a/l", linkOwner, 0777, false, true});
    return parts;
  };
  EXPECT_EQ(permissionError(withLink(root), self), std::nullopt);
  EXPECT_EQ(permissionError(withLink(self), self), std::nullopt);
  EXPECT_EQ(permissionError(withLink(foreign), self),
            "the link /a/l is owned by user 1001, not by root or this user (1000), who could replace the plug-in (or "
            "load it anyway with --allow-unsafe-plugin)");
}

}  // namespace
