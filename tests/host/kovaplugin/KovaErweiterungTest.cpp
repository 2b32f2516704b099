#include "host/interface/KovaErweiterung.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/interface/Bedingung.h"
#include "host/interface/KovaPlugin.h"
#include "tests/support/ExpectThrow.h"

namespace {

using feldstamm::test::throwsWithMessage;

// An extension built from a type alone (the constructor is for derived
// classes only).
class SampleErweiterung : public KovaErweiterung {
 public:
  explicit SampleErweiterung(tag_erweiterung_typ type) : KovaErweiterung(type) {}
  SampleErweiterung(const SampleErweiterung& other) : KovaErweiterung(other) {}
  SampleErweiterung& operator=(const SampleErweiterung&) = default;
};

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
  EXPECT_EQ(e.getAbhaengigkeiten().size(), 3u);
}

TEST(KovaErweiterung, CopyAndAssignmentTakeEveryMemberAndThePluginPointer) {
  KovaPluginV1 plugin("p");
  SampleErweiterung source(KOVA_ERWEITERUNG_TYP_SERVICE);
  source.setPlugin(&plugin);
  source.setFlag(KOVA_ERWEITERUNG_FLAG_THREADSAFE, true);
  source.addAbhaengigkeit(Abhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));

  const SampleErweiterung copy(source);
  EXPECT_EQ(copy.getPlugin(), &plugin);
  EXPECT_TRUE(copy.istThreadSafe());
  EXPECT_TRUE(copy.hatAbhaengigkeit(KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS));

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
  KovaFeldInfoDatenServiceErweiterung target(KovaUaVzServiceErweiterung::UnterfallartMap{});
  target = source;
  source.setServiceFactoryName("anders");
  EXPECT_EQ(target.getServiceFactoryName().str(), "fabrik");
  EXPECT_EQ(target.getUnterfallArten().size(), 2u);
  const KovaFeldInfoDatenServiceErweiterung copy(target);
  EXPECT_EQ(copy.getServiceFactoryName().str(), "fabrik");
  EXPECT_NE(copy.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)),
            target.getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart(57)));  // its own map
}

TEST(BedingungAndAbhaengigkeit, CopyAssignmentAndEquality) {
  const Bedingung b(KOVA_PLUGIN_BEDINGUNG_UNTERFALLART);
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

}  // namespace
