// feldpflege: the plug-in's built-in fields by year, for the data's keepers.
#include <iostream>
#include <string>
#include <vector>

#include "tools/feldpflege/PflegeAblauf.h"

int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  return feldstamm::pflege::fuehreAus(argumente, std::cout, std::cerr);
}
