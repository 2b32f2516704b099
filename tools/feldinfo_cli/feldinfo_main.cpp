// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <iostream>
#include <istream>
#include <string>
#include <vector>

#include "tools/feldinfo_cli/FeldinfoAblauf.h"
#include "tools/feldinfo_cli/Standardeingabe.h"
#include "tools/kommandozeile/Kommandozeile.h"

int main(int argc, char** argv) {
  return feldstamm::cli::fuehreProgrammAus("feldinfo", argc, argv, [](const std::vector<std::string>& argumente) {
    // Read through a buffer of its own, whose read errors are errors.
    feldstamm::cli::Standardeingabe puffer;
    std::istream eingabe(&puffer);
    return feldstamm::cli::fuehreAus(argumente, eingabe, std::cout, std::cerr);
  });
}
