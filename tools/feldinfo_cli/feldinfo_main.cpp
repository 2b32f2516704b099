// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <iostream>
#include <istream>
#include <string>
#include <vector>

#include "tools/cli/CommandLine.h"
#include "tools/feldinfo_cli/FeldinfoRun.h"
#include "tools/feldinfo_cli/StandardInput.h"

int main(int argc, char** argv) {
  return feldstamm::cli::runProgram("feldinfo", argc, argv, [](const std::vector<std::string>& argumente) {
    // Read through a buffer of its own, whose read errors are errors.
    feldstamm::feldinfo_cli::StandardInput puffer;
    std::istream eingabe(&puffer);
    return feldstamm::feldinfo_cli::run(argumente, eingabe, std::cout, std::cerr);
  });
}
