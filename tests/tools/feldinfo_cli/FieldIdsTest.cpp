// The field ids that feldinfo dump asks about: those of the data's field list.

#include "tools/feldinfo_cli/FieldIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/FeldListe.h"

namespace {

// The field list of the build is the data's, in byte order, once each.
TEST(FieldIds, FieldIdsAreThoseOfTheDataList) {
  std::vector<std::string_view> expected_;
  for (const auto& line : feldstamm::daten::zeilen) {
    expected_.push_back(line.name);
  }
  std::sort(expected_.begin(), expected_.end());
  expected_.erase(std::unique(expected_.begin(), expected_.end()), expected_.end());
  const auto list_ = feldstamm::feldinfo_cli::fieldIdsOfTheData();
  EXPECT_EQ(std::vector<std::string_view>(list_.begin(), list_.end()), expected_);
}

}  // namespace
