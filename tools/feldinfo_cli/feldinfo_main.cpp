// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <iostream>
#include <istream>
#include <string>
#include <vector>

#include "tools/cli/CommandLine.h"
#include "tools/feldinfo_cli/FeldinfoRun.h"
#include "tools/feldinfo_cli/StandardInput.h"

int main(int argc, char** argv) {
  return feldstamm::cli::runProgram("feldinfo", argc, argv, [](const std::vector<std::string>& arguments) {
    // Read through a buffer of its own, whose read errors are errors.
    feldstamm::feldinfo_cli::StandardInput buffer_;
    std::istream input(&buffer_);
    return feldstamm::feldinfo_cli::run(arguments, input, std::cout, std::cerr);
  });
}
