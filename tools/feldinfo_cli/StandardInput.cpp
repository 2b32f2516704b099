/*
 * Feeds a std::istream from descriptor 0 in blocks. The constructor settles the state of the
 * descriptor once, and underflow() refills the buffer whenever the stream has used it up. The
 * object has to be made before anything else opens a file, or a closed descriptor 0 could already
 * be taken.
 */
#include "tools/feldinfo_cli/StandardInput.h"

#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace feldstamm::feldinfo_cli {

StandardInput::StandardInput() {
#if defined(_WIN32)
  closed = _get_osfhandle(0) == -1 || _get_osfhandle(0) == -2;
  if (!closed) {
    // The bytes as they are, as on Linux: no CR LF turned into LF, no end at ^Z.
    _setmode(0, _O_BINARY);
  }
#else
  if (fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
    closed = true;
    // The lowest free descriptor, 0, is taken.
    open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
#endif
}

StandardInput::~StandardInput() = default;

StandardInput::int_type StandardInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  // Checked before reading, since descriptor 0 may now be /dev/null, which would report a plain
  // end.
  if (closed) {
    throw std::system_error(EBADF, std::generic_category());
  }
  for (;;) {
#if defined(_WIN32)
    const int read_ = _read(0, buffer_.data(), static_cast<unsigned>(buffer_.size()));
#else
    const ssize_t read_ = read(STDIN_FILENO, buffer_.data(), buffer_.size());
#endif
    // A signal interrupted the read before any byte came; it is no fault, so read again.
    if (read_ < 0 && errno == EINTR) {
      continue;
    }
    if (read_ < 0) {
      throw std::system_error(errno, std::generic_category());
    }
    if (read_ == 0) {
      return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + read_);
    // Converted through the traits, so that a byte 0xFF is not mistaken for eof().
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace feldstamm::feldinfo_cli
