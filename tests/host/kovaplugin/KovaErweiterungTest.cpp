#include "host/interface/KovaErweiterung.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/interface/Bedingung.h"
#include "host/interface/KovaPlugin.h"
#include "tests/host/kovaplugin/HostMembers.h"
#include "tests/support/ExpectThrow.h"

namespace {

using feldstamm::test::hostMember;
using feldstamm::test::throwsWithMessage;
namespace host = feldstamm::test;

// An extension built from a type alone (the constructor is for derived
// classes only).
class SampleErweiterung : public KovaErweiterung {
 public:
  explicit SampleErweiterung(tag_erweiterung_typ type) : KovaErweiterung(type) {}
  SampleErweiterung(const SampleErweiterung& other) : KovaErweiterung(other) {}
  SampleErweiterung& operator=(const SampleErweiterung&) = default;
};

// Lets the tests loop over plain numbers, including positions such as 5 or -1 that the extension
// has to reject.
constexpr kova_erweiterung_flag_t flag(int position) { return static_cast<kova_erweiterung_flag_t>(position); }

TEST(KovaErweiterung, FreshExtensionHasNothingSet) {
  const SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
  EXPECT_EQ(e.getTyp(), KOVA_ERWEITERUNG_TYP_SERVICE);
  EXPECT_EQ(e.getPlugin(), nullptr);
  EXPECT_TRUE(e.getAbhaengigkeiten().empty());
  EXPECT_FALSE(e.needsCleanup());
  EXPECT_FALSE(e.istThreadSafe());
  for (int position = 0; position < 5; ++position) {
    EXPECT_FALSE(e.istFlagGesetzt(flag(position))) << position;
  }
  for (auto type : {KOVA_PLUGIN_ABHAENGIGKEIT_KEINE, KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS,
                    KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL, KOVA_PLUGIN_ABHAENGIGKEIT_KOVAPLUGIN}) {
    EXPECT_FALSE(e.hatAbhaengigkeit(type)) << type;
  }
}

TEST(KovaErweiterung, FlagPositionsZeroToFourExistAndOthersThrow) {
  for (int isSet = 0; isSet < 5; ++isSet) {
    SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
    e.setFlag(flag(isSet), true);
    for (int position = 0; position < 5; ++position) {
      EXPECT_EQ(e.istFlagGesetzt(flag(position)), position == isSet) << isSet << "/" << position;
    }
    EXPECT_EQ(e.needsCleanup(), isSet == 0);
    EXPECT_EQ(e.istThreadSafe(), isSet == 1);
  }
  const SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
  // -1 compares as a huge unsigned position.
  for (int position : {5, 6, 31, 32, -1}) {
    EXPECT_TRUE(
        throwsWithMessage<std::out_of_range>([&] { e.istFlagGesetzt(flag(position)); }, "invalid bitset<N> position"))
        << position;
  }
}

TEST(KovaErweiterung, HatAbhaengigkeitFindsATypeAnywhereAlsoRepeated) {
  SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
  e.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));
  e.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));
  e.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));
  EXPECT_TRUE(e.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));
  EXPECT_TRUE(e.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));
  EXPECT_FALSE(e.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAPLUGIN));
  // The list keeps duplicates: adding KOVAUTIL twice gives three entries, not two.
  EXPECT_EQ(e.getAbhaengigkeiten().size(), 3u);
}

