/*
 * Pins single answers of the field info service, case by case. The parameterized tests run on the
 * service built from the linked tables and on the one from the loaded plug-in; the plain tests
 * construct the implementation themselves, because they derive from it, hand it forms of their own
 * or log its construction. Outputs are preset with values that no real answer has, so a miss or an
 * exception that touched them becomes visible. The shared expect helpers compare whole records and
 * forms with those presets or with the values wanted.
 */
#include "feldinfo/FeldInfoServiceErweiterungImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/feldinfo/ServiceSource.h"
#include "tests/support/ExpectThrow.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;
using feldstamm::test::throwsWithMessage;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// Short form used throughout. Inside expectFormular the parameter of the same name hides it.
Veranlagungszeitraum year(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// A record with a value in every field, to see that a miss leaves it alone.
KennzahlMetaInformation preset() {
  // The values differ from those of the built-in records, such as the year 1999, so one
  // overwritten field is enough to fail expectPreset.
  KennzahlMetaInformation info;
  info.setFeldName("ALT");
  info.setVeranlagungszeitraum(year(1999));
  info.setSonderDruck("s");
  info.setSachbereich("9");
  info.setUntersachbereich("u");
  info.setKennzahl("77");
  info.setZeilenindex(7);
  info.setHatFuehrende0(true);
  info.setLfdNrVordruck(7);
  info.setMaxLaenge(7);
  info.setMaxMZI(7);
  info.setEingefKZ(KOVA_EINGEF_KZ_S);
  info.setFormat(FeldFormat('Z'));
  return info;
}

// Repeats the values of preset() one by one; a field added there needs its check here too.
void expectPreset(const KennzahlMetaInformation& info, const std::string& name) {
  EXPECT_EQ(info.getFeldName().str(), "ALT") << name;
  EXPECT_EQ(info.getVeranlagungszeitraum().getJahr(), 1999) << name;
  EXPECT_EQ(info.getSonderDruck().str(), "s") << name;
  EXPECT_EQ(info.getSachbereich().str(), "9") << name;
  EXPECT_EQ(info.getUntersachbereich().str(), "u") << name;
  EXPECT_EQ(info.getKennzahl().str(), "77") << name;
  EXPECT_EQ(info.getZeilenindex(), 7u) << name;
  EXPECT_TRUE(info.getHatFuehrende0()) << name;
  EXPECT_EQ(info.getLfdNrVordruck(), 7u) << name;
  EXPECT_EQ(info.getMaxLaenge(), 7) << name;
  EXPECT_EQ(info.getMaxMZI(), 7u) << name;
  EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_S) << name;
  EXPECT_EQ(info.getFormat().getCode(), 'Z') << name;
}

// Tests copy this and pass the copy. Its sort id 1 and further numbers 2 and 3 let a miss be told
// from a hit, which brings a sort id such as 57001.
const Formular presetFormular(year(1999), Unterfallart("x"), "ALT", 1, 2, 3);

// Compares a complete form, including the year's text and its validity, so a form put together
// from parts of two records would be caught.
void expectFormular(const Formular& f, int year, int type, const char* name, unsigned long sortId, unsigned long wert1,
                    unsigned long wert2) {
  EXPECT_EQ(f.getVeranlagungszeitraum().getJahr(), year);
  EXPECT_EQ(f.getVeranlagungszeitraum().getText().str(), std::to_string(year));
  EXPECT_EQ(f.getVeranlagungszeitraum().getUngueltig(), 0);
  EXPECT_EQ(f.getUnterfallart().getNummer(), type);
  EXPECT_EQ(f.getName().str(), name);
  EXPECT_EQ(f.getSortId(), sortId);
  EXPECT_EQ(f.getWert1(), wert1);
  EXPECT_EQ(f.getWert2(), wert2);
}

// The tests of this fixture run twice: on a service built here and on the
// one that the loaded plug-in's factory returns.
using ServiceTest = feldstamm::test::ServiceSourceTest;

