#pragma once

// The command-line kit's frame of a program: its arguments in UTF-8, its console,
// and the whole of main().

#include <string>
#include <vector>

namespace feldstamm::cli {

// The program's arguments without its name, in UTF-8. On Linux they are
// taken as given. On Windows a narrow main() gets them in the ANSI code page,
// where a character outside it is lost, so they are read from the wide
// command line and converted.
std::vector<std::string> commandLineUtf8(int argc, char** argv);

// Whether standard output can be written to at all: a closed descriptor 1
// would be taken by the next file the program opens.
bool isStandardOutputOpen();

// For the run of the program, on Windows: a console shows the UTF-8 that the
// program writes (its output code page is set to UTF-8 and set back at the
// end), and output to a pipe or file gets the bytes as they are, without CR
// before LF, as on Linux. Nothing to do on Linux.
class Console {
 public:
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // Restores the console on Windows; trivial only on Linux.
  ~Console();  // NOLINT(performance-trivially-destructible)

 private:
  [[maybe_unused]] unsigned int previousCodepage = 0;  // 0: left unchanged (always on Linux)
};

// The whole of main() for a program called `name`: a closed standard output
// is refused at once (its descriptor would go to the next file opened), the
// console is set up, and `run_` gets the arguments in UTF-8; whatever escapes
// it still ends with one line and status 2, worded without needing memory.
int runProgram(const char* name, int argc, char** argv, int (*run_)(const std::vector<std::string>&));

}  // namespace feldstamm::cli
