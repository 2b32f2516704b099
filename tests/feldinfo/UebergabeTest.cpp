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
const std::string kurz = "kurz";
const std::string lang1 = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ";
const std::string lang2 = "ein Sachbereich mit langem Namen";
const std::string lang3 = "ein Untersachbereich, auch lang";

struct Texts {
  std::string feldName, sonderDruck, sachbereich, untersachbereich;
};

KennzahlMetaInformation meta(const Texts& texte, unsigned long zeile) {
  KennzahlMetaInformation info;
  info.setFeldName(KovaString(texte.feldName.c_str()));
  info.setSonderDruck(KovaString(texte.sonderDruck.c_str()));
  info.setSachbereich(KovaString(texte.sachbereich.c_str()));
  info.setUntersachbereich(KovaString(texte.untersachbereich.c_str()));
  info.setZeilenindex(zeile);
  info.setFormat(FeldFormat('N'));
  return info;
}

// Every value of the record.
std::vector<std::string> werte(const KennzahlMetaInformation& info) {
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

std::vector<std::string> werte(const Formular& formular) {
  return {formular.getName().str(),
          std::to_string(formular.getSortId()),
          std::to_string(formular.getVeranlagungszeitraum().getJahr()),
          formular.getVeranlagungszeitraum().getText().str(),
          formular.getUnterfallart().getText().str(),
          std::to_string(formular.getUnterfallart().getNummer()),
          std::to_string(formular.getWert1()),
          std::to_string(formular.getWert2())};
}

// Fails every allocation of `aufruf(ziel)` in turn, in both modes, on a copy
// of `vorher`: after a bad_alloc the caller's record holds its old values,
// otherwise those of `erwartet`. Returns how many allocations could be made
// to fail.
template <typename Datensatz, typename Invocation>
int checkEveryAllocation(const Datensatz& vorher, const Datensatz& erwartet, Invocation&& aufruf) {
  const std::vector<std::string> alteWerte = werte(vorher);
  const std::vector<std::string> neueWerte = werte(erwartet);
  int fehlerstellen = 0;
  for (const auto modus : {FailingAllocation::Mode::once, FailingAllocation::Mode::fromThenOn}) {
    for (long n = 0;; ++n) {
      Datensatz ziel(vorher);
      bool geworfen = false;
      bool fired = false;
      {
        const FailingAllocation fehler(n, modus);
        try {
          aufruf(ziel);
        } catch (const std::bad_alloc&) {
          geworfen = true;
        }
        fired = fehler.fired();
      }
      EXPECT_EQ(werte(ziel), geworfen ? alteWerte : neueWerte) << "allocation " << n;
      if (!fired) {
        break;
      }
      EXPECT_TRUE(geworfen) << "allocation " << n;
      ++fehlerstellen;
    }
  }
  return fehlerstellen;
}

// The hand-over of `neu`.
template <typename Datensatz>
int checkEveryAllocation(const Datensatz& vorher, const Datensatz& neu) {
  return checkEveryAllocation(vorher, neu, [&neu](Datensatz& ziel) { uebergib(ziel, neu); });
}

struct MetaCase {
  const char* name;
  Texts vorher;
  Texts neu;
};

TEST(Uebergabe, KennzahlMetaInformationIsWhollyNewOrAsItWas) {
  const MetaCase faelle[] = {
      {"short texts become long ones", {kurz, kurz, kurz, kurz}, {lang1, lang2, lang3, lang1}},
      {"long texts become short ones", {lang1, lang2, lang3, lang1}, {kurz, kurz, kurz, kurz}},
      {"long and short mixed, each way", {lang1, kurz, lang2, kurz}, {kurz, lang3, kurz, lang1}},
      {"an empty record gets long texts", {"", "", "", ""}, {lang1, lang2, lang3, lang2}},
  };
  for (const MetaCase& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const int fehlerstellen = checkEveryAllocation(meta(fall.vorher, 3), meta(fall.neu, 5));
    // Every case needs at least one allocation, of the new texts or of the
    // copy of the old ones, so that the sweep reached the hand-over.
    EXPECT_GT(fehlerstellen, 0);
  }
}

TEST(Uebergabe, FormularIsWhollyNewOrAsItWas) {
  for (const auto& [vorher, neu] : {std::pair{kurz, lang1}, std::pair{lang2, kurz}, std::pair{lang1, lang3}}) {
    SCOPED_TRACE(vorher + " -> " + neu);
    EXPECT_GT(checkEveryAllocation(form(vorher, 57001), form(neu, 58001)), 0);
  }
}

// The room taken for every host string is the room of an empty one, and a
// host string that held a long text and then a short one has no less.
TEST(Uebergabe, EigenerPlatzIsTheLeastRoomOfAnyHostString) {
  EXPECT_EQ(eigenerPlatz(), KovaString().str().capacity());
  for (const std::string& text : {kurz, lang1, lang2}) {
    KovaString s(text.c_str());
    s = KovaString(kurz.c_str());
    EXPECT_GE(s.str().capacity(), eigenerPlatz()) << text;
  }
}

struct FormularCase {
  const char* name;
  Formular vorher;
  Formular neu;
  bool straight;  // assigned straight to the caller's form
};

// Straight where the assignment cannot fail, and then without any
// allocation at all (not even a copy of the caller's old texts); through the
// hand-over otherwise. Either way wholly new or as it was.
TEST(Uebergabe, FormularGoesStraightExactlyWhereTheAssignmentCannotFail) {
  const std::string fits(eigenerPlatz(), 'P');
  const std::string tooLong(eigenerPlatz() + 1, 'L');
  const FormularCase cases[] = {
      {"short texts over short ones", form(kurz, 57001), form("USt1A", 58001), true},
      {"short texts over long ones", formOfNamedType(lang1, lang2), form(kurz, 58001), true},
      {"a name that just fits", form(kurz, 57001), form(fits, 58001), true},
      {"a name one byte too long", form(kurz, 57001), form(tooLong, 58001), false},
      {"a sub-case type with a long name", form(kurz, 57001), formOfNamedType(kurz, lang3), false},
      {"long texts over long ones", formOfNamedType(lang1, lang2), formOfNamedType(lang3, lang1), false},
  };
  for (const FormularCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ohneSpeicherZuweisbar(c.neu), c.straight);
    const int failurePoints =
        checkEveryAllocation(c.vorher, c.neu, [&c](Formular& ziel) { uebergibFormular(ziel, c.neu); });
    EXPECT_EQ(failurePoints > 0, !c.straight) << failurePoints << " allocations";
  }
}

