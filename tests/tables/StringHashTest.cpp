/*
 * Pins the string hash to fixed values, at compile time for the function itself and at run time
 * for the functors that hash a KovaString, which must give the same codes. The integer hash is
 * checked separately.
 */
#include <gtest/gtest.h>

#include "host/interface/KovaHash.h"
#include "tables/FormularTabelle.h"

namespace {

using kova::common::stringHash;

// With no bytes to mix in, the seed stays 0.
static_assert(stringHash("") == 0u);
// One byte on a zero seed is just added: 2654435769 + 97 = 2654435866.
static_assert(stringHash("a") == 2654435866u);
static_assert(stringHash("abc") == 4216411921u);
static_assert(stringHash("\xFC") == 2654435765u);  // the byte enters as -4
static_assert(stringHash("2010#09") == 4263642068u);
static_assert(stringHash("#") == 2654435804u);

TEST(StringHash, FunctorsAgreeWithTheStringHash) {
  const struct {
    const char* text;
    std::uint32_t expected;
  } cases[] = {
      {"", 0u}, {"a", 2654435866u}, {"abc", 4216411921u}, {"\xFC", 2654435765u}, {"2010#09", 4263642068u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kova::common::hash<KovaString>()(KovaString(c.text)), c.expected) << c.text;
    EXPECT_EQ(StringKey()(KovaString(c.text)), c.expected) << c.text;
  }
}

TEST(StringHash, IntegerHashIsTheSameBits) {
  const kova::common::hash<int> h;
  EXPECT_EQ(h(2010), 2010u);
  EXPECT_EQ(h(0), 0u);
  EXPECT_EQ(h(-1), 4294967295u);
}

}  // namespace
