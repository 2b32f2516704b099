#pragma once

// Test support (POSIX): a node that is neither a file, a folder nor a FIFO,
// made in a test's own folder: a Unix socket bound to a path there.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace feldstamm::test {

// Binds a Unix socket to `path` and closes it; the node stays. Returns `path`.
inline std::string socketNode(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    ADD_FAILURE() << "socket path too long: " << path;
    return path;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int endpoint = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (endpoint < 0 || bind(endpoint, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "bind " << path << ": " << std::strerror(errno);
  }
  if (endpoint >= 0) {
    close(endpoint);
  }
  return path;
}

}  // namespace feldstamm::test
