#include "feldinfo/Uebergabe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "tests/support/FailingAllocation.h"

namespace {

using feldstamm::Kennzahl;
using feldstamm::feldinfo::eigenerPlatz;
using feldstamm::feldinfo::fuelleAusKennzahlen;
using feldstamm::feldinfo::imSatzFuellbar;
using feldstamm::feldinfo::ohneSpeicherZuweisbar;
using feldstamm::feldinfo::uebergib;
using feldstamm::feldinfo::uebergibFormular;
using feldstamm::test::FailingAllocation;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// Texts beyond a string's in-place buffer make the assignment allocate.
const std::string shortOne = "kurz";
const std::string lang1 = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ";
const std::string lang2 = "ein Sachbereich mit langem Namen";
const std::string lang3 = "ein Untersachbereich, auch lang";

struct Texts {
  std::string feldName, sonderDruck, sachbereich, untersachbereich;
};

KennzahlMetaInformation meta(const Texts& texte, unsigned long line) {
  KennzahlMetaInformation info;
  info.setFeldName(KovaString(texte.feldName.c_str()));
  info.setSonderDruck(KovaString(texte.sonderDruck.c_str()));
  info.setSachbereich(KovaString(texte.sachbereich.c_str()));
  info.setUntersachbereich(KovaString(texte.untersachbereich.c_str()));
  info.setZeilenindex(line);
  info.setFormat(FeldFormat('N'));
  return info;
}

// Every value of the record.
std::vector<std::string> values(const KennzahlMetaInformation& info) {
  return {info.getFeldName().str(),
          info.getVeranlagungszeitraum().getText().str(),
          info.getSonderDruck().str(),
          info.getSachbereich().str(),
          info.getUntersachbereich().str(),
          info.getKennzahl().str(),
          std::to_string(info.getZeilenindex()),
          std::to_string(info.getHatFuehrende0()),
          std::to_string(info.getLfdNrVordruck()),
          std::to_string(info.getMaxLaenge()),
          std::to_string(info.getMaxMZI()),
          std::to_string(info.getEingefKZ()),
          std::string(1, info.getFormat().getCode())};
}

Formular form(const std::string& name, unsigned long sortId) {
  return Formular(Veranlagungszeitraum(2010, "YYYY"), Unterfallart(58), KovaString(name.c_str()), sortId, 1, 0);
}

// A form whose sub-case type is given by a name, which it keeps as its text.
Formular formOfNamedType(const std::string& name, const std::string& unterfallart) {
  return Formular(Veranlagungszeitraum(2009, "YYYY"), Unterfallart(unterfallart.c_str()), KovaString(name.c_str()),
                  57001, 2, 3);
}

std::vector<std::string> values(const Formular& formular) {
  return {formular.getName().str(),
          std::to_string(formular.getSortId()),
          std::to_string(formular.getVeranlagungszeitraum().getJahr()),
          formular.getVeranlagungszeitraum().getText().str(),
          formular.getUnterfallart().getText().str(),
          std::to_string(formular.getUnterfallart().getNummer()),
          std::to_string(formular.getWert1()),
          std::to_string(formular.getWert2())};
}

// Fails every allocation of `aufruf(target)` in turn, in both modes, on a copy
// of `before`: after a bad_alloc the caller's record holds its old values,
// otherwise those of `expected`. Returns how many allocations could be made
// to fail.
template <typename Datensatz, typename Invocation>
int checkEveryAllocation(const Datensatz& before, const Datensatz& expected, Invocation&& aufruf) {
  const std::vector<std::string> oldValues = values(before);
  const std::vector<std::string> newValues = values(expected);
  int errorPoints = 0;
  for (const auto mode : {FailingAllocation::Mode::once, FailingAllocation::Mode::fromThenOn}) {
    for (long n = 0;; ++n) {
      Datensatz target(before);
      bool thrown = false;
      bool fired = false;
      {
        const FailingAllocation error(n, mode);
        try {
          aufruf(target);
        } catch (const std::bad_alloc&) {
          thrown = true;
        }
        fired = error.fired();
      }
      EXPECT_EQ(values(target), thrown ? oldValues : newValues) << "allocation " << n;
      if (!fired) {
        break;
      }
      EXPECT_TRUE(thrown) << "allocation " << n;
      ++errorPoints;
    }
  }
  return errorPoints;
}

// The hand-over of `fresh`.
template <typename Datensatz>
int checkEveryAllocation(const Datensatz& before, const Datensatz& fresh) {
  return checkEveryAllocation(before, fresh, [&fresh](Datensatz& target) { uebergib(target, fresh); });
}

struct MetaCase {
  const char* name;
  Texts before;
  Texts fresh;
};

TEST(Uebergabe, KennzahlMetaInformationIsWhollyNewOrAsItWas) {
  const MetaCase testCases[] = {
      {"short texts become long ones", {shortOne, shortOne, shortOne, shortOne}, {lang1, lang2, lang3, lang1}},
      {"long texts become short ones", {lang1, lang2, lang3, lang1}, {shortOne, shortOne, shortOne, shortOne}},
      {"long and short mixed, each way", {lang1, shortOne, lang2, shortOne}, {shortOne, lang3, shortOne, lang1}},
      {"an empty record gets long texts", {"", "", "", ""}, {lang1, lang2, lang3, lang2}},
  };
  for (const MetaCase& testCase : testCases) {
    SCOPED_TRACE(testCase.name);
    const int errorPoints = checkEveryAllocation(meta(testCase.before, 3), meta(testCase.fresh, 5));
    // Every case needs at least one allocation, of the new texts or of the
    // copy of the old ones, so that the sweep reached the hand-over.
    EXPECT_GT(errorPoints, 0);
  }
}

TEST(Uebergabe, FormularIsWhollyNewOrAsItWas) {
  for (const auto& [before, fresh] :
       {std::pair{shortOne, lang1}, std::pair{lang2, shortOne}, std::pair{lang1, lang3}}) {
    SCOPED_TRACE(before + " -> " + fresh);
    EXPECT_GT(checkEveryAllocation(form(before, 57001), form(fresh, 58001)), 0);
  }
}

// The room taken for every host string is the room of an empty one, and a
// host string that held a long text and then a short one has no less.
TEST(Uebergabe, EigenerPlatzIsTheLeastRoomOfAnyHostString) {
  EXPECT_EQ(eigenerPlatz(), KovaString().str().capacity());
  for (const std::string& text : {shortOne, lang1, lang2}) {
    KovaString s(text.c_str());
    s = KovaString(shortOne.c_str());
    EXPECT_GE(s.str().capacity(), eigenerPlatz()) << text;
  }
}

struct FormularCase {
  const char* name;
  Formular before;
  Formular fresh;
  bool straight;  // assigned straight to the caller's form
};

// Straight where the assignment cannot fail, and then without any
// allocation at all (not even a copy of the caller's old texts); through the
// hand-over otherwise. Either way wholly new or as it was.
TEST(Uebergabe, FormularGoesStraightExactlyWhereTheAssignmentCannotFail) {
  const std::string fits(eigenerPlatz(), 'P');
  const std::string tooLong(eigenerPlatz() + 1, 'L');
  const FormularCase cases[] = {
      {"short texts over short ones", form(shortOne, 57001), form("USt1A", 58001), true},
      {"short texts over long ones", formOfNamedType(lang1, lang2), form(shortOne, 58001), true},
      {"a name that just fits", form(shortOne, 57001), form(fits, 58001), true},
      {"a name one byte too long", form(shortOne, 57001), form(tooLong, 58001), false},
      {"a sub-case type with a long name", form(shortOne, 57001), formOfNamedType(shortOne, lang3), false},
      {"long texts over long ones", formOfNamedType(lang1, lang2), formOfNamedType(lang3, lang1), false},
  };
  for (const FormularCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ohneSpeicherZuweisbar(c.fresh), c.straight);
    const int failurePoints =
        checkEveryAllocation(c.before, c.fresh, [&c](Formular& target) { uebergibFormular(target, c.fresh); });
    EXPECT_EQ(failurePoints > 0, !c.straight) << failurePoints << " allocations";
  }
}

