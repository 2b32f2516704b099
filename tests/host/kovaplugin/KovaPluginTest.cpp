#include "host/interface/KovaPlugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/interface/KovaErweiterung.h"
#include "tests/host/kovaplugin/HostMembers.h"
#include "tests/support/ExpectThrow.h"

namespace {

using feldstamm::test::hostMember;
using feldstamm::test::throwsWithMessage;
namespace host = feldstamm::test;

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
  // The other direction from above: here the source changes afterwards and the assigned object
  // must keep "1, 2".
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
  // An assignment that cleared its target before reading the source would lose the texts and the
  // extension here. The type count must also stay 1, not become 2.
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
  // The list holds base pointers, so the cast shows that the stored copy kept its full derived
  // type and was not cut down to the base.
  const auto* erste = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen()[0].get());
  ASSERT_NE(erste, nullptr);
  EXPECT_EQ(erste->getServiceFactoryName().str(), "erste");
  EXPECT_NE(erste->getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)), nullptr);
  // Both extensions have the same type and share one counter, which therefore stands at 2.
  EXPECT_EQ(plugin.listeErweiterungenTypen().at(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE), 2);
}

TEST(KovaPluginV1, UseCountAndToString) {
  KovaPluginV1 plugin("feldstamm");
  plugin.notifyUse();
  plugin.notifyUse();
  plugin.release();
  // Two uses less one release leave 1.
  EXPECT_EQ(plugin.getNutzungen(), 1);
  const KovaPlugin& base = plugin;
  // Called through the base, the text still names KovaPluginV1, and versions that were not set
  // appear as empty values.
  EXPECT_EQ(base.toString().str(), "KovaPluginV1{name=feldstamm, produktVersion=, fileVersion=, erweiterungen=0}");
}

// Every member of a plug-in object, each as a labelled text, the ones that
// only the host sets included.
std::vector<std::string> members(const KovaPluginV1& plugin) {
  std::vector<std::string> result = {
      "version=" + std::to_string(plugin.getVersion()),
      "sharedLib=" + std::to_string(reinterpret_cast<std::uintptr_t>(plugin.getSharedLib())),
      "status=" + std::to_string(plugin.getStatus()),
      "produktVersion=" + plugin.getProduktVersion().str(),
      "fileVersion=" + plugin.getFileVersion().str(),
      "resident=" + std::to_string(plugin.isResident()),
      "hostWert1=" + std::to_string(hostMember<host::PluginHostWert1>(plugin)),
      "onUnloadFuncName=" + plugin.getOnUnloadFuncName().str(),
      "onLoadFuncName=" + plugin.getOnLoadFuncName().str(),
      "name=" + plugin.getName().str(),
      "hostWert2=" + std::to_string(hostMember<host::PluginHostWert2>(plugin)),
      "nutzungen=" + std::to_string(plugin.getNutzungen()),
  };
  std::string typen = "erweiterungenTypen=";
  for (const auto& [typ, anzahl] : plugin.listeErweiterungenTypen()) {
    typen += std::to_string(typ) + ":" + std::to_string(anzahl) + " ";
  }
  result.push_back(typen);
  std::string erweiterungen = "erweiterungen=";
  for (const auto& erweiterung : plugin.getErweiterungen()) {
    erweiterungen += std::to_string(reinterpret_cast<std::uintptr_t>(erweiterung.get())) + " ";
  }
  result.push_back(erweiterungen);
  return result;
}

// A plug-in object in which every member but the version (1 for every
// version-1 object) differs from that of a fresh one.
KovaPluginV1 everyMemberSet(SharedLib* lib) {
  KovaPluginV1 plugin("quelle", lib);
  plugin.setProduktVersion("11, 5, 10, 29969");
  plugin.setFileVersion("2010, 1, 28, 0");
  static_cast<KovaPlugin&>(plugin).initialize();
  plugin.notifyUse();
  plugin.notifyUse();
  plugin.addErweiterung(erweiterung("fabrik"));
  hostMember<host::PluginResident>(plugin) = true;
  hostMember<host::PluginHostWert1>(plugin) = 7;
  hostMember<host::PluginOnUnload>(plugin) = "beimEntladen";
  hostMember<host::PluginOnLoad>(plugin) = "beimLaden";
  hostMember<host::PluginHostWert2>(plugin) = -9;
  return plugin;
}

