/*
 * Runs the feldpflege command inside the test process and returns its status and both outputs;
 * jsonOf builds on that for JSON answers, and zeilen splits a text answer into lines.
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
  std::string ausgabe;  // standard output
  std::string fehler;   // standard error
};

inline ProgramRun runFeldpflege(const std::vector<std::string>& argumente) {
  std::ostringstream ausgabe;
  std::ostringstream fehler;
  const int status = run(argumente, ausgabe, fehler);
  return {status, ausgabe.str(), fehler.str()};
}

inline nlohmann::ordered_json jsonOf(const std::vector<std::string>& argumente) {
  std::vector<std::string> mitJson = {"--json"};
  mitJson.insert(mitJson.end(), argumente.begin(), argumente.end());
  const ProgramRun lauf = runFeldpflege(mitJson);
  // These checks do not stop the function, so output that is not JSON makes parse throw.
  EXPECT_EQ(lauf.status, statusAnswered) << lauf.fehler;
  EXPECT_EQ(lauf.fehler, "");
  return nlohmann::ordered_json::parse(lauf.ausgabe);
}

inline std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> ergebnis;
  std::istringstream ein(text);
  // A final line break adds no empty entry: "a\nb\n" gives two lines, which lets tests count rows
  // directly.
  for (std::string zeile; std::getline(ein, zeile);) {
    ergebnis.push_back(zeile);
  }
  return ergebnis;
}

}  // namespace feldstamm::feldpflege_cli::test
