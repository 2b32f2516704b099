// Adding an extension either succeeds whole or leaves the plug-in object as
// it was: an allocation that fails at any point of the call, once or for
// good, must not leave the extension kept without its type counted, nor
// make a retried registration add it twice.
#include <gtest/gtest.h>

#include <new>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaPlugin.h"
#include "tests/support/FailingAllocation.h"

namespace {

using feldstamm::test::FailingAllocation;

KovaFeldInfoDatenServiceErweiterung erweiterung(const char* factory) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  map[Unterfallart(57)] = {Veranlagungszeitraum(2005, "YYYY"), Veranlagungszeitraum(2006, "YYYY")};
  map[Unterfallart(58)] = {Veranlagungszeitraum(2010, "YYYY")};
  KovaFeldInfoDatenServiceErweiterung e(map);
  e.setServiceFactoryName(factory);
  return e;
}

int feldInfoCount(const KovaPluginV1& plugin) {
  const auto& types = plugin.listeErweiterungenTypen();
  const auto found = types.find(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE);
  return found == types.end() ? 0 : found->second;
}

class AddErweiterung : public testing::TestWithParam<FailingAllocation::Mode> {};

// Swept over every allocation of the call, with none and with one extension
// already added (the list then has to grow and the counter exists).
TEST_P(AddErweiterung, AFailedCallChangesNothingAndARetryAddsOnce) {
  const KovaFeldInfoDatenServiceErweiterung fresh = erweiterung("zweite");
  for (const int alreadyThere : {0, 1}) {
    long failures = 0;
    for (long allowed = 0;; ++allowed) {
      KovaPluginV1 plugin("feldstamm");
      if (alreadyThere == 1) {
        plugin.addErweiterung(erweiterung("erste"));
      }
      bool thrown = false;
      bool fired = false;
      {
        const FailingAllocation error(allowed, GetParam());
        try {
          plugin.addErweiterung(fresh);
        } catch (const std::bad_alloc&) {
          thrown = true;
        }
        fired = error.fired();
      }
      if (!fired) {
        EXPECT_FALSE(thrown);
        EXPECT_EQ(plugin.getErweiterungen().size(), static_cast<std::size_t>(alreadyThere + 1));
        EXPECT_EQ(feldInfoCount(plugin), alreadyThere + 1);
        break;
      }
      ++failures;
      ASSERT_TRUE(thrown) << "allocation " << allowed;
      EXPECT_EQ(plugin.getErweiterungen().size(), static_cast<std::size_t>(alreadyThere)) << "allocation " << allowed;
      EXPECT_EQ(feldInfoCount(plugin), alreadyThere) << "allocation " << allowed;
      EXPECT_EQ(plugin.listeErweiterungenTypen().size(), static_cast<std::size_t>(alreadyThere))
          << "allocation " << allowed;

      plugin.addErweiterung(fresh);  // the retry
      ASSERT_EQ(plugin.getErweiterungen().size(), static_cast<std::size_t>(alreadyThere + 1));
      EXPECT_EQ(feldInfoCount(plugin), alreadyThere + 1);
      const auto* last =
          dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen().back().get());
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->getServiceFactoryName().str(), "zweite");
    }
    EXPECT_GT(failures, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, AddErweiterung,
                         testing::Values(FailingAllocation::Mode::once, FailingAllocation::Mode::fromThenOn),
                         [](const testing::TestParamInfo<FailingAllocation::Mode>& info) {
                           return info.param == FailingAllocation::Mode::once ? std::string("Once")
                                                                              : std::string("FromThenOn");
                         });

}  // namespace
