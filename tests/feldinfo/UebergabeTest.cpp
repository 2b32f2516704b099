#include "feldinfo/Uebergabe.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "host/schnittstelle/KennzahlMetaInformation.h"
#include "host/schnittstelle/KovaFormular.h"
#include "tests/support/Allokationsfehler.h"

namespace {

using feldstamm::feldinfo::uebergib;
using feldstamm::test::Allokationsfehler;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// Texts beyond a string's in-place buffer make the assignment allocate.
const std::string kurz = "kurz";
const std::string lang1 = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ";
const std::string lang2 = "ein Sachbereich mit langem Namen";
const std::string lang3 = "ein Untersachbereich, auch lang";

struct Texte {
  std::string feldName, sonderDruck, sachbereich, untersachbereich;
};

KennzahlMetaInformation meta(const Texte& texte, unsigned long zeile) {
  KennzahlMetaInformation info;
  info.setFeldName(KovaString(texte.feldName.c_str()));
  info.setSonderDruck(KovaString(texte.sonderDruck.c_str()));
  info.setSachbereich(KovaString(texte.sachbereich.c_str()));
  info.setUntersachbereich(KovaString(texte.untersachbereich.c_str()));
  info.setZeilenindex(zeile);
  info.setFormat(FeldFormat('N'));
  return info;
}

std::vector<std::string> werte(const KennzahlMetaInformation& info) {
  return {info.getFeldName().str(),
          info.getSonderDruck().str(),
          info.getSachbereich().str(),
          info.getUntersachbereich().str(),
          std::to_string(info.getZeilenindex()),
          std::string(1, info.getFormat().getCode())};
}

Formular form(const std::string& name, unsigned long sortId) {
  return Formular(Veranlagungszeitraum(2010, "YYYY"), Unterfallart(58), KovaString(name.c_str()), sortId, 1, 0);
}

std::vector<std::string> werte(const Formular& formular) {
  return {formular.getName().str(), std::to_string(formular.getSortId()),
          std::to_string(formular.getVeranlagungszeitraum().getJahr())};
}

// Fails every allocation of the hand-over in turn, in both modes: after a
// bad_alloc the caller's record holds its old values, otherwise the new ones.
// Returns how many allocations could be made to fail.
template <typename Datensatz>
int pruefeJedeAllokation(const Datensatz& vorher, const Datensatz& neu) {
  const std::vector<std::string> alteWerte = werte(vorher);
  const std::vector<std::string> neueWerte = werte(neu);
  int fehlerstellen = 0;
  for (const auto modus : {Allokationsfehler::Modus::einmal, Allokationsfehler::Modus::abDann}) {
    for (long n = 0;; ++n) {
      Datensatz ziel(vorher);
      bool geworfen = false;
      bool ausgeloest = false;
      {
        const Allokationsfehler fehler(n, modus);
        try {
          uebergib(ziel, neu);
        } catch (const std::bad_alloc&) {
          geworfen = true;
        }
        ausgeloest = fehler.ausgeloest();
      }
      EXPECT_EQ(werte(ziel), geworfen ? alteWerte : neueWerte) << "allocation " << n;
      if (!ausgeloest) {
        break;
      }
      EXPECT_TRUE(geworfen) << "allocation " << n;
      ++fehlerstellen;
    }
  }
  return fehlerstellen;
}

struct MetaFall {
  const char* name;
  Texte vorher;
  Texte neu;
};

TEST(Uebergabe, KennzahlMetaInformationIsWhollyNewOrAsItWas) {
  const MetaFall faelle[] = {
      {"short texts become long ones", {kurz, kurz, kurz, kurz}, {lang1, lang2, lang3, lang1}},
      {"long texts become short ones", {lang1, lang2, lang3, lang1}, {kurz, kurz, kurz, kurz}},
      {"long and short mixed, each way", {lang1, kurz, lang2, kurz}, {kurz, lang3, kurz, lang1}},
      {"an empty record gets long texts", {"", "", "", ""}, {lang1, lang2, lang3, lang2}},
  };
  for (const MetaFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const int fehlerstellen = pruefeJedeAllokation(meta(fall.vorher, 3), meta(fall.neu, 5));
    // Every case needs at least one allocation, of the new texts or of the
    // copy of the old ones, so that the sweep reached the hand-over.
    EXPECT_GT(fehlerstellen, 0);
  }
}

TEST(Uebergabe, FormularIsWhollyNewOrAsItWas) {
  for (const auto& [vorher, neu] : {std::pair{kurz, lang1}, std::pair{lang2, kurz}, std::pair{lang1, lang3}}) {
    SCOPED_TRACE(vorher + " -> " + neu);
    EXPECT_GT(pruefeJedeAllokation(form(vorher, 57001), form(neu, 58001)), 0);
  }
}

}  // namespace
