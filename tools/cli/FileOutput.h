#pragma once

// The command-line kit's writing of a file whole or not at all.

#include <string>
#include <string_view>

namespace feldstamm::cli {

// Writes `content` as the file `pfad` (UTF-8) whole or not at all: into a new
// temporary file beside it, which is then renamed over the name. Whatever was
// there before (a file, or a link, which is replaced and not followed) stays
// as it was until the new file is complete; the file gets mode 0644 whatever
// the umask. A name that is no file is never replaced: a FIFO or a
// character device, or a link to one, is written into as the shell's ">"
// would (/dev/stdout, a pipe's reader) when it, and the link, are owned by
// root or this user, and refused when not; a folder, a socket or a block
// device is refused. Throws UsageError "cannot write 'PFAD': REASON" with the
// system's text of what failed, leaving no temporary file behind.
void replaceFile(const std::string& pfad, std::string_view content);

// A test's hook, null in the programs: when set, replaceFile calls it once
// the temporary file is made and, off Windows, the handlers that remove it on
// SIGINT, SIGTERM or SIGHUP are installed, before any content is written, so
// that a test can send a signal mid-write at a known point.
namespace testing {
extern void (*afterTemporaryMade)();
}  // namespace testing

}  // namespace feldstamm::cli
