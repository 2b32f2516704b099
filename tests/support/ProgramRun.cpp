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
  explicit TempFile(const std::string& content) {
    std::string pattern = ::testing::TempDir() + "programmlauf_XXXXXX";
    const int file = mkstemp(pattern.data());
    if (file < 0) {
      ADD_FAILURE() << "mkstemp " << pattern;
    } else {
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdinFile.path.c_str(), O_RDONLY, 0);
  switch (target) {
    case OutputTarget::file:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.path.c_str(), O_WRONLY | O_TRUNC, 0);
      break;
    case OutputTarget::closed: posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO); break;
    case OutputTarget::full: posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0); break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.path.c_str(), O_WRONLY | O_TRUNC, 0);
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ProgramRun run;
  pid_t kind = 0;
  const int spawnError = posix_spawn(&kind, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    ADD_FAILURE() << "posix_spawn " << program << ": " << spawnError;
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int waitStatus = 0;
  while (waitpid(kind, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(kind, SIGKILL);
      waitpid(kind, &waitStatus, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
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
