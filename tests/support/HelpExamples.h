#pragma once

// Test support: the example command lines of a program's help text, so that a test
// can run each of them.

#include <sstream>
#include <string>
#include <vector>

namespace feldstamm::test {

// The example command lines of a help text, each line "  $ PROGRAMM WORD..."
// as the words after the program's name, up to a redirection (< or >).
inline std::vector<std::vector<std::string>> helpExamples(const std::string& help, const std::string& program) {
  std::vector<std::vector<std::string>> examples;
  const std::string start = "  $ " + program + " ";
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) {
      continue;
    }
    std::istringstream words(line.substr(start.size()));
    std::vector<std::string>& arguments = examples.emplace_back();
    for (std::string word; words >> word && word != "<" && word != ">";) {
      arguments.push_back(word);
    }
  }
  return examples;
}

}  // namespace feldstamm::test
