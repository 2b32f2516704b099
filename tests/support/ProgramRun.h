#pragma once

// Test support: a built program run as a process of its own, with what it wrote and
// how it ended.

#include <string>
#include <vector>

namespace feldstamm::test {

// Where the program's standard output goes.
enum class OutputTarget {
  file,     // a file, read afterwards
  closed,   // descriptor 1 closed
  failing,  // a pipe whose reader is gone: every write fails with EPIPE
};

// How a run of a program ended and what it wrote.
struct ProgramRun {
  int status = -1;        // exit status; -1 when it did not exit by itself
  int signal = 0;         // the signal that ended it, or 0
  bool timedOut = false;  // killed after the time allowed
  std::string output;     // standard output (empty unless OutputTarget::file)
  std::string error;      // standard error
};

// Runs `program` with the arguments passed as they are (any bytes but NUL,
// no shell in between), `input` on standard input, in the folder `folder`
// (empty: the current one). A run that takes longer than `timeoutSeconds` is
// killed: a guard against a program that hangs, not a measure of its speed, so
// it leaves room for a whole dump and diff under the sanitizers on a busy
// machine (some take a minute there).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input = "", OutputTarget target = OutputTarget::file,
                      const std::string& folder = "", int timeoutSeconds = 300);

}  // namespace feldstamm::test