TEST(KovaErweiterung, CopyAndAssignmentTakeEveryMemberAndThePluginPointer) {
  KovaPluginV1 plugin("p");
  SampleErweiterung source(KOVA_ERWEITERUNG_TYP_SERVICE);
  // The extension only borrows this pointer. The plug-in is a local object here, and source, copy
  // and target all refer to it without owning it.
  source.setPlugin(&plugin);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_THREADSAFE, true);
  source.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));

  const SampleErweiterung copy(source);
  EXPECT_EQ(copy.getPlugin(), &plugin);
  EXPECT_TRUE(copy.istThreadSafe());
  EXPECT_TRUE(copy.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));

  // Starts with a different type, no plug-in and an empty list, so each of the checks below needs
  // the assignment to have happened.
  SampleErweiterung target(KOVA_ERWEITERUNG_TYP_UNBEKANNT);
  target = source;
  EXPECT_EQ(target.getTyp(), KOVA_ERWEITERUNG_TYP_SERVICE);
  EXPECT_EQ(target.getPlugin(), &plugin);
  EXPECT_EQ(target.getAbhaengigkeiten().size(), 1u);

  source.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));
  EXPECT_FALSE(target.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));  // its own list

  auto& same = target;
  target = same;  // self-assignment keeps the list
  EXPECT_EQ(target.getAbhaengigkeiten().size(), 1u);
}

KovaUaVzServiceErweiterung::UnterfallartMap sampleMap() {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  // Neither the keys nor the years are given in ascending order, which lets the tests tell kept
  // order from sorted order.
  map[Unterfallart(58)] = {Veranlagungszeitraum(2008, "YYYY"), Veranlagungszeitraum(2002, "YYYY")};
  map[Unterfallart(57)] = {Veranlagungszeitraum(2005, "YYYY")};
  return map;
}

TEST(KovaFeldInfoDatenServiceErweiterung, KeepsTheMapAndTakesItsKeysAsTheSubCaseTypes) {
  auto map = sampleMap();
  const KovaFeldInfoDatenServiceErweiterung e(map);
  map.clear();  // the extension holds its own copy
  ASSERT_EQ(e.getVeranlagungszeitraumUnterfallartMap().size(), 2u);
  ASSERT_EQ(e.getUnterfallArten().size(), 2u);
  // 58 was entered first, yet 57 comes first here: the sub-case types are ordered by value, not by
  // insertion.
  EXPECT_EQ(e.getUnterfallArten().begin()->getNummer(), 57);
  EXPECT_EQ(e.getTyp(), KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE);
  EXPECT_TRUE(e.getServiceFactoryName().empty());
}

TEST(KovaFeldInfoDatenServiceErweiterung, PeriodsForASubCaseTypeByEquivalence) {
  const KovaFeldInfoDatenServiceErweiterung e(sampleMap());
  const auto* list58 = e.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(58));
  ASSERT_NE(list58, nullptr);
  EXPECT_EQ(list58->size(), 2u);
  EXPECT_EQ(list58->front().getJahr(), 2008);
  EXPECT_EQ(e.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart("58")), list58);
  EXPECT_EQ(e.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(59)), nullptr);
  EXPECT_EQ(e.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart("Bilanz")), nullptr);
}

TEST(KovaFeldInfoDatenServiceErweiterung, CopyAndAssignmentAreDeep) {
  KovaFeldInfoDatenServiceErweiterung source(sampleMap());
  source.setServiceFactoryName("fabrik");
  // Built from an empty map, so the two sub-case types found later can only come from the
  // assignment.
  KovaFeldInfoDatenServiceErweiterung target(KovaUaVzServiceErweiterung::UnterfallartMap{});
  target = source;
  source.setServiceFactoryName("anders");
  EXPECT_EQ(target.getServiceFactoryName().str(), "fabrik");
  EXPECT_EQ(target.getUnterfallArten().size(), 2u);
  const KovaFeldInfoDatenServiceErweiterung copy(target);
  EXPECT_EQ(copy.getServiceFactoryName().str(), "fabrik");
  // Equal content at different addresses: the result points into the extension that was asked, so
  // it should not be used after that extension is gone.
  EXPECT_NE(copy.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)),
            target.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)));  // its own map
}

