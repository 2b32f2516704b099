/*
 * Runs the whole program in the test's process and hands back its status and both outputs. Tests
 * call `laufe` for any command line, or `jsonVon` when they expect success and want the parsed
 * result.
 */
#pragma once

// One run of feldpflege's whole program in the test's process.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tools/feldpflege/PflegeAblauf.h"

namespace feldstamm::pflege::test {

struct Lauf {
  int status;
  std::string ausgabe;  // standard output
  std::string fehler;   // standard error
};

inline Lauf laufe(const std::vector<std::string>& argumente) {
  std::ostringstream ausgabe;
  std::ostringstream fehler;
  const int status = fuehreAus(argumente, ausgabe, fehler);
  return {status, ausgabe.str(), fehler.str()};
}

// Puts `--json` before the arguments, so callers leave it out. A failed run is reported with its
// error text before the parsing.
inline nlohmann::ordered_json jsonVon(const std::vector<std::string>& argumente) {
  std::vector<std::string> mitJson = {"--json"};
  mitJson.insert(mitJson.end(), argumente.begin(), argumente.end());
  const Lauf lauf = laufe(mitJson);
  EXPECT_EQ(lauf.status, statusBeantwortet) << lauf.fehler;
  EXPECT_EQ(lauf.fehler, "");
  return nlohmann::ordered_json::parse(lauf.ausgabe);
}

// The final line feed gives no empty last element, so the size is the number of lines.
inline std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> ergebnis;
  std::istringstream ein(text);
  for (std::string zeile; std::getline(ein, zeile);) {
    ergebnis.push_back(zeile);
  }
  return ergebnis;
}

}  // namespace feldstamm::pflege::test
