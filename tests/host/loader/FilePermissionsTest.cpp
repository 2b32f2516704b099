// Who could change a plug-in file: the rule on the owners and modes of the
// file and its folders, case by case.
#include "host/loader/FilePermissions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace {

using feldstamm::loader::PathLink;
using feldstamm::loader::permissionError;
#if !defined(_WIN32)
using feldstamm::loader::permissionErrorOfFile;
#endif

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

// The fix, and no option of a program: a host has none.
TEST(FilePermissions, TheReasonPointsAtTheFix) {
  EXPECT_EQ(permissionError(chain(root, 0644, root, 0777), self),
            "the folder /a/b is writable by its group and others (mode 0777), who could replace the plug-in: "
            "chmod go-w '/a/b'");
  EXPECT_EQ(permissionError(chain(foreign, 0644, root, 0755), self),
            "the file /a/b/p.so is owned by user 1001, not by root or this user (1000), who could replace the "
            "plug-in");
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
            "the link /a/l is owned by user 1001, not by root or this user (1000), who could replace the plug-in");
}

#if !defined(_WIN32)
// Files of a private folder, each with the mode given whatever the umask,
// looked at through a descriptor opened by a path.
class Files : public feldstamm::test::ScratchFolder {
 public:
  Files() : ScratchFolder("rechte") {}

  std::string fileName(const std::string& name, mode_t modus) const {
    const std::string target = ScratchFolder::file(name, "inhalt");
    EXPECT_EQ(chmod(target.c_str(), modus), 0) << target;
    return std::filesystem::canonical(target).string();
  }

  // The reason for the file opened by `geoeffnet`, looked at as `gegeben`.
  static std::optional<std::string> reason(const std::string& opened, const std::string& gegeben) {
    const int descriptor = open(opened.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0) << opened;
    auto outcome = permissionErrorOfFile(descriptor, gegeben);
    close(descriptor);
    return outcome;
  }
};

// The file's own mode as the system gives it, every one of the twelve bits.
TEST(FilePermissionsOfFile, TheFileIsNamedWithItsWholeMode) {
  const Files folder;
  for (const mode_t modus : {mode_t{0771}, mode_t{0623}, mode_t{04673}}) {
    const std::string filePath = folder.fileName("p" + std::to_string(modus) + ".so", modus);
    char oktal[8];
    std::snprintf(oktal, sizeof oktal, "%04o", static_cast<unsigned>(modus));
    const std::string wer = (modus & 002) != 0 ? "its group and others" : "its group";
    EXPECT_EQ(Files::reason(filePath, filePath), "the file " + filePath + " is writable by " + wer + " (mode " + oktal +
                                                     "), who could replace the plug-in: chmod go-w '" + filePath + "'");
  }
  const std::string privat = folder.fileName("privat.so", 0600);
  EXPECT_EQ(Files::reason(privat, privat), std::nullopt);
}

// The path as given must end at the file that was opened.
TEST(FilePermissionsOfFile, APathThatLeadsToAnotherFileIsRefused) {
  const Files folder;
  const std::string opened = folder.fileName("geoeffnet.so", 0600);
  const std::string andere = folder.fileName("andere.so", 0600);
  EXPECT_EQ(Files::reason(opened, andere), "the file was moved or removed while it was checked");
}

// A chain of links is followed as far as the system follows one: 40 links.
TEST(FilePermissionsOfFile, AChainOfFortyLinksIsFollowed) {
  const Files folder;
  const std::string target = folder.fileName("ziel.so", 0600);
  std::string next = target;
  for (int i = 40; i >= 1; --i) {
    const std::string link = folder.path + "/l" + std::to_string(i);
    ASSERT_EQ(symlink(next.c_str(), link.c_str()), 0);
    next = link;
  }
  EXPECT_EQ(Files::reason(next, next), std::nullopt);
  const std::string zuViel = folder.path + "/l0";
  ASSERT_EQ(symlink(next.c_str(), zuViel.c_str()), 0);
  EXPECT_LT(open(zuViel.c_str(), O_RDONLY | O_CLOEXEC), 0);  // the system gives up too
  const int descriptor = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  // The 41st link followed is the last of the chain.
  EXPECT_EQ(permissionErrorOfFile(descriptor, zuViel), "the link " + folder.path + "/l40 cannot be followed");
  close(descriptor);
}

#endif

}  // namespace
