#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace feldstamm::test {
namespace {

// A file in the test's temporary folder, removed when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& inhalt) {
    std::string muster = ::testing::TempDir() + "programmlauf_XXXXXX";
    const int datei = mkstemp(muster.data());
    if (datei < 0) {
      ADD_FAILURE() << "mkstemp " << muster;
    } else {
      close(datei);
    }
    pfad = muster;
    std::ofstream(pfad, std::ios::binary) << inhalt;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::remove(pfad.c_str()); }

  std::string inhalt() const {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream text;
    text << datei.rdbuf();
    return text.str();
  }

  std::string pfad;
};

}  // namespace

ProgramRun runProgram(const std::string& programm, const std::vector<std::string>& argumente,
                      const std::string& eingabe, OutputTarget ziel, const std::string& ordner, int sekunden) {
  const TempFile ein(eingabe);
  const TempFile aus("");
  const TempFile fehler("");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, ein.pfad.c_str(), O_RDONLY, 0);
  switch (ziel) {
    case OutputTarget::datei:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, aus.pfad.c_str(), O_WRONLY | O_TRUNC, 0);
      break;
    case OutputTarget::geschlossen: posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO); break;
    case OutputTarget::voll: posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0); break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fehler.pfad.c_str(), O_WRONLY | O_TRUNC, 0);
  if (!ordner.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, ordner.c_str());
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programm.c_str()));
  for (const auto& argument : argumente) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ProgramRun lauf;
  pid_t kind = 0;
  const int spawnError = posix_spawn(&kind, programm.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    ADD_FAILURE() << "posix_spawn " << programm << ": " << spawnError;
    return lauf;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
  int waitStatus = 0;
  while (waitpid(kind, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(kind, SIGKILL);
      waitpid(kind, &waitStatus, 0);
      lauf.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(waitStatus) && !lauf.timedOut) {
    lauf.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    lauf.signal = WTERMSIG(waitStatus);
  }
  lauf.ausgabe = aus.inhalt();
  lauf.fehler = fehler.inhalt();
  return lauf;
}

}  // namespace feldstamm::test
