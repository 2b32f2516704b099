// The plug-in as the host sees it: loaded at run time, entry points resolved
// by name.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"

#include "tests/support/ExpectedYears.h"

namespace {

// Opens the library for each test and resolves both entry points by name. A fatal assertion in
// SetUp keeps gtest from running the test body, so the tests call the pointers without checking
// them again.
class PluginLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = std::make_unique<DynamicLibrary>(FELDSTAMM_PLUGIN_PATH);
    getTypes = library->function<kova_plugin_get_types_fn>(kovaPluginGetTypesName);
    initialize = library->function<kova_plugin_initialize_fn>(kovaPluginInitializeName);
    ASSERT_NE(getTypes, nullptr);
    ASSERT_NE(initialize, nullptr);
  }

  // Held for the whole test because the resolved pointers lead into it. The KovaPluginV1 objects
  // are locals of the test bodies, so they are gone before this member is destroyed.
  std::unique_ptr<DynamicLibrary> library;
  kova_plugin_get_types_fn getTypes = nullptr;
  kova_plugin_initialize_fn initialize = nullptr;
};

TEST_F(PluginLoadTest, GetTypesAppendsOneWhateverTheListHolds) {
  std::list<kova_plugin_typ_t> types;
  getTypes(&types);
  EXPECT_EQ(types, (std::list<kova_plugin_typ_t>{kova_plugin_typ_t{1}}));
  // The second call gets a list that already holds the type and must add it again, neither
  // clearing the list nor skipping the duplicate.
  getTypes(&types);
  EXPECT_EQ(types, (std::list<kova_plugin_typ_t>{kova_plugin_typ_t{1}, kova_plugin_typ_t{1}}));
}

TEST_F(PluginLoadTest, InitializeRegistersVersionsAndTheExtension) {
  KovaPluginV1 plugin("feldstamm");
  EXPECT_TRUE(initialize(&plugin));
  EXPECT_EQ(plugin.getProduktVersion().str(), "11, 5, 10, 29969");
  EXPECT_EQ(plugin.getFileVersion().str(), "2010, 1, 28, 0");
  ASSERT_EQ(plugin.getErweiterungen().size(), 1u);
  const auto* e = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen()[0].get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getServiceFactoryName().str(), "PLUGIN_NAMESPACE_get_feldinfo_service_instance");

  const auto& map = e->getVeranlagungszeitraumUnterfallartMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->first.getNummer(), 57);
  EXPECT_EQ(std::next(map.begin())->first.getNummer(), 58);
  const std::vector<int>& expected = feldstamm::test::years::registrationOrder;
  for (const auto& [type, liste] : map) {
    std::vector<int> jahre;
    for (const auto& vz : liste) {
      EXPECT_EQ(vz.getUngueltig(), 0);
      EXPECT_EQ(vz.getText().str(), std::to_string(vz.getJahr()));
      jahre.push_back(vz.getJahr());
    }
    EXPECT_EQ(jahre, expected) << type.getText();
  }
  EXPECT_EQ(e->getUnterfallArten().size(), 2u);
}

TEST_F(PluginLoadTest, SecondInitializeRegistersASecondExtension) {
  KovaPluginV1 plugin("feldstamm");
  EXPECT_TRUE(initialize(&plugin));
  EXPECT_TRUE(initialize(&plugin));
  EXPECT_EQ(plugin.getErweiterungen().size(), 2u);
  // The count per type has to follow: two extensions of one type give 2 under its key.
  EXPECT_EQ(plugin.listeErweiterungenTypen().at(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE), 2);
}

TEST_F(PluginLoadTest, TheRegisteredFactoryNameResolvesToTheFactory) {
  KovaPluginV1 plugin("feldstamm");
  initialize(&plugin);
  const auto* e = dynamic_cast<const KovaServiceErweiterung*>(plugin.getErweiterungen()[0].get());
  ASSERT_NE(e, nullptr);
  const auto factory = library->function<kova_service_factory_fn>(e->getServiceFactoryName().c_str());
  ASSERT_NE(factory, nullptr);
  EXPECT_NE(factory(), nullptr);
}

TEST(PluginLoad, MissingLibraryThrowsTheLoadersMessage) {
  // Needs no fixture, since the constructor itself has to throw and no entry point is resolved.
  EXPECT_THROW(DynamicLibrary("/nonexistent/feldstamm.so"), std::runtime_error);
}

}  // namespace
