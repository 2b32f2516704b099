// The factory export of the loaded plug-in.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"
#include "tests/support/RecordingLogSink.h"
#include "tests/support/StartGate.h"

namespace {

using feldstamm::test::RecordingLogSink;

// Together with a table's name this gives the logger name to enable in the sink.
const std::string prefix = "vozevadi.kova.master.data.impl.";

// Has to run before the first table is built, or that table's entries are missing from the
// lifecycle list.
void logEverything(RecordingLogSink& sink) {
  for (const char* table : {"FeldTabelle", "KennzahlTabelle", "FormularTabelle"}) {
    sink.enableDebug(prefix + table);
  }
}

TEST(Factory, SamePointerEveryCallAndTablesBuiltOnlyOnTheFirst) {
  RecordingLogSink sink;
  logEverything(sink);
  // Declared after the sink and so destroyed before it: the sink is still there while the library
  // is released.
  const DynamicLibrary plugin(FELDSTAMM_PLUGIN_PATH);
  const auto factory = plugin.function<kova_service_factory_fn>(kovaServiceFactoryName);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(sink.lifecycle().empty());  // loading builds nothing
  kova::service::FeldInfoDatenService* erster = factory();
  ASSERT_NE(erster, nullptr);
  // A copy of the entries so far, to show below that the second call adds none.
  const auto afterFirst = sink.lifecycle();
  EXPECT_EQ(afterFirst,
            (std::vector<std::string>{"beginConstruct FeldTabelle()", "endConstruct FeldTabelle()",
                                      "beginConstruct KennzahlTabelle()", "endConstruct KennzahlTabelle()",
                                      "beginConstruct FormularTabelle()", "endConstruct FormularTabelle()"}));
  EXPECT_EQ(factory(), erster);
  EXPECT_EQ(sink.lifecycle(), afterFirst);

  // The object answers as a FeldInfoDatenService.
  kova::data::KennzahlMetaInformation info;
  EXPECT_TRUE(erster->getKennzahlMetaInformation(Unterfallart(58), Veranlagungszeitraum(2010, "YYYY"),
                                                 FeldSchluessel("09", 0, 0), info));
  EXPECT_EQ(info.getKennzahl().str(), "09");
}

TEST(Factory, AfterRegistrationTheServiceBuildsItsOwnFormTable) {
  RecordingLogSink sink;
  logEverything(sink);
  const DynamicLibrary plugin(FELDSTAMM_PLUGIN_PATH);
  // Declared after the library, so it is destroyed while the library is still loaded.
  KovaPluginV1 pluginObject("feldstamm");
  ASSERT_TRUE(plugin.function<kova_plugin_initialize_fn>(kovaPluginInitializeName)(&pluginObject));
  // The registration's table came and went.
  EXPECT_EQ(sink.lifecycle(),
            (std::vector<std::string>{"beginConstruct FormularTabelle()", "endConstruct FormularTabelle()",
                                      "beginDestruct FormularTabelle()", "endDestruct FormularTabelle()"}));
  // Drops the registration's four entries, so that the six counted below come from the factory
  // call alone.
  sink.clear();
  plugin.function<kova_service_factory_fn>(kovaServiceFactoryName)();
  const auto after = sink.lifecycle();
  ASSERT_EQ(after.size(), 6u);
  // Entries 0 to 3 are the begin and end of the two tables built before, so the form table starts
  // at index 4.
  EXPECT_EQ(after[4], "beginConstruct FormularTabelle()");
}

// Many threads make the first call at the same moment: one object, built once.
TEST(Factory, SimultaneousFirstCallsGiveOneObject) {
  RecordingLogSink sink;
  logEverything(sink);
  const DynamicLibrary plugin(FELDSTAMM_PLUGIN_PATH);
  const auto factory = plugin.function<kova_service_factory_fn>(kovaServiceFactoryName);
  ASSERT_NE(factory, nullptr);

  constexpr int count = 64;
  // The gate's count equals the number of threads started below, so that they call the factory
  // together.
  feldstamm::test::StartGate start(count);
  std::vector<kova::service::FeldInfoDatenService*> outcomes(count, nullptr);
  // Holds int and not bool: std::vector<bool> packs its elements into shared bytes, and the
  // threads' writes to neighbouring slots would then race.
  std::vector<int> found(count, 0);
  {
    // std::jthread joins in its destructor, so the end of this block waits for all threads before
    // the results are read.
    std::vector<std::jthread> threads;
    for (int i = 0; i < count; ++i) {
      // i is copied because the loop goes on changing it; the vectors taken by reference outlive
      // the threads.
      threads.emplace_back([&, i] {
        start.arriveAndWait();
        outcomes[i] = factory();
        // And use it at once, concurrently with the others.
        kova::data::KennzahlMetaInformation info;
        // i % 9 spreads the threads over 2002 to 2010: thread 8 asks for 2010, thread 9 for 2002
        // again.
        found[i] = outcomes[i]->getKennzahlMetaInformation(Unterfallart(58), Veranlagungszeitraum(2002 + i % 9, "YYYY"),
                                                           FeldSchluessel("09", 0, 0), info);
      });
    }
  }
  const std::set<kova::service::FeldInfoDatenService*> different(outcomes.begin(), outcomes.end());
  EXPECT_EQ(different.size(), 1u);
  EXPECT_NE(*different.begin(), nullptr);
  EXPECT_EQ(found, std::vector<int>(count, 1));
  // Equal pointers alone would not show a second, discarded build, so the constructions of the
  // first table are counted too.
  int feldTabellen = 0;
  for (const auto& entry : sink.lifecycle()) {
    feldTabellen += entry == "beginConstruct FeldTabelle()" ? 1 : 0;
  }
  EXPECT_EQ(feldTabellen, 1);
}

}  // namespace
