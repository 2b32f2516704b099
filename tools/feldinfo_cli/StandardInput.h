#pragma once

// feldinfo's standard input, whose failed read is an error and not an end.

#include <array>
#include <streambuf>

namespace feldstamm::feldinfo_cli {

// Standard input as the program reads it: read(2) on descriptor 0 with a
// buffer of its own. Unlike std::cin, whose read errors look like the end of
// the input, a failed read throws std::system_error with the system's text
// out of underflow(), so that a folder, a closed descriptor or an I/O error
// is an error and never an empty or shortened list.
//
// A closed descriptor 0 is taken by /dev/null for the run, so that no file
// the program opens (the plug-in) becomes its standard input; reading it
// still fails as closed.
class StandardInput : public std::streambuf {
 public:
  StandardInput();
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;
  ~StandardInput() override;

 protected:
  int_type underflow() override;

 private:
  bool closed = false;  // descriptor 0 was closed when the program started
  std::array<char, 65536> buffer_{};
};

}  // namespace feldstamm::feldinfo_cli
