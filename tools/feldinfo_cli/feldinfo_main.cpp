// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <iostream>
#include <string>
#include <vector>

#include "tools/feldinfo_cli/FeldinfoAblauf.h"
#include "tools/kommandozeile/Kommandozeile.h"

int main(int argc, char** argv) {
  return feldstamm::cli::fuehreProgrammAus("feldinfo", argc, argv, [](const std::vector<std::string>& argumente) {
    return feldstamm::cli::fuehreAus(argumente, std::cin, std::cout, std::cerr);
  });
}
