#pragma once

// One run of feldpflege's whole program in the test's process.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tools/feldpflege_cli/FeldpflegeRun.h"

namespace feldstamm::feldpflege_cli::test {

using cli::statusAnswered;
using cli::statusUsageError;

struct ProgramRun {
  int status;
  std::string ausgabe;  // standard output
  std::string fehler;   // standard error
};

inline ProgramRun runFeldpflege(const std::vector<std::string>& arguments) {
  std::ostringstream ausgabe;
  std::ostringstream fehler;
  const int status = run(arguments, ausgabe, fehler);
  return {status, ausgabe.str(), fehler.str()};
}

inline nlohmann::ordered_json jsonOf(const std::vector<std::string>& arguments) {
  std::vector<std::string> mitJson = {"--json"};
  mitJson.insert(mitJson.end(), arguments.begin(), arguments.end());
  const ProgramRun outcome = runFeldpflege(mitJson);
  EXPECT_EQ(outcome.status, statusAnswered) << outcome.fehler;
  EXPECT_EQ(outcome.fehler, "");
  return nlohmann::ordered_json::parse(outcome.ausgabe);
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream ein(text);
  for (std::string line; std::getline(ein, line);) {
    result.push_back(line);
  }
  return result;
}

}  // namespace feldstamm::feldpflege_cli::test
