#include "tools/cli/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/cli/UsageError.h"

#if defined(_WIN32)
#  include <windows.h>

#  include <fcntl.h>
#  include <io.h>
#  include <sys/stat.h>

#  include <atomic>
#  include <vector>
#else
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/stat.h>
#  include <unistd.h>

#  include <iterator>
#  include <vector>
#endif

namespace feldstamm::cli {
namespace {

[[noreturn]] void fail(const std::string& pfad, int errorNumber) {
  throw UsageError("cannot write '" + pfad + "': " + std::strerror(errorNumber));
}

// The folder part of the path with its separator ("" for a bare name) and
// the name.
std::size_t nameStart(const std::string& pfad) {
#if defined(_WIN32)
  const std::size_t separator = pfad.find_last_of("/\\:");
#else
  const std::size_t separator = pfad.rfind('/');
#endif
  return separator == std::string::npos ? 0 : separator + 1;
}

#if defined(_WIN32)

std::wstring wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

#else

// A signal ignored while the object lives: SIGXFSZ would end the program at
// a file size limit, SIGPIPE at a FIFO whose reader has gone, before it could
// say so or clean up; while they are ignored, the write fails with EFBIG or
// EPIPE instead.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signal) : signal(signal) {
    struct sigaction ignore_ {};
    ignore_.sa_handler = SIG_IGN;
    sigemptyset(&ignore_.sa_mask);
    sigaction(signal, &ignore_, &previous);
  }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;
  ~IgnoredSignal() { sigaction(signal, &previous, nullptr); }

 private:
  int signal;
  struct sigaction previous {};
};

// The temporary file removed when SIGINT, SIGTERM or SIGHUP ends the
// program while the object lives: the handler removes it and ends the
// program by the same signal with its default action, so that the caller
// sees the usual status of that signal. A signal that was ignored stays
// ignored. One at a time: the name is the program's only one.
class TemporaryOnSignal {
 public:
  explicit TemporaryOnSignal(const std::string& temporary) {
    // A longer name, which the system would not have made, is not cut short.
    const std::size_t length = temporary.size() < sizeof name ? temporary.size() : 0;
    std::memcpy(name, temporary.data(), length);
    name[length] = '\0';
    for (std::size_t i = 0; i < std::size(signals); ++i) {
      struct sigaction handler {};
      handler.sa_handler = removeAndEnd;
      sigemptyset(&handler.sa_mask);
      for (const int other : signals) {
        sigaddset(&handler.sa_mask, other);
      }
      sigaction(signals[i], nullptr, &previous[i]);
      if (previous[i].sa_handler != SIG_IGN) {
        sigaction(signals[i], &handler, nullptr);
      }
    }
  }
  TemporaryOnSignal(const TemporaryOnSignal&) = delete;
  TemporaryOnSignal& operator=(const TemporaryOnSignal&) = delete;
  ~TemporaryOnSignal() {
    for (std::size_t i = 0; i < std::size(signals); ++i) {
      sigaction(signals[i], &previous[i], nullptr);
    }
  }