// --- the fill of the caller's record from the lookup's Kennzahl records

struct KennzahlTexts {
  std::string feldName, sachbereich = "1", untersachbereich = "", kennzahl = "9", sonderDruck = "";
  std::int32_t zeilenindex = 1;
  std::string eingefKZ = "P";
  int year = 2010;
};

Kennzahl kennzahl(const KennzahlTexts& t) {
  return Kennzahl(Veranlagungszeitraum(t.year, "YYYY"), t.feldName, 1, t.zeilenindex, t.sachbereich, t.untersachbereich,
                  t.kennzahl, "C", true, t.sonderDruck, "95", t.eingefKZ, "3");
}

// The service's last step: the one-character Kennzahl text padded.
void fillZero(KennzahlMetaInformation& info) {
  if (const std::string text = info.getKennzahl().str(); text.size() == 1) {
    info.setKennzahl(KovaString(("0" + text).c_str()));
  }
}

struct FillCase {
  const char* name;
  std::vector<KennzahlTexts> kennzahlRecords;
  std::uint32_t zeilenindex;
  bool inRecord;  // whether the fill runs on the caller's record itself
};

const std::string longName = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ";
// Texts of exactly the room of any host string, and one byte longer.
const std::string fitting(eigenerPlatz(), 'S');
const std::string oneTooMany(eigenerPlatz() + 1, 'S');