TEST_P(ServiceTest, MetaInformationOf09In2010IsPaddedAndComplete) {
  // Three types, one of them a name without a form, have to give the same record, since the type
  // does not take part in this lookup.
  for (const Unterfallart& type : {Unterfallart(57), Unterfallart(58), Unterfallart("Bilanz")}) {
    KennzahlMetaInformation info;
    // The key says form copy 0 and the record found is that of copy 1, as the check of
    // getLfdNrVordruck shows.
    ASSERT_TRUE(service().getKennzahlMetaInformation(type, year(2010), FeldSchluessel("09", 0, 0), info));
    EXPECT_EQ(info.getKennzahl().str(), "09");
    EXPECT_EQ(info.getFeldName().str(), "09");
    EXPECT_EQ(info.getVeranlagungszeitraum().getJahr(), 2010);
    EXPECT_EQ(info.getSachbereich().str(), "1");
    EXPECT_TRUE(info.getUntersachbereich().empty());
    EXPECT_TRUE(info.getSonderDruck().empty());
    EXPECT_EQ(info.getZeilenindex(), 1u);
    EXPECT_EQ(info.getLfdNrVordruck(), 1u);
    EXPECT_EQ(info.getMaxLaenge(), 95);
    EXPECT_EQ(info.getMaxMZI(), 1u);
    EXPECT_TRUE(info.getHatFuehrende0());
    // The preset helper uses another value for this field, so the blank flag must really have been
    // written.
    EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_LEER);
    EXPECT_EQ(info.getFormat().getCode(), 'C');
  }
}

