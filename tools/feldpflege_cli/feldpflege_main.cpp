// feldpflege: the plug-in's built-in fields by year, for the data's keepers.
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/CommandLine.h"
#include "tools/feldpflege_cli/FeldpflegeRun.h"

int main(int argc, char** argv) {
  return feldstamm::cli::runProgram("feldpflege", argc, argv, [](const std::vector<std::string>& arguments) {
    return feldstamm::feldpflege_cli::run(arguments, std::cout, std::cerr);
  });
}