TEST(BedingungAndAbhaengigkeit, CopyAssignmentAndEquality) {
  const Bedingung b(KOVA_PLUGIN_BEDINGUNG_UNTERFALLART);
  // Starts with another type, so an assignment that did nothing would be noticed.
  Bedingung c(KOVA_PLUGIN_BEDINGUNG_KEINE);
  c = b;
  EXPECT_EQ(c.getTyp(), KOVA_PLUGIN_BEDINGUNG_UNTERFALLART);
  EXPECT_EQ(Bedingung(b).getTyp(), KOVA_PLUGIN_BEDINGUNG_UNTERFALLART);

  const Abhaengigkeit a(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL);
  Abhaengigkeit d(KOVA_PLUGIN_ABHAENGIGKEIT_KEINE);
  EXPECT_FALSE(a == d);
  d = a;
  EXPECT_TRUE(a == d);
  EXPECT_EQ(Abhaengigkeit(a).getTyp(), KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL);
}

TEST(KovaErweiterung, SetFlagClearsOnlyItsOwnBit) {
  for (int removed = 0; removed < 5; ++removed) {
    SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
    for (int position = 0; position < 5; ++position) {
      e.setFlag(flag(position), true);
    }
    e.setFlag(flag(removed), false);
    for (int position = 0; position < 5; ++position) {
      EXPECT_EQ(e.istFlagGesetzt(flag(position)), position != removed) << removed << "/" << position;
    }
    EXPECT_EQ(e.needsCleanup(), removed != 0);
    EXPECT_EQ(e.istThreadSafe(), removed != 1);
    e.setFlag(flag(removed), false);  // clearing a clear flag keeps it clear
    EXPECT_FALSE(e.istFlagGesetzt(flag(removed)));
    e.setFlag(flag(removed), true);
    EXPECT_TRUE(e.istFlagGesetzt(flag(removed)));
  }
}

TEST(KovaErweiterung, SetFlagRefusesAPositionOutsideTheFiveAndChangesNothing) {
  SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
  e.setFlag(KOVA_ERWEITERUNG_FLAG_THREADSAFE, true);
  for (int position : {5, 6, 31, 32, -1}) {
    EXPECT_TRUE(
        throwsWithMessage<std::out_of_range>([&] { e.setFlag(flag(position), true); }, "invalid bitset<N> position"))
        << position;
  }
  for (int position = 0; position < 5; ++position) {
    EXPECT_EQ(e.istFlagGesetzt(flag(position)), position == 1) << position;
  }
}

// Each dependency type is told from every other one.
TEST(KovaErweiterung, HatAbhaengigkeitTellsEachTypeFromTheOthers) {
  const kova_plugin_abhaengigkeit_typ_t typen[] = {KOVA_PLUGIN_ABHAENGIGKEIT_KEINE, KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS,
                                                   KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL,
                                                   KOVA_PLUGIN_ABHAENGIGKEIT_KOVAPLUGIN};
  for (std::size_t vorhanden = 0; vorhanden < std::size(typen); ++vorhanden) {
    SampleErweiterung e(KOVA_ERWEITERUNG_TYP_SERVICE);
    e.addAbhaengigkeit(Abhaengigkeit(typen[vorhanden]));
    for (std::size_t gesucht = 0; gesucht < std::size(typen); ++gesucht) {
      EXPECT_EQ(e.hatAbhaengigkeit(typen[gesucht]), gesucht == vorhanden) << vorhanden << "/" << gesucht;
    }
  }
}

// Every member of an extension, each as a labelled text, the ones that only
// the host sets included.
std::vector<std::string> members(const KovaErweiterung& e) {
  std::string flags = "flags=";
  for (int position = 0; position < 5; ++position) {
    flags += e.istFlagGesetzt(flag(position)) ? '1' : '0';
  }
  std::string abhaengigkeiten = "abhaengigkeiten=";
  for (const Abhaengigkeit& a : e.getAbhaengigkeiten()) {
    abhaengigkeiten += std::to_string(a.getTyp()) + " ";
  }
  return {"typ=" + std::to_string(e.getTyp()),
          "plugin=" + std::to_string(reinterpret_cast<std::uintptr_t>(e.getPlugin())), flags, abhaengigkeiten,
          "hostWert=" + std::to_string(hostMember<host::ErweiterungHostWert>(e))};
}