TEST_P(ServiceTest, MetaInformationKeys) {
  // kennzahl is null in the rows that expect a miss and is read only when found is true.
  const struct {
    const char* field;
    std::uint32_t lfdNr;
    std::uint32_t line;
    bool found;
    const char* kennzahl;
    // clang-format off
  } cases[] = {
      {"09", 0, 0, true, "09"},
      {"09", 1, 1, true, "09"},
      {"09", 0, 5, true, "09"},  // no record has line 5: the first one stays
      {"21", 0, 0, true, "21"},  // only USt1A has 21, but the type plays no part
      {"BERATER_ORT", 0, 0, true, ""},  // empty Kennzahl: not padded
      {"09", 2, 0, false, nullptr},     // no data for form copy 2
      {"berater_ort", 0, 0, false, nullptr},
      {"99", 0, 0, false, nullptr},
      {"", 0, 0, false, nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Gives for instance "09/2/0": field, form copy and line index.
    const std::string name = std::string(c.field) + "/" + std::to_string(c.lfdNr) + "/" + std::to_string(c.line);
    // Set anew for each row, otherwise the record of an earlier hit would be taken for a changed
    // preset.
    KennzahlMetaInformation info = preset();
    // Asks for type 57 throughout; the row with "21", a field of USt1A alone, is found all the
    // same.
    const bool found = service().getKennzahlMetaInformation(Unterfallart(57), year(2010),
                                                            FeldSchluessel(c.field, c.lfdNr, c.line), info);
    EXPECT_EQ(found, c.found) << name;
    if (c.found) {
      EXPECT_EQ(info.getKennzahl().str(), c.kennzahl) << name;
      EXPECT_EQ(info.getFeldName().str(), c.field) << name;
    } else {
      expectPreset(info, name);
    }
  }
}

TEST_P(ServiceTest, UnsupportedYearThrowsAndLeavesTheRecord) {
  // The years just outside both ends of the data, where an error of one in the range check would
  // show, and one further off.
  for (int j : {feldstamm::daten::erstesJahr - 1, feldstamm::daten::letztesJahr + 1, 1999}) {
    KennzahlMetaInformation info = preset();
    const std::string message = "Jahr: " + std::to_string(j) + " wird nicht unterst\xFCtzt!";
    // Type and text of the exception are both checked. The record is examined only afterwards, so
    // the call must not have written to it before throwing.
    EXPECT_TRUE(throwsWithMessage<std::logic_error>(
        [&] { service().getKennzahlMetaInformation(Unterfallart(58), year(j), FeldSchluessel("09", 0, 0), info); },
        message));
    expectPreset(info, std::to_string(j));
    FeldFormat format('Z');
    EXPECT_TRUE(throwsWithMessage<std::logic_error>(
        [&] { service().getFeldFormat(Unterfallart(58), year(j), "09", format); }, message));
    EXPECT_EQ(format.getCode(), 'Z');
    // The field and form tables simply find nothing.
    EXPECT_TRUE(service().getFormulare(Unterfallart(58), year(j)).empty());
    // A copy of the preset, so the shared constant stays as it is for the other tests.
    Formular form = presetFormular;
    EXPECT_FALSE(service().getFormularFuerFeld(Unterfallart(58), year(j), "09", form));
    EXPECT_EQ(form.getName().str(), "ALT");
    EXPECT_FALSE(service().hatFormularFuerFeld(Unterfallart(58), year(j), "09"));
  }
}

TEST_P(ServiceTest, FeldFormat) {
  // In the rows with found false the code is 'Z', the value preset below: a miss must not write
  // the format. Field 58 is there in 2002 and gone in 2005, so the year has to count.
  const struct {
    int year;
    const char* field;
    bool found;
    char code;
    // clang-format off
  } cases[] = {
      {2010, "09", true, 'C'}, {2010, "39", true, '%'}, {2010, "38", true, 'U'},
      {2010, "10", true, 'J'}, {2002, "58", true, 'P'}, {2005, "58", false, 'Z'},
      {2010, "SATZ_4_LFNR", true, 'N'}, {2010, "99", false, 'Z'},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Made anew for each row, so the code of the row before cannot remain.
    FeldFormat format('Z');
    EXPECT_EQ(service().getFeldFormat(Unterfallart(58), year(c.year), c.field, format), c.found) << c.field;
    EXPECT_EQ(format.getCode(), c.code) << c.year << " " << c.field;
  }
}

TEST_P(ServiceTest, TheServicePartCarriesTheFlagOne) {
  EXPECT_EQ(service().getServiceFlag(), 1);
  // Copies only the Service base part out of the larger object, to show that the flag travels with
  // that part.
  const Service kopie(service());
  EXPECT_EQ(kopie.getServiceFlag(), 1);
}

TEST_P(ServiceTest, FormulareOfAYear) {
  const auto forms = service().getFormulare(Unterfallart(57), year(2005));
  // Must be an ASSERT: front() on an empty list is undefined.
  ASSERT_EQ(forms.size(), 1u);
  expectFormular(forms.front(), 2005, 57, "USt1H", 57001, 1, 0);
  ASSERT_EQ(service().getFormulare(Unterfallart("58"), year(2010)).size(), 1u);
  // The list is a temporary that lives until the end of this statement, so the reference from
  // front() holds during the call.
  expectFormular(service().getFormulare(Unterfallart("58"), year(2010)).front(), 2010, 58, "USt1A", 58001, 1, 0);
  EXPECT_TRUE(service().getFormulare(Unterfallart(58), year(feldstamm::daten::erstesJahr - 1)).empty());
  // A type without a number and a number without forms both give an empty list, not an exception.
  EXPECT_TRUE(service().getFormulare(Unterfallart("Bilanz"), year(2005)).empty());
  EXPECT_TRUE(service().getFormulare(Unterfallart(59), year(2005)).empty());
}

TEST_P(ServiceTest, FormularFuerFeld) {
  // Each expectation depends on type, year and field together: "38" belongs to type 57 alone, "21"
  // begins in 2010, and "54" ends with 2004.
  const struct {
    Unterfallart type;
    int year;
    const char* field;
    const char* name;  // null: not found
  } cases[] = {
      {Unterfallart(57), 2010, "38", "USt1H"},
      {Unterfallart(58), 2010, "38", nullptr},  // only USt1H has 38
      {Unterfallart(58), 2010, "21", "USt1A"},
      {Unterfallart(58), 2009, "21", nullptr},  // 21 only from 2010 on
      {Unterfallart(57), 2010, "09", "USt1H"},  // both forms have 09
      {Unterfallart(58), 2010, "09", "USt1A"},
      {Unterfallart("58"), 2010, "09", "USt1A"},
      {Unterfallart("Bilanz"), 2010, "09", nullptr},  // a name matches no form
      {Unterfallart(57), 2010, "BERATER_PLZ", "USt1H"},
      {Unterfallart(58), 2004, "54", "USt1A"},
      {Unterfallart(58), 2005, "54", nullptr},
      {Unterfallart(57), 2010, "berater_plz", nullptr},
  };
  for (const auto& c : cases) {
    const std::string name = c.type.getText().str() + "/" + std::to_string(c.year) + "/" + c.field;
    Formular form = presetFormular;
    const bool found = service().getFormularFuerFeld(c.type, year(c.year), c.field, form);
    EXPECT_EQ(found, c.name != nullptr) << name;
    // The yes-or-no question must agree with the lookup for each row, found or not.
    EXPECT_EQ(service().hatFormularFuerFeld(c.type, year(c.year), c.field), found) << name;
    if (c.name != nullptr) {
      SCOPED_TRACE(name);
      // The name alone tells which type and sort id to expect: USt1H goes with 57 and 57001, USt1A
      // with 58 and 58001.
      const bool h = std::string(c.name) == "USt1H";
      expectFormular(form, c.year, h ? 57 : 58, c.name, h ? 57001 : 58001, 1, 0);
    } else {
      EXPECT_EQ(form.getName().str(), "ALT") << name;
      EXPECT_EQ(form.getSortId(), 1u) << name;
    }
  }
}

// The service calls getKennzahlMetaInformation and getFormularFuerFeld
// through their virtual slots.
class DerivedService : public FeldInfoServiceErweiterungImpl {
 public:
  // Writes the format before it decides, so even a miss leaves 'X' in the record. That lets the
  // test below see whether getFeldFormat passes on a format that belongs to a miss.
  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum&, const FeldSchluessel& key,
                                  KennzahlMetaInformation& info) const override {
    info.setFormat(FeldFormat('X'));
    return key.getFeldkennung().str() == "EIGEN";
  }
  // Answers without touching the form, which is enough for hatFormularFuerFeld, where only the
  // result counts.
  bool getFormularFuerFeld(const Unterfallart&, const Veranlagungszeitraum&, const KovaString& field,
                           Formular&) const override {
    return field.str() == "EIGEN";
  }
};