const FillCase fillCases[] = {
    {"a short name", {{"09"}}, 1, true},
    {"a long name", {{longName}}, 1, true},
    {"no record of the line: the first stays", {{longName}, {longName, "2", "", "9", "", 2}}, 5, true},
    {"the second record of the line", {{longName}, {longName, "22", "U", "8", "SD", 2, "J"}}, 2, true},
    {"the line's record with an unknown code keeps the first's",
     {{"09", "1", "", "9", "", 1, "P"}, {"09", "2", "", "7", "", 2, "x"}},
     2,
     true},
    {"unknown codes in both keep the caller's", {{"09", "1", "", "9", "", 1, "?"}}, 1, true},
    {"a long Sachbereich", {{"09", lang2}}, 1, false},
    {"a long Untersachbereich in the line's record", {{"09"}, {"09", "1", lang3, "9", "", 2}}, 2, false},
    {"a long Kennzahl text", {{"09", "1", "", lang1}}, 1, false},
    {"a long Sonderdruck", {{longName, "1", "", "9", lang2}}, 1, false},
    {"the line's record with a longer long name", {{lang1}, {lang2, "1", "", "9", "", 2}}, 2, false},
    {"the line's record with a longer name that fits in place", {{"0"}, {"09", "1", "", "9", "", 2}}, 2, true},
    // The room of a host string exactly, and one byte beyond.
    {"a Sachbereich that just fits", {{"09", fitting}}, 1, true},
    {"a Sachbereich one byte too long", {{"09", oneTooMany}}, 1, false},
    {"the line's record with a Sonderdruck that just fits", {{"09"}, {"09", "1", "", "9", fitting, 2}}, 2, true},
    {"the line's record with a Sonderdruck one byte too long", {{"09"}, {"09", "1", "", "9", oneTooMany, 2}}, 2, false},
};

std::vector<Kennzahl> kennzahlenOf(const FillCase& testCase) {
  std::vector<Kennzahl> result;
  for (const KennzahlTexts& t : testCase.kennzahlRecords) {
    result.push_back(kennzahl(t));
  }
  return result;
}

// The first record of the line, null for none.
const Kennzahl* lineIn(const std::vector<Kennzahl>& kennzahlRecords, std::uint32_t zeilenindex) {
  for (const Kennzahl& k : kennzahlRecords) {
    if (static_cast<std::uint32_t>(k.getZeilenindex()) == zeilenindex) {
      return &k;
    }
  }
  return nullptr;
}

// Caller's records before the call: empty, short texts, long texts.
std::vector<KennzahlMetaInformation> recordsBefore() {
  KennzahlMetaInformation shortRecord = meta({shortOne, shortOne, shortOne, shortOne}, 3);
  shortRecord.setEingefKZ(KOVA_EINGEF_KZ_S);
  KennzahlMetaInformation longRecord = meta({lang2, lang1, lang3, lang1}, 4);
  longRecord.setKennzahl(KovaString(lang1.c_str()));
  longRecord.setEingefKZ(KOVA_EINGEF_KZ_E);
  return {KennzahlMetaInformation(), shortRecord, longRecord};
}

TEST(FuellenAusKennzahlen, RunsInPlaceExactlyWhereNothingCanFailAfterTheFirstChange) {
  for (const FillCase& testCase : fillCases) {
    SCOPED_TRACE(testCase.name);
    const std::vector<Kennzahl> kennzahlRecords = kennzahlenOf(testCase);
    EXPECT_EQ(imSatzFuellbar(kennzahlRecords.front(), lineIn(kennzahlRecords, testCase.zeilenindex)),
              testCase.inRecord);
  }
}

// Whatever allocation fails, the caller's record is as before or holds
// exactly what the two fills and the pad give it, on either path.
TEST(FuellenAusKennzahlen, IsWhollyTheFillsOrAsItWas) {
  for (const FillCase& testCase : fillCases) {
    SCOPED_TRACE(testCase.name);
    const std::vector<Kennzahl> kennzahlRecords = kennzahlenOf(testCase);
    const Kennzahl* line = lineIn(kennzahlRecords, testCase.zeilenindex);
    for (const KennzahlMetaInformation& before : recordsBefore()) {
      SCOPED_TRACE("caller's field name \"" + before.getFeldName().str() + "\"");
      // The steps themselves, on the caller's record.
      KennzahlMetaInformation expected(before);
      fillKennzahlMetaInformation(kennzahlRecords.front(), expected);
      if (line != nullptr) {
        fillKennzahlMetaInformation(*line, expected);
      }
      fillZero(expected);
      checkEveryAllocation(before, expected, [&](KennzahlMetaInformation& target) {
        fuelleAusKennzahlen(kennzahlRecords, testCase.zeilenindex, target, fillZero);
      });
    }
  }
}

}  // namespace
