/*
 * Checks two key types for hash maps, one made of two texts and one of a year and a sort id. Each
 * key is also its own hash functor, which is why the maps name the key type twice. The code is
 * computed on first use and kept with a flag, so the tests look at the flag before they call
 * hashCode(), which sets it. Different keys may share a code, and equality then has to keep them
 * apart.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/interface/KovaHashmap.h"
#include "tables/FeldJahrKey.h"
#include "tables/FormularKey.h"

namespace {

using feldstamm::FeldJahrKey;
using feldstamm::FormularKey;

std::string text(const FeldJahrKey& key) {
  std::ostringstream out;
  out << key;
  return out.str();
}

std::string text(const FormularKey& key) {
  std::ostringstream out;
  out << key;
  return out.str();
}

TEST(FeldJahrKey, HashIsTheStringHashOfYearHashFieldAndIsKept) {
  // The key is const, yet hashCode() changes its flag: the kept code is a cache outside the key's
  // visible value.
  const FeldJahrKey key("2010", "09");
  EXPECT_FALSE(key.isHashCodeSet());
  EXPECT_EQ(key.hashCode(), 4263642068u);
  EXPECT_TRUE(key.isHashCodeSet());
  EXPECT_EQ(FeldJahrKey()(key), 4263642068u);  // functor role: the argument's code
}

TEST(FeldJahrKey, EmptyAndDefaultKeysHashTheHashSignAndAreEqual) {
  const FeldJahrKey empty("", "");
  const FeldJahrKey standard;
  // With both texts empty only '#' is hashed: from seed 0 the single step gives 35 + 0x9E3779B9 =
  // 2654435804.
  EXPECT_EQ(empty.hashCode(), 2654435804u);
  EXPECT_EQ(standard.hashCode(), 2654435804u);
  EXPECT_TRUE(empty == standard);
}

TEST(FeldJahrKey, SameTextDifferentKeysCollideButStayTwoEntries) {
  // Both keys hash the text "a#b#c", so only comparing the two parts separately tells them apart.
  const FeldJahrKey a("a#b", "c");
  const FeldJahrKey b("a", "b#c");
  EXPECT_EQ(a.hashCode(), b.hashCode());
  EXPECT_FALSE(a == b);
  kova::common::KovaHashmap<FeldJahrKey, int, FeldJahrKey> map;
  map.emplace(a, 1);
  map.emplace(b, 2);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find(a)->second, 1);
  EXPECT_EQ(map.find(b)->second, 2);
}

TEST(FeldJahrKey, HighBytesEnterTheHashAsNegativeValues) {
  // 0xFC counts as -4, so the code differs from that of the unsigned reading.
  const FeldJahrKey key("2010", "\xFC");
  std::uint32_t seed = 0;
  for (const unsigned char c : std::string("2010#\xFC")) {
    // Maps the byte to its signed value by hand, so the expected code does not depend on whether
    // plain char is signed: 0xFC is 252, minus 256 is -4, which is added modulo 2^32.
    const auto byte = static_cast<std::uint32_t>(c >= 0x80 ? static_cast<int>(c) - 256 : static_cast<int>(c));
    seed ^= (seed << 6) + (seed >> 2) + byte + 0x9E3779B9u;
  }
  EXPECT_EQ(key.hashCode(), seed);
}

TEST(FeldJahrKey, AssignmentAndCopyCarryTheKeptCode) {
  const FeldJahrKey source("2010", "09");
  // Called only to make the source keep its code before it is assigned.
  source.hashCode();
  FeldJahrKey target("2002", "10");
  target.hashCode();
  target = source;
  // Must come before hashCode(), which would set the flag itself and hide a code that was not
  // carried over.
  EXPECT_TRUE(target.isHashCodeSet());
  EXPECT_EQ(target.hashCode(), 4263642068u);
  EXPECT_EQ(target.getJahr().str(), "2010");
  EXPECT_EQ(target.getFeldkennung().str(), "09");

  // The reverse case: a source without a code replaces a key that has one. If the flag survived,
  // the key would hold the new texts with the code of the old ones.
  const FeldJahrKey fresh("2010", "09");
  FeldJahrKey other("2002", "10");
  other.hashCode();
  other = fresh;  // the target's own code goes, the flag with it
  EXPECT_FALSE(other.isHashCodeSet());
  EXPECT_TRUE(FeldJahrKey(source).isHashCodeSet());
}

TEST(FeldJahrKey, TextFormShowsTheFlagAsItWasBeforeTheOutput) {
  const FeldJahrKey key("2010", "09");
  // The first output already shows the code but still hashCodeSet=false; computing it sets the
  // flag, so the second output says true.
  EXPECT_EQ(text(key), "FeldJahrKey:={Jahr=2010, Feldkennung=09, hashCodeSet=false, hashCode=4263642068}\n");
  EXPECT_EQ(text(key), "FeldJahrKey:={Jahr=2010, Feldkennung=09, hashCodeSet=true, hashCode=4263642068}\n");
}

TEST(FormularKey, HashIsSortIdTimesTenThousandPlusYear) {
  // 58001 * 10000 + 2010 and 58000 * 10000 + 12010 give the same code, since a year above 9999
  // reaches into the sort id's digits.
  const struct {
    std::int32_t year;
    std::uint32_t sortId;
    std::uint32_t expected;
  } cases[] = {
      {2010, 58001, 580012010u},
      {12010, 58000, 580012010u},
      {0, 4294967295u, 4294957296u},  // wraps modulo 2^32
      {-1, 0, 4294967295u},           // the year's 32-bit pattern
      {0, 0, 0u},
  };
  for (const auto& c : cases) {
    const FormularKey key(c.year, c.sortId);
    EXPECT_EQ(key.hashCode(), c.expected) << c.year << "/" << c.sortId;
    EXPECT_EQ(FormularKey()(key), c.expected);
  }
}

TEST(FormularKey, CollidingKeysAreNotEqualAndStayTwoEntries) {
  const FormularKey a(12010, 58000);
  const FormularKey b(2010, 58001);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(FormularKey(2010, 58001) == b);
  kova::common::KovaHashmap<FormularKey, int, FormularKey> map;
  map.emplace(a, 1);
  map.emplace(b, 2);
  EXPECT_EQ(map.size(), 2u);
  // Looked up with newly built keys, so the entry is found by value and not by a kept code.
  EXPECT_EQ(map.find(FormularKey(2010, 58001))->second, 2);
  EXPECT_EQ(map.find(FormularKey(12010, 58000))->second, 1);
}

TEST(FormularKey, EveryNewKeyComputesItsCodeOnFirstUse) {
  // The key (0, 0) has the code 0, so only the separate flag can tell a computed code from a
  // missing one.
  for (const FormularKey& key : {FormularKey(), FormularKey(2010, 58001), FormularKey(0, 0)}) {
    EXPECT_FALSE(key.isHashCodeSet()) << key.getJahr();
    EXPECT_EQ(key.hashCode(), key.getSortId() * 10000u + static_cast<std::uint32_t>(key.getJahr()));
    EXPECT_TRUE(key.isHashCodeSet()) << key.getJahr();
  }
}

TEST(FormularKey, TextFormComputesTheCodeFirst) {
  const FormularKey key(2010, 58001);
  EXPECT_FALSE(key.isHashCodeSet());
  // Unlike FeldJahrKey, the very first output already shows the flag as true.
  EXPECT_EQ(text(key), "FormularKey:={Jahr=2010, sortId=58001, hashCodeSet=true, hashCode=580012010}\n");
  EXPECT_EQ(text(FormularKey(-5, 1)), "FormularKey:={Jahr=-5, sortId=1, hashCodeSet=true, hashCode=9995}\n");
}

TEST(FormularKey, AssignmentCopiesAllFour) {
  const FormularKey source(2010, 58001);
  source.hashCode();
  FormularKey target;
  target = source;
  // The flag is read first, because hashCode() would return the same number if it had to compute
  // it again.
  EXPECT_TRUE(target.isHashCodeSet());
  EXPECT_EQ(target.getJahr(), 2010);
  EXPECT_EQ(target.getSortId(), 58001u);
  EXPECT_EQ(target.hashCode(), 580012010u);
}

}  // namespace
