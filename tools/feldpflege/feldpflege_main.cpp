// feldpflege: the plug-in's built-in fields by year, for the data's keepers.
#include <iostream>
#include <string>
#include <vector>

#include "tools/feldpflege/PflegeAblauf.h"
#include "tools/kommandozeile/Kommandozeile.h"

int main(int argc, char** argv) {
  return feldstamm::cli::fuehreProgrammAus("feldpflege", argc, argv, [](const std::vector<std::string>& argumente) {
    return feldstamm::pflege::fuehreAus(argumente, std::cout, std::cerr);
  });
}
