/*
 * Checks how a FeldSchluessel treats values that mean "not given". The getters report a stored 0
 * for the form number or row as 1, and an index of 0 or -1 counts as not set. Comparison, however,
 * uses the stored numbers, so two keys whose getters agree can still be unequal.
 */
#include "host/interface/FeldSchluessel.h"

#include <gtest/gtest.h>

namespace {

TEST(FeldSchluessel, ZeroCountsAsOneInTheGetters) {
  const FeldSchluessel key("09", 0, 0);
  EXPECT_EQ(key.getFeldkennung().str(), "09");
  EXPECT_EQ(key.getLfdNrVordruck(), 1u);
  EXPECT_EQ(key.getZeilenindex(), 1u);
  EXPECT_FALSE(key.hatIndex());
  EXPECT_EQ(key.getIndex(), 0);

  const FeldSchluessel other("09", 3, 5);
  EXPECT_EQ(other.getLfdNrVordruck(), 3u);
  EXPECT_EQ(other.getZeilenindex(), 5u);
}

TEST(FeldSchluessel, IndexOfMinusOneAndZeroIsNotSet) {
  const struct {
    int index;
    bool hat;
    int get;
  } cases[] = {{0, false, 0}, {-1, false, 0}, {1, true, 1}, {-2, true, -2}};
  // Only 0 and -1 mean "not set"; -2 is kept as a real index, so a test for negative values would
  // be wrong.
  for (const auto& c : cases) {
    FeldSchluessel key("09", 0, 0);
    key.setIndex(c.index);
    EXPECT_EQ(key.hatIndex(), c.hat) << c.index;
    EXPECT_EQ(key.getIndex(), c.get) << c.index;
  }
}

TEST(FeldSchluessel, EqualsComparesStoredNumbersIdsAndIndex) {
  // Takes the key by value and returns the changed copy, so a key with an index can be written
  // inside the table.
  const auto withIndex = [](FeldSchluessel key, int index) {
    key.setIndex(index);
    return key;
  };
  const struct {
    FeldSchluessel a;
    FeldSchluessel b;
    bool equal;
  } cases[] = {
      {FeldSchluessel("09", 1, 2), FeldSchluessel("09", 1, 2), true},
      {FeldSchluessel("09", 0, 0), FeldSchluessel("09", 1, 1), false},  // 0 and 1 differ as stored
      {FeldSchluessel("09", 1, 1), FeldSchluessel("9", 1, 1), false},
      {FeldSchluessel("ab", 1, 1), FeldSchluessel("AB", 1, 1), false},
      {withIndex(FeldSchluessel("09", 1, 1), -1), FeldSchluessel("09", 1, 1), true},  // both "not set"
      {withIndex(FeldSchluessel("09", 1, 1), 4), FeldSchluessel("09", 1, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.getFeldkennung() << " / " << c.b.getFeldkennung();
    // Asked the other way round as well, since equality has to be symmetric.
    EXPECT_EQ(c.b.equals(c.a), c.equal);
  }
}

}  // namespace
