/*
 * Calls run() with string streams in place of the standard streams, so that a test gets the status
 * and both outputs as values. jsonOf puts --json in front of the arguments and parses the answer,
 * and lines splits the other formats into rows.
 */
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
  std::string output;  // standard output
  std::string error;   // standard error
};

inline ProgramRun runFeldpflege(const std::vector<std::string>& arguments) {
  std::ostringstream output;
  std::ostringstream error;
  const int status = run(arguments, output, error);
  return {status, output.str(), error.str()};
}

inline nlohmann::ordered_json jsonOf(const std::vector<std::string>& arguments) {
  std::vector<std::string> mitJson = {"--json"};
  mitJson.insert(mitJson.end(), arguments.begin(), arguments.end());
  const ProgramRun outcome = runFeldpflege(mitJson);
  // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns
  // one.
  EXPECT_EQ(outcome.status, statusAnswered) << outcome.error;
  EXPECT_EQ(outcome.error, "");
  return nlohmann::ordered_json::parse(outcome.output);
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream ein(text);
  // A line end at the very end adds no empty line.
  for (std::string line; std::getline(ein, line);) {
    result.push_back(line);
  }
  return result;
}

}  // namespace feldstamm::feldpflege_cli::test
