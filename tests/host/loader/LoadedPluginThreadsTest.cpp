// The thread rules of LoadedPlugin (host/loader/LoadedPlugin.h): its const
// members from many threads at once on one object. Run under ThreadSanitizer
// by the tsan preset.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/loader/LoadedPlugin.h"
#include "tests/support/StartGate.h"

namespace {

using feldstamm::loader::LoadedPlugin;

// Whether the service answers field 09 of USt1A in a year of the data.
bool answers(const kova::service::FeldInfoDatenService& service, int i) {
  kova::data::KennzahlMetaInformation info;
  return service.getKennzahlMetaInformation(Unterfallart(58), Veranlagungszeitraum(2002 + i % 9, "YYYY"),
                                            FeldSchluessel("09", 0, 0), info);
}

TEST(LoadedPluginThreads, ConstCallsFromManyThreadsAtOnce) {
  const LoadedPlugin plugin(FELDSTAMM_PLUGIN_PATH);
  constexpr int count = 16;
  feldstamm::test::StartGate start(count);
  std::vector<const kova::service::FeldInfoDatenService*> services(count, nullptr);
  std::vector<int> found(count, 0);
  std::vector<std::size_t> extensions(count, 0);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&, i] {
        start.arriveAndWait();
        services[i] = &plugin.getService();  // the first call among them
        extensions[i] = plugin.getRegistration().erweiterungen.size();
        found[i] = answers(*services[i], i) && !plugin.getPath().empty();
      });
    }
  }
  EXPECT_EQ(std::set(services.begin(), services.end()).size(), 1u);
  EXPECT_EQ(found, std::vector<int>(count, 1));
  EXPECT_EQ(extensions, std::vector<std::size_t>(count, 1u));
}

}  // namespace
