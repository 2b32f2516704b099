// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <iostream>
#include <string>
#include <vector>

#include "tools/feldinfo_cli/Programm.h"

int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  return feldstamm::cli::fuehreAus(argumente, std::cin, std::cout, std::cerr);
}
