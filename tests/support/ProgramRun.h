#pragma once

// Test support: a built program run as a process of its own, with what it wrote and
// how it ended.

#include <string>
#include <vector>

namespace feldstamm::test {

// Where the program's standard output goes.
enum class OutputTarget {
  datei,        // a file, read afterwards
  geschlossen,  // descriptor 1 closed
  voll,         // /dev/full: every write fails with ENOSPC
};

// How a run of a program ended and what it wrote.
struct ProgramRun {
  int status = -1;        // exit status; -1 when it did not exit by itself
  int signal = 0;         // the signal that ended it, or 0
  bool timedOut = false;  // killed after the time allowed
  std::string ausgabe;    // standard output (empty unless OutputTarget::datei)
  std::string fehler;     // standard error
};

// Runs `programm` with the arguments passed as they are (any bytes but NUL,
// no shell in between), `eingabe` on standard input, in the folder `ordner`
// (empty: the current one). A run that takes longer than `sekunden` is killed.
ProgramRun runProgram(const std::string& programm, const std::vector<std::string>& argumente,
                      const std::string& eingabe = "", OutputTarget ziel = OutputTarget::datei,
                      const std::string& ordner = "", int sekunden = 60);

}  // namespace feldstamm::test
