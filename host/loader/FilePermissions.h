#pragma once

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace feldstamm::loader {

// Whether anyone but root and the user this program runs as could change a
// file that is about to be loaded as code: as ssh does for its keys, the file
// and every folder from its own up to the root must be owned by one of the
// two and writable by no one else. A folder that others may write to but
// whose sticky bit is set (/tmp) passes: others can add entries there but
// cannot rename or remove what they do not own, and the entry below it must
// pass itself.

// One file or folder on the way, as the system reports it.
struct PathLink {
  std::string pfad;     // for the message
  std::uint32_t owner;  // the owner's user id
  std::uint32_t modus;  // the permission bits (st_mode & 07777)
  bool ordner;          // a folder, not the file
  bool link = false;    // a symbolic link on the way: only its owner counts, and the folder holding it
};

// The option that loads a plug-in that fails the check anyway.
inline constexpr const char* unsafeOption = "--allow-unsafe-plugin";

// nullopt if no one but root and `selbst` can change any link of `kette`
// (the file first, then its folders up to the root); otherwise the reason,
// naming the link and what to do, in a few words.
std::optional<std::string> permissionError(const std::vector<PathLink>& kette, std::uint32_t selbst);

#if !defined(_WIN32)
// The links of the open file `deskriptor`, opened by the path `alsGegeben`:
// the file, looked at through the descriptor, and the folders of the path the
// system holds for it; and the path as given, walked as the system walks it,
// each symbolic link on the way and the folders it leads through, so that no
// one else could have re-pointed a link at another file. nullopt if all
// pass, otherwise the reason, or why they cannot be known.
std::optional<std::string> permissionErrorOfFile(int deskriptor, const std::string& alsGegeben);
#endif

}  // namespace feldstamm::loader