std::vector<std::string> members(const KovaFeldInfoDatenServiceErweiterung& e) {
  std::vector<std::string> result = members(static_cast<const KovaErweiterung&>(e));
  std::string entries = "hostEintraege=";
  for (const std::uint64_t entry : hostMember<host::ServiceHostEintraege>(e)) {
    entries += std::to_string(entry) + " ";
  }
  result.push_back(entries);
  result.push_back("serviceFactoryName=" + e.getServiceFactoryName().str());
  result.push_back("serviceHostWert=" + std::to_string(hostMember<host::ServiceHostWert>(e)));
  std::string arten = "unterfallArten=";
  for (const Unterfallart& art : e.getUnterfallArten()) {
    arten += art.getText().str() + " ";
  }
  result.push_back(arten);
  std::string map = "map=";
  for (const auto& [art, periods] : e.getVeranlagungszeitraumUnterfallartMap()) {
    map += art.getText().str() + ":";
    for (const Veranlagungszeitraum& vz : periods) {
      map += vz.getText().str() + ",";
    }
    map += " ";
  }
  result.push_back(map);
  result.push_back("uaVzHostWert=" + std::to_string(hostMember<host::UaVzHostWert>(e)));
  result.push_back("feldInfoHostWert=" + std::to_string(hostMember<host::FeldInfoHostWert>(e)));
  return result;
}

// Source and target of a copy: every member of the source differs from the
// target's, so that a member left out shows.
template <typename Erweiterung>
void expectEveryMemberDiffers(const Erweiterung& target, const Erweiterung& source, std::size_t from) {
  const auto vorher = members(target);
  const auto origin = members(source);
  ASSERT_EQ(vorher.size(), origin.size());
  for (std::size_t i = from; i < vorher.size(); ++i) {
    ASSERT_NE(vorher[i], origin[i]) << "the fixture must set every member";
  }
}

TEST(KovaErweiterung, CopyAndAssignmentCompareMemberByMember) {
  KovaPluginV1 plugin("p");
  SampleErweiterung source(KOVA_ERWEITERUNG_TYP_SERVICE);
  source.setPlugin(&plugin);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_CLEANUP, true);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_4, true);
  source.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAPLUGIN));
  hostMember<host::ErweiterungHostWert>(source) = 41;
  SampleErweiterung target(KOVA_ERWEITERUNG_TYP_UNBEKANNT);
  expectEveryMemberDiffers(target, source, 0);

  EXPECT_EQ(members(SampleErweiterung(source)), members(source));
  target = source;
  EXPECT_EQ(members(target), members(source));
}

TEST(KovaFeldInfoDatenServiceErweiterung, CopyAndAssignmentCompareMemberByMember) {
  KovaPluginV1 plugin("p");
  KovaFeldInfoDatenServiceErweiterung source(sampleMap());
  source.setPlugin(&plugin);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_THREADSAFE, true);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_3, true);
  source.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL));
  source.setServiceFactoryName("fabrik");
  hostMember<host::ErweiterungHostWert>(source) = 1;
  hostMember<host::ServiceHostEintraege>(source) = {3, 0x100000002};
  hostMember<host::ServiceHostWert>(source) = 2;
  hostMember<host::UaVzHostWert>(source) = 3;
  hostMember<host::FeldInfoHostWert>(source) = 4;
  KovaUaVzServiceErweiterung::UnterfallartMap andere;
  andere[Unterfallart(59)] = {Veranlagungszeitraum(2003, "YYYY")};
  KovaFeldInfoDatenServiceErweiterung target(andere);
  expectEveryMemberDiffers(target, source, 1);  // both of the one type

  const std::vector<std::string> origin = members(source);
  EXPECT_EQ(members(KovaFeldInfoDatenServiceErweiterung(source)), origin);
  target = source;
  EXPECT_EQ(members(target), origin);
  auto& same = target;
  target = same;
  EXPECT_EQ(members(target), origin);
}

}  // namespace
