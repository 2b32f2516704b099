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
  std::vector<std::string_view> erwartet;
  for (const auto& zeile : feldstamm::daten::zeilen) {
    erwartet.push_back(zeile.name);
  }
  std::sort(erwartet.begin(), erwartet.end());
  erwartet.erase(std::unique(erwartet.begin(), erwartet.end()), erwartet.end());
  const auto liste = feldstamm::feldinfo_cli::fieldIdsOfTheData();
  EXPECT_EQ(std::vector<std::string_view>(liste.begin(), liste.end()), erwartet);
}

}  // namespace