TEST(ServiceVirtualSlots, DerivedVersionsAreUsed) {
  const DerivedService service;
  FeldFormat format('Z');
  EXPECT_TRUE(service.getFeldFormat(Unterfallart(58), year(2010), "EIGEN", format));
  // 'X' comes from the override alone, so seeing it proves that the call went through the virtual
  // slot.
  EXPECT_EQ(format.getCode(), 'X');
  FeldFormat unchanged('Z');
  // The override has set 'X' here as well but returns false, so the caller's 'Z' must stay.
  EXPECT_FALSE(service.getFeldFormat(Unterfallart(58), year(2010), "09", unchanged));
  EXPECT_EQ(unchanged.getCode(), 'Z');
  EXPECT_TRUE(service.hatFormularFuerFeld(Unterfallart(58), year(2010), "EIGEN"));
  EXPECT_FALSE(service.hatFormularFuerFeld(Unterfallart(58), year(2010), "09"));
}

// A derived service that keeps the Kennzahl lookup: its format goes through
// the key and the virtual slot, the service's own straight to the lookup,
// and both give the same answers.
class FormularOnlyDerived : public FeldInfoServiceErweiterungImpl {
 public:
  // Only forwards to the base. The class adds no behaviour of its own, so a difference in the
  // formats below could come only from the way the lookup takes.
  bool getFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz, const KovaString& field,
                           Formular& form) const override {
    return FeldInfoServiceErweiterungImpl::getFormularFuerFeld(unterfallArt, vz, field, form);
  }
};

