#pragma once

// Test support: an input stream that fails as a broken device does, for the tests of
// how a failed read is reported.

#include <cerrno>
#include <streambuf>
#include <string>
#include <system_error>

namespace feldstamm::test {

// An input that gives `inhalt` and then fails as a read of a broken device
// does: with std::system_error (EIO) out of underflow(), as the program's
// standard input reports a failed read.
class ReadFailure : public std::streambuf {
 public:
  explicit ReadFailure(std::string content) : content(std::move(content)) {
    setg(this->content.data(), this->content.data(), this->content.data() + this->content.size());
  }

 protected:
  int_type underflow() override { throw std::system_error(EIO, std::generic_category()); }

 private:
  std::string content;
};

}  // namespace feldstamm::test
