#pragma once

// Test support: the example command lines of a program's help text, so that a test
// can run each of them.

#include <sstream>
#include <string>
#include <vector>

namespace feldstamm::test {

// The example command lines of a help text, each line "  $ PROGRAMM WORD..."
// as the words after the program's name, up to a redirection (< or >).
inline std::vector<std::vector<std::string>> helpExamples(const std::string& hilfe, const std::string& programm) {
  std::vector<std::vector<std::string>> beispiele;
  const std::string anfang = "  $ " + programm + " ";
  std::istringstream zeilen(hilfe);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    if (zeile.rfind(anfang, 0) != 0) {
      continue;
    }
    std::istringstream worte(zeile.substr(anfang.size()));
    std::vector<std::string>& argumente = beispiele.emplace_back();
    for (std::string wort; worte >> wort && wort != "<" && wort != ">";) {
      argumente.push_back(wort);
    }
  }
  return beispiele;
}

}  // namespace feldstamm::test
