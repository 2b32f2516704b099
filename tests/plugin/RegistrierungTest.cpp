#include "plugin/Registrierung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/interface/PluginContract.h"
#include "tests/support/ExpectedYears.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::test::RecordingLogSink;

std::list<Veranlagungszeitraum> periods(const std::vector<int>& jahre) {
  std::list<Veranlagungszeitraum> result;
  for (int year : jahre) {
    result.emplace_back(year, "YYYY");
  }
  return result;
}

// Reduces periods to their years only; validity is lost here, so tests that care about it check
// getUngueltig() separately.
std::vector<int> yearsOf(const std::list<Veranlagungszeitraum>& liste) {
  std::vector<int> result;
  for (const auto& vz : liste) {
    result.push_back(vz.getJahr());
  }
  return result;
}

TEST(OhneDirekteWiederholungen, DropsOnlyAPeriodEqualToTheOneBefore) {
  const struct {
    std::vector<int> input;
    std::vector<int> expected;
  } cases[] = {
      {{}, {}},
      {{2008}, {2008}},
      {{2008, 2008}, {2008}},
      {{2008, 2008, 2008, 2009}, {2008, 2009}},
      {{2008, 2009, 2008}, {2008, 2009, 2008}},  // another year between: stays twice
      {{2010, 2002, 2002, 2010}, {2010, 2002, 2010}},
      {{2008, 2009, 2010, 2002}, {2008, 2009, 2010, 2002}},  // not sorted
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yearsOf(feldstamm::ohneDirekteWiederholungen(periods(c.input))), c.expected)
        << ::testing::PrintToString(c.input);
  }
}

TEST(OhneDirekteWiederholungen, AnEqualInvalidPeriodCountsAsARepeat) {
  // Equality ignores validity: year 0, quarter -1 equals a default period.
  std::list<Veranlagungszeitraum> liste;
  liste.emplace_back();
  // Five digits do not fit "YYYY", so this period is invalid and equals the default one before it;
  // of the two, one remains.
  liste.emplace_back(20051, "YYYY");
  EXPECT_EQ(feldstamm::ohneDirekteWiederholungen(liste).size(), 1u);
}

TEST(RegistrierungsMap, BuiltInFormsGiveBothTypesWithEveryPeriodInYearIndexOrder) {
  const feldstamm::FormularTabelle table;
  const auto map = feldstamm::registrierungsMap(table);
  const std::vector<int>& expected = feldstamm::test::years::registrationOrder;
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->first.getNummer(), 57);
  EXPECT_EQ(std::next(map.begin())->first.getNummer(), 58);
  for (const auto& [type, liste] : map) {
    EXPECT_EQ(yearsOf(liste), expected) << type.getText();
    for (const auto& vz : liste) {
      EXPECT_EQ(vz.getUngueltig(), 0);
    }
  }
}

TEST(RegistrierungsMap, RepeatedYearOfOneTypeIsKeptOnceOnlyWhenAdjacent) {
  // 2003 has two forms of type 58 (adjacent in the year's vector); 2002 and
  // 2010 share a bucket of the year index and stay apart.
  const feldstamm::t_formular forms[] = {
      {2002, "A", 58, 58001, 1, 0}, {2003, "A", 58, 58001, 1, 0}, {2003, "Z", 58, 58009, 9, 0},
      {2010, "A", 58, 58001, 1, 0}, {2002, "H", 57, 57001, 1, 0},
  };
  const feldstamm::t_formular_daten daten{static_cast<std::int32_t>(std::size(forms)), forms};
  const feldstamm::FormularTabelle table(daten);
  const auto map = feldstamm::registrierungsMap(table);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(yearsOf(map.at(Unterfallart(58))), (std::vector<int>{2010, 2002, 2003}));
  EXPECT_EQ(yearsOf(map.at(Unterfallart(57))), (std::vector<int>{2002}));
}

TEST(Registriere, SetsVersionsAndAddsTheFieldInfoExtension) {
  KovaPluginV1 plugin("feldstamm");
  feldstamm::registriere(plugin);
  EXPECT_EQ(plugin.getProduktVersion().str(), "11, 5, 10, 29969");
  EXPECT_EQ(plugin.getFileVersion().str(), "2010, 1, 28, 0");
  ASSERT_EQ(plugin.getErweiterungen().size(), 1u);
  const auto* e = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen()[0].get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getServiceFactoryName().str(), "PLUGIN_NAMESPACE_get_feldinfo_service_instance");
  EXPECT_EQ(e->getServiceFactoryName().str(), kovaServiceFactoryName);
  // The library sets nothing else on the extension: no flags, no dependencies.
  EXPECT_FALSE(e->needsCleanup());
  EXPECT_FALSE(e->istThreadSafe());
  EXPECT_TRUE(e->getAbhaengigkeiten().empty());
  const auto* list57 = e->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57));
  ASSERT_NE(list57, nullptr);
  EXPECT_EQ(yearsOf(*list57), feldstamm::test::years::registrationOrder);
  EXPECT_EQ(e->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart("58")),
            e->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(58)));
  EXPECT_EQ(e->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(59)), nullptr);
}

TEST(Registriere, BuildsAndDestroysItsOwnFormTableWithinTheCall) {
  RecordingLogSink sink;
  const std::string logger = "vozevadi.kova.master.data.impl.FormularTabelle";
  sink.enableDebug(logger);
  KovaPluginV1 plugin("feldstamm");
  feldstamm::registriere(plugin);
  const auto calls = sink.calls(logger);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), std::make_pair(std::string("beginConstruct"), std::string("FormularTabelle()")));
  EXPECT_EQ(calls[1], std::make_pair(std::string("endConstruct"), std::string("FormularTabelle()")));
  EXPECT_EQ(calls.back(), std::make_pair(std::string("endDestruct"), std::string("FormularTabelle()")));
  // Between them: one pair per sub-case type for the supported periods.
  std::vector<std::pair<std::string, std::string>> middle(calls.begin() + 2, calls.end() - 2);
  const std::pair<std::string, std::string> begin{"beginMethod", "getSupportedVeranlagungszeitraeume()"};
  const std::pair<std::string, std::string> end{"endMethod", "getSupportedVeranlagungszeitraeume()"};
  EXPECT_EQ(middle, (std::vector<std::pair<std::string, std::string>>{begin, end, begin, end}));
}

// Registering is not idempotent: a repeated call on the same object adds to the extensions instead
// of replacing the first.
TEST(Registriere, SecondCallAddsASecondExtension) {
  KovaPluginV1 plugin("feldstamm");
  feldstamm::registriere(plugin);
  feldstamm::registriere(plugin);
  EXPECT_EQ(plugin.getErweiterungen().size(), 2u);
}

}  // namespace
