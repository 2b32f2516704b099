/*
 * Runs a program as a child process and collects what it wrote and how it ended. Input and both
 * output streams go through temporary files, so the parent has nothing to drain while the child
 * runs and a large output cannot block it. File actions and signal mask are prepared first, then
 * the child is spawned, polled until it ends or the deadline passes, and reaped; only then are the
 * files read back. A pipe or spawn that fails is reported as a test failure and gives a default
 * ProgramRun.
 */
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; the child gets the parent's environment unchanged.
extern char** environ;

namespace feldstamm::test {
namespace {

// A file in the test's temporary folder, removed when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    std::string pattern = ::testing::TempDir() + "programmlauf_XXXXXX";
    // Replaces the X's in place, so `pattern` holds the real file name afterwards.
    const int file = mkstemp(pattern.data());
    if (file < 0) {
      ADD_FAILURE() << "mkstemp " << pattern;
    } else {
      // Only the name is needed from here on: the child and content() open the file by its path.
      close(file);
    }
    path = pattern;
    std::ofstream(path, std::ios::binary) << content;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::remove(path.c_str()); }

  std::string content() const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string path;
};

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                      OutputTarget target, const std::string& folder, int timeoutSeconds) {
  const TempFile stdinFile(input);
  const TempFile stdoutFile("");
  const TempFile error("");
  // For OutputTarget::failing: a pipe of the run's own, its reading end
  // closed before the program starts.
  int failingPipe[2] = {-1, -1};
  if (target == OutputTarget::failing) {
    // O_CLOEXEC keeps both ends out of the child; the dup2 action below makes a copy on descriptor
    // 1 without that flag.
    if (pipe2(failingPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2";
      return {};
    }
    close(failingPipe[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdinFile.path.c_str(), O_RDONLY, 0);
  switch (target) {
    case OutputTarget::file:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.path.c_str(), O_WRONLY | O_TRUNC, 0);
      break;
    case OutputTarget::closed: posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO); break;
    case OutputTarget::failing: posix_spawn_file_actions_adddup2(&actions, failingPipe[1], STDOUT_FILENO); break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.path.c_str(), O_WRONLY | O_TRUNC, 0);
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  std::vector<char*> argv;
  // The pointers borrow from `program` and `arguments`, which outlive the spawn; posix_spawn does
  // not write through them.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // SIGPIPE blocked in the program, so that a write to the pipe without a
  // reader fails with EPIPE instead of ending it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (target == OutputTarget::failing) {
    sigset_t blocked;
    // With a null set this only reads the current mask, so the child keeps the signals already
    // blocked here and gets SIGPIPE in addition.
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigaddset(&blocked, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  }
  ProgramRun run;
  pid_t kind = 0;
  const int spawnError = posix_spawn(&kind, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failingPipe[1] >= 0) {
    close(failingPipe[1]);
  }
  if (spawnError != 0) {
    ADD_FAILURE() << "posix_spawn " << program << ": " << spawnError;
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int waitStatus = 0;
  // WNOHANG gives 0 while the child still runs.
  while (waitpid(kind, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(kind, SIGKILL);
      // Waits for the killed child, so that no zombie stays behind.
      waitpid(kind, &waitStatus, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A program that exits between the last poll and the kill still counts as timed out and keeps
  // status -1.
  if (WIFEXITED(waitStatus) && !run.timedOut) {
    run.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    run.signal = WTERMSIG(waitStatus);
  }
  run.output = stdoutFile.content();
  run.error = error.content();
  return run;
}

}  // namespace feldstamm::test