TEST(KovaPluginV1, CopyAndAssignmentTakeEveryMemberTheHostsIncluded) {
  alignas(8) static char bibliothek[8];
  const KovaPluginV1 source = everyMemberSet(reinterpret_cast<SharedLib*>(bibliothek));
  KovaPluginV1 target("ziel");
  const std::vector<std::string> vorher = members(target);
  const std::vector<std::string> origin = members(source);
  ASSERT_EQ(vorher.size(), origin.size());
  for (std::size_t i = 1; i < vorher.size(); ++i) {  // all but the version
    ASSERT_NE(vorher[i], origin[i]) << "the fixture must set every member";
  }

  const KovaPluginV1 copy(source);
  EXPECT_EQ(members(copy), origin);
  target = source;
  EXPECT_EQ(members(target), origin);
  auto& same = target;
  target = same;
  EXPECT_EQ(members(target), origin);
}

TEST(KovaPluginV1, AVersionOneObjectReportsVersionOneAndInitializeMarksIt) {
  KovaPluginV1 plugin("feldstamm");
  EXPECT_EQ(static_cast<int>(plugin.getVersion()), 1);
  EXPECT_EQ(plugin.getStatus(), KOVA_PLUGIN_STATUS_GELADEN);
  EXPECT_TRUE(static_cast<KovaPlugin&>(plugin).initialize());
  EXPECT_EQ(plugin.getStatus(), KOVA_PLUGIN_STATUS_INITIALISIERT);
}

TEST(KovaPluginV1, ReleaseWithoutAUseKeepsTheCountAtZero) {
  KovaPluginV1 plugin("feldstamm");
  plugin.release();
  EXPECT_EQ(plugin.getNutzungen(), 0);
  plugin.notifyUse();
  plugin.release();
  plugin.release();
  EXPECT_EQ(plugin.getNutzungen(), 0);
  plugin.notifyUse();
  EXPECT_EQ(plugin.getNutzungen(), 1);
}

// An extension of a type that the host does not keep.
class FremdeErweiterung : public KovaServiceErweiterung {
 public:
  FremdeErweiterung() : KovaServiceErweiterung(KOVA_ERWEITERUNG_TYP_SERVICE) {}
};

TEST(KovaPluginV1, AddErweiterungRefusesAnUnknownExtensionAndChangesNothing) {
  KovaPluginV1 plugin("feldstamm");
  plugin.addErweiterung(erweiterung("f"));
  EXPECT_TRUE(throwsWithMessage<std::invalid_argument>([&] { plugin.addErweiterung(FremdeErweiterung()); },
                                                       "KovaPluginV1::addErweiterung: unbekannte Erweiterung"));
  EXPECT_EQ(plugin.getErweiterungen().size(), 1u);
  ASSERT_EQ(plugin.listeErweiterungenTypen().size(), 1u);
  EXPECT_EQ(plugin.listeErweiterungenTypen().at(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE), 1);
}

// A plug-in object of a version that keeps the base's text.
class BasisPlugin : public KovaPlugin {
 public:
  BasisPlugin() : KovaPlugin(KOVA_PLUGIN_VERSION_1, "basis", nullptr) {}
  void notifyUse() override {}
  void release() override {}
  bool initialize() override { return true; }
};

TEST(KovaPlugin, ToStringNamesTheNameAndBothVersions) {
  BasisPlugin plugin;
  EXPECT_EQ(plugin.toString().str(), "KovaPlugin{name=basis, produktVersion=, fileVersion=}");
  plugin.setProduktVersion("11, 5, 10, 29969");
  plugin.setFileVersion("2010, 1, 28, 0");
  EXPECT_EQ(plugin.toString().str(),
            "KovaPlugin{name=basis, produktVersion=11, 5, 10, 29969, fileVersion=2010, 1, 28, 0}");
}

}  // namespace
