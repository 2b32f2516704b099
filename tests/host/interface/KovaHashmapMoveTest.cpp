// Moving a map is noexcept, so it must not allocate: a bad_alloc there would
// end the process.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/interface/KovaHash.h"
#include "host/interface/KovaHashmap.h"
#include "tests/support/FailingAllocation.h"

namespace {

using feldstamm::test::FailingAllocation;
using YearMap = kova::common::KovaHashmap<int, std::string, kova::common::hash<int>>;

YearMap years() {
  YearMap map;
  for (int year = 2002; year <= 2010; ++year) {
    map[year] = "Jahr " + std::to_string(year);
  }
  return map;
}

// The moved-from map is empty and still a working map.
void checkMovedFrom(YearMap& left) {
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(left.begin(), left.end());
  EXPECT_EQ(left.find(2005), left.end());
  EXPECT_FALSE(left.contains(2005));
  left[2005] = "neu";
  EXPECT_EQ(left.size(), 1u);
  EXPECT_EQ(left.bucket_count(), YearMap::anfangsBuckets);
  EXPECT_EQ(left.find(2005)->second, "neu");
}

TEST(KovaHashmapMove, MoveConstructionAllocatesNothing) {
  YearMap source = years();
  bool fired = true;
  {
    const FailingAllocation error(0, FailingAllocation::Mode::fromThenOn);
    YearMap target(std::move(source));
    fired = error.fired();
    EXPECT_EQ(target.size(), 9u);
    EXPECT_EQ(target.find(2007)->second, "Jahr 2007");
  }
  EXPECT_FALSE(fired);
  checkMovedFrom(source);
}

TEST(KovaHashmapMove, MoveAssignmentAllocatesNothing) {
  YearMap source = years();
  YearMap target;
  target[1999] = "alt";
  bool fired = true;
  {
    const FailingAllocation error(0, FailingAllocation::Mode::fromThenOn);
    target = std::move(source);
    fired = error.fired();
  }
  EXPECT_FALSE(fired);
  EXPECT_EQ(target.size(), 9u);
  EXPECT_FALSE(target.contains(1999));
  EXPECT_EQ(target.find(2010)->second, "Jahr 2010");
  checkMovedFrom(source);
}

// A map moved from, then copied and moved again, stays consistent.
TEST(KovaHashmapMove, AMovedFromMapCopiesAndMoves) {
  YearMap source = years();
  YearMap target(std::move(source));
  const YearMap copy = source;  // NOLINT(bugprone-use-after-move): the moved-from state is under test
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.find(2002), copy.end());
  YearMap weiter(std::move(source));  // NOLINT(bugprone-use-after-move): moved again on purpose
  EXPECT_TRUE(weiter.empty());
  weiter.insert_or_assign(2002, std::string("x"));
  EXPECT_EQ(weiter.find(2002)->second, "x");
}

}  // namespace