TEST(ServiceVirtualSlots, FormatThroughTheKeyAnswersAsStraight) {
  const FeldInfoServiceErweiterungImpl service;
  const FormularOnlyDerived abgeleitet;
  for (const int j : {2002, 2006, 2010}) {
    // Mixes ids that are found with ones of other case, unknown ones and an overlong one, so hits
    // and misses are compared on both ways.
    for (const char* field : {"09", "21", "54", "BERATER_ORT", "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", "ZZ", "berater_ort",
                              "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"}) {
      SCOPED_TRACE(std::to_string(j) + " " + field);
      // Both start from the same mark, so after a miss the codes agree only if neither way wrote
      // to its format.
      FeldFormat even('?');
      FeldFormat throughKey('?');
      EXPECT_EQ(service.getFeldFormat(Unterfallart(58), year(j), field, even),
                abgeleitet.getFeldFormat(Unterfallart(58), year(j), field, throughKey));
      EXPECT_EQ(even.getCode(), throughKey.getCode());
    }
  }
  FeldFormat format('?');
  // The way through the key has to refuse an unsupported year with the same kind of exception and
  // leave the format alone.
  EXPECT_THROW(abgeleitet.getFeldFormat(Unterfallart(58), year(feldstamm::daten::letztesJahr + 1), "09", format),
               std::logic_error);
  EXPECT_EQ(format.getCode(), '?');
}

// Padding goes by length and not by content: "X" becomes "0X", while the empty text and longer
// ones stay unchanged.
TEST(ServiceNormalizeKennzahl, PadsOnlyASingleCharacter) {
  const FeldInfoServiceErweiterungImpl service;
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {{"9", "09"}, {"", ""}, {"21", "21"}, {"123", "123"}, {"X", "0X"}};
  for (const auto& c : cases) {
    KennzahlMetaInformation info;
    info.setKennzahl(c.input);
    // Bound as a reference on purpose: the function changes the caller's record and returns that
    // same object, which the address check proves. A copy would fail it.
    auto& result = service.normalizeKennzahl(Unterfallart(58), year(2010), "09", info);
    EXPECT_EQ(&result, &info);
    EXPECT_EQ(info.getKennzahl().str(), c.expected) << c.input;
  }
}

// Over forms of its own: the stable sort by sort id, and which further
// numbers each operation passes on.
TEST(ServiceFixture, FormsSortedStablyBySortIdAndFurtherNumbers) {
  // The record with the higher sort id comes first and two records share 57001, so the result
  // shows both the sorting and the kept order of equals.
  const feldstamm::t_formular formulare[] = {
      {2010, "ZWEI", 57, 57002, 2, 0},
      {2010, "ERST", 57, 57001, 5, 7},
      {2010, "AUCH", 57, 57001, 1, 0},
      {2010, "USt1A", 58, 58001, 1, 0},
  };
  // The 4 has to match the array's length. The array and this root are declared before the
  // service, so they outlive it.
  const feldstamm::t_formular_daten daten{4, formulare};
  const FeldInfoServiceErweiterungImpl service(daten);
  const auto forms = service.getFormulare(Unterfallart(57), year(2010));
  std::vector<std::string> names;
  for (const auto& f : forms) {
    names.push_back(f.getName().str());
    // The records carry other numbers, 5 and 7 for "ERST" for example, so 1 and 0 cannot come from
    // the data.
    EXPECT_EQ(f.getWert1(), 1u);  // getFormulare passes 1 and 0
    EXPECT_EQ(f.getWert2(), 0u);
  }
  // "ERST" and "AUCH" share 57001 and keep their order in the data; "ZWEI" with 57002 moves from
  // first to last.
  EXPECT_EQ(names, (std::vector<std::string>{"ERST", "AUCH", "ZWEI"}));

  // The field table names sort id 57001 for "38"; the form table holds the
  // later record "AUCH" under (2010, 57001), with its own further numbers.
  Formular form;
  ASSERT_TRUE(service.getFormularFuerFeld(Unterfallart(57), year(2010), "38", form));
  EXPECT_EQ(form.getName().str(), "AUCH");
  // Tells the two records with the same sort id apart: "ERST" would give 5.
  EXPECT_EQ(form.getWert1(), 1u);
}

