// The sub-case type's comparison orders numbers as numbers and everything
// else as lower-cased text, so across numbers and names it is no order at
// all. An ordered set or map is sound only while its keys are all numbers;
// the plug-in's own are, and a name looked up in them finds nothing without
// breaking the search's precondition.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "host/interface/Unterfallart.h"
#include "plugin/Registrierung.h"
#include "tables/FormularTabelle.h"

namespace {

using feldstamm::FormularTabelle;

// What the comparison does with the three kinds mixed: a cycle.
TEST(UnterfallartOrder, NumbersAndNamesTogetherFormACycle) {
  const Unterfallart nine(9);
  const Unterfallart ten(10);
  const Unterfallart name("5x");
  EXPECT_TRUE(nine < ten);   // numbers
  EXPECT_TRUE(ten < name);   // texts "10" and "5x"
  EXPECT_TRUE(name < nine);  // texts "5x" and "9"
}

// Names the host may ask with, and numbers as texts.
const char* const queries[] = {"5x", "USt1H", "ust1a", "", "58a", "58 ", "-", "9", "100", "057", "+58", "Bilanz"};

std::vector<Unterfallart> registeredTypes() {
  const FormularTabelle table;
  std::vector<Unterfallart> result;
  for (const auto& [unterfallArt, periods] : feldstamm::registrierungsMap(table)) {
    result.push_back(unterfallArt);
  }
  return result;
}

TEST(UnterfallartOrder, ThePluginsOwnSetsHoldOnlyNumbers) {
  const FormularTabelle table;
  const std::set<Unterfallart> arten = table.getUnterfallArten();
  ASSERT_FALSE(arten.empty());
  for (const Unterfallart& kind : arten) {
    EXPECT_NE(kind.getNummer(), Unterfallart::keineNummer) << kind.getText().str();
  }
  const std::vector<Unterfallart> registriert = registeredTypes();
  ASSERT_EQ(registriert.size(), arten.size());
  for (const Unterfallart& kind : registriert) {
    EXPECT_NE(kind.getNummer(), Unterfallart::keineNummer) << kind.getText().str();
  }
}

// A lookup needs the keys split by the asked key into those before it, then
// those equal, then those after; the registered keys are, for every probe.
TEST(UnterfallartOrder, EveryLookupInTheRegisteredMapIsWellDefined) {
  const FormularTabelle table;
  const auto map = feldstamm::registrierungsMap(table);
  const std::vector<Unterfallart> key = registeredTypes();
  for (const char* text : queries) {
    const Unterfallart gefragt(text);
    EXPECT_TRUE(std::is_partitioned(key.begin(), key.end(), [&](const Unterfallart& k) { return k < gefragt; }))
        << text;
    EXPECT_TRUE(std::is_partitioned(key.begin(), key.end(), [&](const Unterfallart& k) { return !(gefragt < k); }))
        << text;
    const bool isRegistered = std::any_of(key.begin(), key.end(), [&](const Unterfallart& k) {
      return gefragt.getNummer() != Unterfallart::keineNummer && k.getNummer() == gefragt.getNummer();
    });
    EXPECT_EQ(map.find(gefragt) != map.end(), isRegistered) << text;
  }
  EXPECT_NE(map.find(Unterfallart("58")), map.end());
  EXPECT_NE(map.find(Unterfallart(57)), map.end());
}

}  // namespace
