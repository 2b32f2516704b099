/*
 * Pins down the iteration order of the hash map, its growth and its copy and move behaviour, using
 * int keys whose bucket is the key's remainder by the bucket count. Most order checks flatten the
 * map into a key list and compare it with a literal list or with one computed from the rule:
 * buckets ascending, later-inserted key first within a bucket. Order therefore depends on
 * insertion history as well as on bucket count, and growth, reserving, copying and moving must all
 * preserve it. Each test builds its own maps, so none relies on another having run.
 */
#include "host/interface/KovaHashmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/interface/KovaHash.h"

namespace {

using YearMap = kova::common::KovaHashmap<int, std::string, kova::common::hash<int>>;

// The keys are left unsorted on purpose: the sequence in which the map yields them is what the
// callers compare.
std::vector<int> keysInOrder(const YearMap& map) {
  std::vector<int> keys;
  for (const auto& [key, value] : map) {
    keys.push_back(key);
  }
  return keys;
}

TEST(KovaHashmap, StartsWithEightBuckets) {
  const YearMap map;
  EXPECT_EQ(map.bucket_count(), 8u);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
}

TEST(KovaHashmap, YearsIterateByRemainderModEightLaterInsertedFirst) {
  YearMap map;
  for (int year = 2002; year <= 2010; ++year) {
    map[year] = std::to_string(year);
  }
  EXPECT_EQ(map.bucket_count(), 8u);
  // 2008 is divisible by 8, so it opens bucket 0. 2010 and 2002 both leave remainder 2, and 2010
  // went in last, so it precedes 2002. Nine keys stay below the 32 that eight buckets hold.
  EXPECT_EQ(keysInOrder(map), (std::vector<int>{2008, 2009, 2010, 2002, 2003, 2004, 2005, 2006, 2007}));
}

TEST(KovaHashmap, InsertingTheSameYearsInAnotherOrderChangesOnlyTheBucketOrder) {
  YearMap map;
  for (int year = 2010; year >= 2002; --year) {
    map[year] = "";
  }
  // 2002 and 2010 share bucket 2: the later-inserted 2002 comes first.
  EXPECT_EQ(keysInOrder(map), (std::vector<int>{2008, 2009, 2002, 2010, 2003, 2004, 2005, 2006, 2007}));
}

TEST(KovaHashmap, GrowsBeyondFourPerBucketAndKeepsTheOrderRule) {
  YearMap map;
  for (int key = 0; key < 32; ++key) {
    map[key] = "";
  }
  EXPECT_EQ(map.bucket_count(), 8u);  // 32 = 4 per bucket: still fits
  // The 33rd element exceeds 4 * 8, so the bucket count doubles.
  map[32] = "";
  EXPECT_EQ(map.bucket_count(), 16u);
  // Buckets 0 to 15 in turn; within each, the later-inserted key first.
  std::vector<int> expected;
  for (int bucket = 0; bucket < 16; ++bucket) {
    // Keys went in ascending, so counting down gives later-inserted first: bucket 0 yields 32, 16,
    // 0 and bucket 1 yields 17, 1.
    for (int key = 32; key >= 0; --key) {
      if (key % 16 == bucket) {
        expected.push_back(key);
      }
    }
  }
  EXPECT_EQ(keysInOrder(map), expected);
  EXPECT_EQ(map.size(), 33u);
}

TEST(KovaHashmap, FindEmplaceAssignAndCopy) {
  YearMap map;
  EXPECT_EQ(map.find(2010), map.end());
  EXPECT_TRUE(map.emplace(2010, "a").second);
  EXPECT_FALSE(map.emplace(2010, "b").second);  // present: unchanged
  EXPECT_EQ(map.find(2010)->second, "a");
  EXPECT_FALSE(map.insert_or_assign(2010, std::string("c")).second);
  EXPECT_EQ(map.find(2010)->second, "c");
  EXPECT_EQ(map.count(2010), 1u);
  EXPECT_EQ(map.count(2011), 0u);

  const YearMap copy = map;
  // Writing to the source after the copy shows that the two maps share no elements.
  map[2010] = "d";
  EXPECT_EQ(copy.find(2010)->second, "c");
  EXPECT_EQ(map.find(2010)->second, "d");

  YearMap moved = std::move(map);
  EXPECT_EQ(moved.size(), 1u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.find(2010), moved.end());
}

TEST(KovaHashmap, ReferencesSurviveGrowth) {
  YearMap map;
  std::string& first = map[7];
  first = "seven";
  for (int key = 100; key < 200; ++key) {
    map[key] = "";
  }
  EXPECT_GT(map.bucket_count(), 8u);
  // 101 elements force the map to grow repeatedly, yet the address taken before must still be that
  // of key 7's value. Growth may therefore relink elements but not relocate them.
  EXPECT_EQ(&map[7], &first);
  EXPECT_EQ(first, "seven");
}

// Buckets 0 to count-1 in turn; within each, the later-inserted key first.
std::vector<int> expectedOrder(int keys, int buckets) {
  std::vector<int> expected;
  for (int bucket = 0; bucket < buckets; ++bucket) {
    // Holds only for keys 0 to keys-1 inserted in ascending order.
    for (int key = keys - 1; key >= 0; --key) {
      if (key % buckets == bucket) {
        expected.push_back(key);
      }
    }
  }
  return expected;
}

TEST(KovaHashmap, ReserveGrowsAheadAsInsertingWouldAndNeverShrinks) {
  struct Case {
    std::size_t reserve;
    std::size_t buckets;
  };
  // Each bucket count is the smallest doubling of 8 that keeps at most four elements per bucket:
  // 64 / 16 is exactly 4, 65 needs 32, and 1000 needs 250 buckets, hence 256.
  for (const Case testCase : {Case{0, 8}, Case{32, 8}, Case{33, 16}, Case{64, 16}, Case{65, 32}, Case{1000, 256}}) {
    YearMap map;
    map.reserve(testCase.reserve);
    EXPECT_EQ(map.bucket_count(), testCase.buckets) << testCase.reserve;
    // A smaller request afterwards must leave the bucket count alone.
    map.reserve(1);
    EXPECT_EQ(map.bucket_count(), testCase.buckets) << testCase.reserve;
  }
}

TEST(KovaHashmap, ReservedMapYieldsTheOrderOfAGrownOne) {
  YearMap grown;
  YearMap reserved;
  // 40 elements need 16 buckets, which this map has from the start, while the other one reaches
  // them only at its 33rd insertion.
  reserved.reserve(40);
  for (int key = 0; key < 40; ++key) {
    grown[key] = "";
    reserved[key] = "";
  }
  EXPECT_EQ(reserved.bucket_count(), 16u);
  EXPECT_EQ(grown.bucket_count(), 16u);
  EXPECT_EQ(keysInOrder(reserved), expectedOrder(40, 16));
  EXPECT_EQ(keysInOrder(grown), keysInOrder(reserved));
  // Growing a filled map later splits its buckets the same way.
  reserved.reserve(200);
  // With 64 buckets each of the 40 keys has a bucket to itself, so the order becomes plainly
  // ascending.
  EXPECT_EQ(reserved.bucket_count(), 64u);
  EXPECT_EQ(keysInOrder(reserved), expectedOrder(40, 64));
}

TEST(KovaHashmap, LoadFactorIsElementsPerBucketAndAtMostFour) {
  YearMap map;
  EXPECT_EQ(map.max_load_factor(), 4.0f);
  EXPECT_EQ(map.load_factor(), 0.0f);
  for (int key = 0; key < 4; ++key) {
    map[key] = "";
  }
  EXPECT_EQ(map.load_factor(), 0.5f);
  for (int key = 4; key < 200; ++key) {
    map[key] = "";
    // Checked after every insertion, so the steps just before and after each growth are covered
    // too.
    EXPECT_LE(map.load_factor(), map.max_load_factor());
  }
  EXPECT_EQ(map.load_factor(), 200.0f / static_cast<float>(map.bucket_count()));
}

TEST(KovaHashmap, CopyYieldsTheSameOrderAndMovedFromMapIsEmptyAndUsable) {
  YearMap map;
  for (int key = 0; key < 40; ++key) {
    map[key] = std::to_string(key);
  }
  const YearMap copy = map;
  EXPECT_EQ(keysInOrder(copy), keysInOrder(map));
  EXPECT_EQ(copy.bucket_count(), map.bucket_count());

  YearMap moved = std::move(map);
  EXPECT_EQ(keysInOrder(moved), keysInOrder(copy));
  EXPECT_TRUE(map.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is specified
  EXPECT_EQ(map.find(3), map.end());
  EXPECT_EQ(map.begin(), map.end());
  map[2010] = "again";
  // The emptied map starts again at eight buckets, not at the 16 it had with 40 elements.
  EXPECT_EQ(map.bucket_count(), 8u);
  EXPECT_EQ(map.find(2010)->second, "again");

  YearMap assigned;
  assigned[1] = "old";
  // Assigning over a filled map must replace its contents; a leftover key 1 would show up twice in
  // the key list.
  assigned = copy;
  EXPECT_EQ(keysInOrder(assigned), keysInOrder(copy));
  assigned = std::move(moved);
  EXPECT_EQ(keysInOrder(assigned), keysInOrder(copy));
  EXPECT_EQ(assigned.find(39)->second, "39");
}

}  // namespace
