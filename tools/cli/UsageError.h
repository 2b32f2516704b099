#pragma once

// The command-line kit's usage error, which ends a program with status 2, and the
// help text that a program was asked for.

#include <stdexcept>
#include <string>
#include <utility>

namespace feldstamm::cli {

// A fault of the command line or of standard input: the program reports it on
// one line and ends with status 2 before or without doing what was asked.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // With the program's usage line, printed before the message (a command
  // line without any argument).
  UsageError(const std::string& message_, std::string usage)
      : std::runtime_error(message_), usageLine(std::move(usage)) {}

  // The usage line, or empty.
  const std::string& getUsageLine() const { return usageLine; }

 private:
  std::string usageLine;
};

// The help text that --help asks for (of the program or of one command).
struct Help {
  std::string text;  // ready to print, ends with a newline
};

}  // namespace feldstamm::cli