 private:
  static void removeAndEnd(int signal) {
    if (name[0] != '\0') {
      ::unlink(name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }

  static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};
  static inline char name[4096] = {};
  struct sigaction previous[std::size(signals)]{};
};

// How the name is written: a regular file, a link to one (the link is
// replaced, not followed) or nothing is replaced by a new file; a FIFO or a
// character device, or a link to one, is written into as the shell's ">"
// would, since it holds no file to keep whole and replacing it would remove
// the device or the FIFO its reader waits at.
enum class Way { replace, writeInto };

std::string kindOf(mode_t mode) {
  return S_ISSOCK(mode) ? "a socket" : S_ISBLK(mode) ? "a block device" : "neither a file nor a device";
}

// Whether a name or node of owner `owner` may be written through: the
// user's own or root's, as the plug-in's own file must be; another user
// could point it at any device or hold a FIFO's other end.
bool trusted(uid_t owner) { return owner == 0 || owner == geteuid(); }

[[noreturn]] void untrusted(const std::string& pfad, const std::string& what, uid_t owner) {
  throw UsageError("cannot write '" + pfad + "': " + what + " is owned by user " + std::to_string(owner) +
                   ", not by root or this user (" + std::to_string(geteuid()) +
                   "), and a report writes through only what they own (remove it, or name another file)");
}

std::string nodeKind(mode_t mode) { return S_ISFIFO(mode) ? "a FIFO" : "a character device"; }

// The node written into: `target` as stat saw it, checked again through the
// open file.
struct Node {
  dev_t device;
  ino_t inode;
};

Way wayOf(const std::string& pfad, Node& node) {
  struct stat details {};
  // Whatever keeps the name from being looked at, the new file's creation
  // reports too.
  if (lstat(pfad.c_str(), &details) != 0) {
    return Way::replace;
  }
  const bool link = S_ISLNK(details.st_mode);
  const uid_t linkOwner = details.st_uid;
  if (link && stat(pfad.c_str(), &details) != 0) {
    return Way::replace;  // a link to nothing
  }
  if (S_ISREG(details.st_mode) || S_ISLNK(details.st_mode)) {
    return Way::replace;
  }
  if (S_ISFIFO(details.st_mode) || S_ISCHR(details.st_mode)) {
    if (link && !trusted(linkOwner)) {
      untrusted(pfad, "it is a link to " + nodeKind(details.st_mode) + ", and the link", linkOwner);
    }
    if (!trusted(details.st_uid)) {
      untrusted(pfad, (link ? "it links to " : "it is ") + nodeKind(details.st_mode) + ", which", details.st_uid);
    }
    node = {details.st_dev, details.st_ino};
    return Way::writeInto;
  }
  if (S_ISDIR(details.st_mode)) {
    fail(pfad, EISDIR);
  }
  throw UsageError("cannot write '" + pfad + "': it is " + kindOf(details.st_mode) +
                   ", which a report neither replaces nor writes into (name a file, or - for standard output)");
}

void writeAll(int file_, std::string_view content, const std::string& pfad) {
  std::size_t written = 0;
  while (written < content.size()) {
    const auto result = ::write(file_, content.data() + written, content.size() - written);
    if (result < 0 && errno == EINTR) {
      continue;
    }
    if (result <= 0) {
      const int errorNumber = result < 0 ? errno : ENOSPC;
      ::close(file_);
      fail(pfad, errorNumber);
    }
    written += static_cast<std::size_t>(result);
  }
}

// Writes into the FIFO or device at the name, as ">" would.
void writeInto(const std::string& pfad, const Node& node, std::string_view content) {
  const IgnoredSignal withoutPipeSignal(SIGPIPE);
  const int file_ = ::open(pfad.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (file_ < 0) {
    fail(pfad, errno);
  }
  struct stat open_ {};
  if (fstat(file_, &open_) != 0 || !(S_ISFIFO(open_.st_mode) || S_ISCHR(open_.st_mode)) ||
      open_.st_dev != node.device || open_.st_ino != node.inode) {
    ::close(file_);
    throw UsageError("cannot write '" + pfad + "': it was replaced while it was opened");
  }
  writeAll(file_, content, pfad);
  if (::close(file_) != 0) {
    fail(pfad, errno);
  }
}

#endif

}  // namespace

namespace testing {
void (*afterTemporaryMade)() = nullptr;
}  // namespace testing

void replaceFile(const std::string& pfad, std::string_view content) {
  const std::size_t start_ = nameStart(pfad);
  if (start_ == pfad.size()) {
    fail(pfad, EISDIR);
  }
  // Hidden beside the target, so that the rename stays in one file system.
  const std::string pattern = pfad.substr(0, start_) + "." + pfad.substr(start_) + ".XXXXXX";
#if defined(_WIN32)
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int file_ = -1;
  for (int attempt = 0; attempt < 100 && file_ < 0; ++attempt) {
    temporary =
        pattern.substr(0, pattern.size() - 6) + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
    file_ = _wopen(wide(temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file_ < 0 && errno != EEXIST) {
      break;
    }
  }
  if (file_ < 0) {
    fail(pfad, errno);
  }
  const auto writeOutput = [file_](const char* daten, std::size_t length) {
    return _write(file_, daten, static_cast<unsigned>(length));
  };
  const auto close = [file_] { return _close(file_); };
  const auto removeOne = [&temporary] { _wunlink(wide(temporary).c_str()); };
#else
  Node node{};
  if (wayOf(pfad, node) == Way::writeInto) {
    writeInto(pfad, node, content);
    return;
  }
  const IgnoredSignal withoutSignal(SIGXFSZ);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int file_ = mkstemp(name.data());
  if (file_ < 0) {
    fail(pfad, errno);
  }
  const std::string temporary(name.data());
  const TemporaryOnSignal removedOnSignal(temporary);
  const auto writeOutput = [file_](const char* daten, std::size_t length) { return ::write(file_, daten, length); };
  const auto close = [file_] { return ::close(file_); };
  const auto removeOne = [&temporary] { ::unlink(temporary.c_str()); };
  if (fchmod(file_, 0644) != 0) {
    const int errorNumber = errno;
    close();
    removeOne();
    fail(pfad, errorNumber);
  }
#endif
  if (testing::afterTemporaryMade != nullptr) {
    testing::afterTemporaryMade();
  }
  std::size_t written = 0;
  while (written < content.size()) {
    const auto result = writeOutput(content.data() + written, content.size() - written);
    if (result < 0 && errno == EINTR) {
      continue;
    }
    if (result <= 0) {
      const int errorNumber = result < 0 ? errno : ENOSPC;
      close();
      removeOne();
      fail(pfad, errorNumber);
    }
    written += static_cast<std::size_t>(result);
  }
  if (close() != 0) {
    const int errorNumber = errno;
    removeOne();
    fail(pfad, errorNumber);
  }
#if defined(_WIN32)
  if (MoveFileExW(wide(temporary).c_str(), wide(pfad).c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    removeOne();
    fail(pfad, EACCES);
  }
#else
  if (std::rename(temporary.c_str(), pfad.c_str()) != 0) {
    const int errorNumber = errno;
    removeOne();
    fail(pfad, errorNumber);
  }
#endif
}

}  // namespace feldstamm::cli
