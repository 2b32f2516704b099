#include "host/interface/KovaPlugin.h"

#include <gtest/gtest.h>

#include "host/interface/KovaErweiterung.h"

namespace {

KovaFeldInfoDatenServiceErweiterung erweiterung(const char* factory) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  map[Unterfallart(57)] = {Veranlagungszeitraum(2005, "YYYY")};
  KovaFeldInfoDatenServiceErweiterung e(map);
  e.setServiceFactoryName(factory);
  return e;
}

TEST(KovaPluginV1, CopyingCopiesAllStringsDeeply) {
  KovaPluginV1 source("feldstamm");
  source.setProduktVersion("1, 2");
  source.setFileVersion("3, 4");
  KovaPluginV1 copy(source);
  copy.setProduktVersion("anders");
  copy.setFileVersion("auch anders");
  EXPECT_EQ(source.getProduktVersion().str(), "1, 2");
  EXPECT_EQ(source.getFileVersion().str(), "3, 4");
  EXPECT_EQ(copy.getName().str(), "feldstamm");
  EXPECT_EQ(copy.getOnLoadFuncName().str(), source.getOnLoadFuncName().str());
  EXPECT_EQ(copy.getOnUnloadFuncName().str(), source.getOnUnloadFuncName().str());
  EXPECT_EQ(copy.getVersion(), KOVA_PLUGIN_VERSION_1);
  EXPECT_EQ(copy.getSharedLib(), nullptr);
  EXPECT_FALSE(copy.isResident());

  KovaPluginV1 assigned("x");
  assigned = source;
  source.setProduktVersion("spaeter");
  EXPECT_EQ(assigned.getProduktVersion().str(), "1, 2");
  EXPECT_EQ(assigned.getName().str(), "feldstamm");
}

TEST(KovaPluginV1, SelfAssignmentChangesNothing) {
  KovaPluginV1 plugin("feldstamm");
  plugin.setProduktVersion("11, 5, 10, 29969");
  plugin.setFileVersion("2010, 1, 28, 0");
  plugin.addErweiterung(erweiterung("f"));
  auto& same = plugin;
  plugin = same;
  EXPECT_EQ(plugin.getProduktVersion().str(), "11, 5, 10, 29969");
  EXPECT_EQ(plugin.getFileVersion().str(), "2010, 1, 28, 0");
  EXPECT_EQ(plugin.getName().str(), "feldstamm");
  ASSERT_EQ(plugin.listeErweiterungenTypen().size(), 1u);
  EXPECT_EQ(plugin.listeErweiterungenTypen().at(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE), 1);
  EXPECT_EQ(plugin.getErweiterungen().size(), 1u);
}

TEST(KovaPluginV1, AddErweiterungKeepsItsOwnCopy) {
  KovaPluginV1 plugin("feldstamm");
  {
    auto e = erweiterung("erste");
    plugin.addErweiterung(e);
    e.setServiceFactoryName("geaendert");
  }
  plugin.addErweiterung(erweiterung("zweite"));
  ASSERT_EQ(plugin.getErweiterungen().size(), 2u);
  const auto* erste = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen()[0].get());
  ASSERT_NE(erste, nullptr);
  EXPECT_EQ(erste->getServiceFactoryName().str(), "erste");
  EXPECT_NE(erste->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)), nullptr);
  EXPECT_EQ(plugin.listeErweiterungenTypen().at(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE), 2);
}

TEST(KovaPluginV1, UseCountAndToString) {
  KovaPluginV1 plugin("feldstamm");
  plugin.notifyUse();
  plugin.notifyUse();
  plugin.release();
  EXPECT_EQ(plugin.getNutzungen(), 1);
  const KovaPlugin& base = plugin;
  EXPECT_EQ(base.toString().str(), "KovaPluginV1{name=feldstamm, produktVersion=, fileVersion=, erweiterungen=0}");
}

}  // namespace