// Unlike getFormulare, this lookup hands on the numbers of the form record itself, here 5 and 7.
TEST(ServiceFixture, FormularFuerFeldPassesTheFormsFurtherNumbers) {
  const feldstamm::t_formular formulare[] = {{2010, "USt1H", 57, 57001, 5, 7}};
  const feldstamm::t_formular_daten daten{1, formulare};
  const FeldInfoServiceErweiterungImpl service(daten);
  Formular form;
  ASSERT_TRUE(service.getFormularFuerFeld(Unterfallart(57), year(2010), "09", form));
  expectFormular(form, 2010, 57, "USt1H", 57001, 5, 7);
  // Field 09 also names 58001, which this form table lacks: skipped.
  EXPECT_FALSE(service.getFormularFuerFeld(Unterfallart(58), year(2010), "09", form));
}

// Both forms of the year belong to one sub-case type: field 09, which both
// carry, matches twice, and the form of the last pair (58001) stays; field
// 38, on the first form only, gives that one. The other sub-case type gets
// nothing and keeps the caller's form.
TEST(ServiceFixture, FormularFuerFeldKeepsTheLastOfSeveralMatchingForms) {
  // The different names and further numbers make it visible which of the two matches was kept.
  const feldstamm::t_formular formulare[] = {{2010, "ERSTES", 57, 57001, 1, 0}, {2010, "ZWEITES", 57, 58001, 4, 5}};
  const feldstamm::t_formular_daten daten{2, formulare};
  const FeldInfoServiceErweiterungImpl service(daten);
  Formular form;
  ASSERT_TRUE(service.getFormularFuerFeld(Unterfallart(57), year(2010), "09", form));
  expectFormular(form, 2010, 57, "ZWEITES", 58001, 4, 5);
  EXPECT_TRUE(service.hatFormularFuerFeld(Unterfallart(57), year(2010), "09"));
  // Reuses the form from the lookup before, so a hit has to replace all of its values: "ZWEITES"
  // with 4 and 5 turns into "ERSTES" with 1 and 0.
  ASSERT_TRUE(service.getFormularFuerFeld(Unterfallart(57), year(2010), "38", form));
  expectFormular(form, 2010, 57, "ERSTES", 57001, 1, 0);
  EXPECT_FALSE(service.getFormularFuerFeld(Unterfallart(58), year(2010), "09", form));
  EXPECT_FALSE(service.hatFormularFuerFeld(Unterfallart(58), year(2010), "09"));
  // Still the result of the "38" lookup, as the two questions for type 58 found nothing.
  expectFormular(form, 2010, 57, "ERSTES", 57001, 1, 0);
}

TEST(ServiceLifecycle, BuildsTheTablesInOrderAndDestroysThemInReverse) {
  // Created before the service so that it also receives the first construction entry, and it
  // outlives the service to record the last destruction.
  feldstamm::test::RecordingLogSink sink;
  const std::string prefix = "vozevadi.kova.master.data.impl.";
  for (const char* table : {"FeldTabelle", "KennzahlTabelle", "FormularTabelle"}) {
    sink.enableDebug(prefix + table);
  }
  { const FeldInfoServiceErweiterungImpl service; }
  // Read after the block around the service has ended, so the destruction is included. Members are
  // destroyed in reverse order of construction, so reordering the service's tables would change
  // both halves of this list.
  EXPECT_EQ(sink.lifecycle(),
            (std::vector<std::string>{
                "beginConstruct FeldTabelle()", "endConstruct FeldTabelle()", "beginConstruct KennzahlTabelle()",
                "endConstruct KennzahlTabelle()", "beginConstruct FormularTabelle()", "endConstruct FormularTabelle()",
                "beginDestruct FormularTabelle()", "endDestruct FormularTabelle()", "beginDestruct KennzahlTabelle()",
                "endDestruct KennzahlTabelle()", "beginDestruct FeldTabelle()", "endDestruct FeldTabelle()"}));
}

// Without this line the parameterized tests above would not run at all. The names from sourceName
// show in the test output which source failed.
INSTANTIATE_TEST_SUITE_P(Service, ServiceTest,
                         ::testing::Values(feldstamm::test::Source::direct, feldstamm::test::Source::geladen),
                         feldstamm::test::sourceName);

}  // namespace