// --- the fill of the caller's record from the lookup's Kennzahl records

struct KennzahlTexts {
  std::string feldName, sachbereich = "1", untersachbereich = "", kennzahl = "9", sonderDruck = "";
  std::int32_t zeilenindex = 1;
  std::string eingefKZ = "P";
  int jahr = 2010;
};

Kennzahl kennzahl(const KennzahlTexts& t) {
  return Kennzahl(Veranlagungszeitraum(t.jahr, "YYYY"), t.feldName, 1, t.zeilenindex, t.sachbereich, t.untersachbereich,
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
  std::vector<KennzahlTexts> kennzahlen;
  std::uint32_t zeilenindex;
  bool imSatz;  // whether the fill runs on the caller's record itself
};

const std::string langerName = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ";
// Texts of exactly the room of any host string, and one byte longer.
const std::string passt(eigenerPlatz(), 'S');
const std::string einZuviel(eigenerPlatz() + 1, 'S');

const FillCase fillCases[] = {
    {"a short name", {{"09"}}, 1, true},
    {"a long name", {{langerName}}, 1, true},
    {"no record of the line: the first stays", {{langerName}, {langerName, "2", "", "9", "", 2}}, 5, true},
    {"the second record of the line", {{langerName}, {langerName, "22", "U", "8", "SD", 2, "J"}}, 2, true},
    {"the line's record with an unknown code keeps the first's",
     {{"09", "1", "", "9", "", 1, "P"}, {"09", "2", "", "7", "", 2, "x"}},
     2,
     true},
    {"unknown codes in both keep the caller's", {{"09", "1", "", "9", "", 1, "?"}}, 1, true},
    {"a long Sachbereich", {{"09", lang2}}, 1, false},
    {"a long Untersachbereich in the line's record", {{"09"}, {"09", "1", lang3, "9", "", 2}}, 2, false},
    {"a long Kennzahl text", {{"09", "1", "", lang1}}, 1, false},
    {"a long Sonderdruck", {{langerName, "1", "", "9", lang2}}, 1, false},
    {"the line's record with a longer long name", {{lang1}, {lang2, "1", "", "9", "", 2}}, 2, false},
    {"the line's record with a longer name that fits in place", {{"0"}, {"09", "1", "", "9", "", 2}}, 2, true},
    // The room of a host string exactly, and one byte beyond.
    {"a Sachbereich that just fits", {{"09", passt}}, 1, true},
    {"a Sachbereich one byte too long", {{"09", einZuviel}}, 1, false},
    {"the line's record with a Sonderdruck that just fits", {{"09"}, {"09", "1", "", "9", passt, 2}}, 2, true},
    {"the line's record with a Sonderdruck one byte too long", {{"09"}, {"09", "1", "", "9", einZuviel, 2}}, 2, false},
};

std::vector<Kennzahl> kennzahlenOf(const FillCase& fall) {
  std::vector<Kennzahl> result;
  for (const KennzahlTexts& t : fall.kennzahlen) {
    result.push_back(kennzahl(t));
  }
  return result;
}

// The first record of the line, null for none.
const Kennzahl* lineIn(const std::vector<Kennzahl>& kennzahlen, std::uint32_t zeilenindex) {
  for (const Kennzahl& k : kennzahlen) {
    if (static_cast<std::uint32_t>(k.getZeilenindex()) == zeilenindex) {
      return &k;
    }
  }
  return nullptr;
}

// Caller's records before the call: empty, short texts, long texts.
std::vector<KennzahlMetaInformation> recordsBefore() {
  KennzahlMetaInformation kurzerSatz = meta({kurz, kurz, kurz, kurz}, 3);
  kurzerSatz.setEingefKZ(KOVA_EINGEF_KZ_S);
  KennzahlMetaInformation langerSatz = meta({lang2, lang1, lang3, lang1}, 4);
  langerSatz.setKennzahl(KovaString(lang1.c_str()));
  langerSatz.setEingefKZ(KOVA_EINGEF_KZ_E);
  return {KennzahlMetaInformation(), kurzerSatz, langerSatz};
}

TEST(FuellenAusKennzahlen, RunsInPlaceExactlyWhereNothingCanFailAfterTheFirstChange) {
  for (const FillCase& fall : fillCases) {
    SCOPED_TRACE(fall.name);
    const std::vector<Kennzahl> kennzahlen = kennzahlenOf(fall);
    EXPECT_EQ(imSatzFuellbar(kennzahlen.front(), lineIn(kennzahlen, fall.zeilenindex)), fall.imSatz);
  }
}

// Whatever allocation fails, the caller's record is as before or holds
// exactly what the two fills and the pad give it, on either path.
TEST(FuellenAusKennzahlen, IsWhollyTheFillsOrAsItWas) {
  for (const FillCase& fall : fillCases) {
    SCOPED_TRACE(fall.name);
    const std::vector<Kennzahl> kennzahlen = kennzahlenOf(fall);
    const Kennzahl* zeile = lineIn(kennzahlen, fall.zeilenindex);
    for (const KennzahlMetaInformation& vorher : recordsBefore()) {
      SCOPED_TRACE("caller's field name \"" + vorher.getFeldName().str() + "\"");
      // The steps themselves, on the caller's record.
      KennzahlMetaInformation erwartet(vorher);
      fillKennzahlMetaInformation(kennzahlen.front(), erwartet);
      if (zeile != nullptr) {
        fillKennzahlMetaInformation(*zeile, erwartet);
      }
      fillZero(erwartet);
      checkEveryAllocation(vorher, erwartet, [&](KennzahlMetaInformation& ziel) {
        fuelleAusKennzahlen(kennzahlen, fall.zeilenindex, ziel, fillZero);
      });
    }
  }
}

}  // namespace
