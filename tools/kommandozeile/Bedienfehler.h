#pragma once

#include <stdexcept>
#include <string>

namespace feldstamm::cli {

// A fault of the command line or of standard input: the program reports it on
// one line and ends with status 2 before or without doing what was asked.
class Bedienfehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The help text that --help asks for (of the program or of one command).
struct Hilfe {
  std::string text;  // ready to print, ends with a newline
};

}  // namespace feldstamm::cli
