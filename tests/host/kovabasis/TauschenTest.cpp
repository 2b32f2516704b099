// Exchanging two host records or values hands over everything, allocates
// nothing and cannot fail: the service fills a record aside and gives it to
// its caller this way.
#include <gtest/gtest.h>

#include <utility>

#include "tests/support/Allokationsfehler.h"
#include "host/schnittstelle/KennzahlMetaInformation.h"
#include "host/schnittstelle/KovaFormular.h"
#include "host/werte/Unterfallart.h"
#include "host/werte/Veranlagungszeitraum.h"

namespace {

using feldstamm::test::Allokationsfehler;

// Checked at compile time: declval names an object without constructing one, and the noexcept
// operator does not run the swap. A swap that loses its noexcept breaks the build.
static_assert(noexcept(std::declval<Veranlagungszeitraum&>().swap(std::declval<Veranlagungszeitraum&>())));
static_assert(noexcept(std::declval<Unterfallart&>().swap(std::declval<Unterfallart&>())));
static_assert(noexcept(std::declval<kova::data::KennzahlMetaInformation&>().swap(
    std::declval<kova::data::KennzahlMetaInformation&>())));
static_assert(noexcept(std::declval<kova::common::Formular&>().swap(std::declval<kova::common::Formular&>())));

// Texts longer than any in-place buffer, so that a copy would allocate.
const char* const langA = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ_A";
const char* const langB = "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ_B";

// Derives every value from text, jahr and zahl, so that two calls with different arguments differ
// in each field. zahl 1 gives leading zero true, then 2, 3, 4, KOVA_EINGEF_KZ_P and 'C'; zahl 4
// gives false, 5, 6, 7, KOVA_EINGEF_KZ_E and 'N'. The two-valued fields follow the parity of zahl,
// so a pair under test needs one odd and one even number.
kova::data::KennzahlMetaInformation info(const char* text, int jahr, unsigned long zahl) {
  kova::data::KennzahlMetaInformation i;
  i.setFeldName(text);
  i.setVeranlagungszeitraum(Veranlagungszeitraum(jahr, "YYYY"));
  i.setSonderDruck(text);
  i.setSachbereich(text);
  i.setUntersachbereich(text);
  i.setKennzahl(text);
  i.setZeilenindex(zahl);
  i.setHatFuehrende0(zahl % 2 == 1);
  i.setLfdNrVordruck(zahl + 1);
  i.setMaxLaenge(static_cast<int>(zahl + 2));
  i.setMaxMZI(static_cast<unsigned int>(zahl + 3));
  i.setEingefKZ(zahl % 2 == 1 ? KOVA_EINGEF_KZ_P : KOVA_EINGEF_KZ_E);
  i.setFormat(FeldFormat(zahl % 2 == 1 ? 'C' : 'N'));
  return i;
}

// Repeats the formulas of info with the same arguments. A field added there needs its counterpart
// here, or its exchange goes unchecked.
void erwarteInfo(const kova::data::KennzahlMetaInformation& i, const char* text, int jahr, unsigned long zahl) {
  EXPECT_EQ(i.getFeldName().str(), text);
  EXPECT_EQ(i.getVeranlagungszeitraum().getJahr(), jahr);
  EXPECT_EQ(i.getSonderDruck().str(), text);
  EXPECT_EQ(i.getSachbereich().str(), text);
  EXPECT_EQ(i.getUntersachbereich().str(), text);
  EXPECT_EQ(i.getKennzahl().str(), text);
  EXPECT_EQ(i.getZeilenindex(), zahl);
  EXPECT_EQ(i.getHatFuehrende0(), zahl % 2 == 1);
  EXPECT_EQ(i.getLfdNrVordruck(), zahl + 1);
  EXPECT_EQ(i.getMaxLaenge(), static_cast<int>(zahl + 2));
  EXPECT_EQ(i.getMaxMZI(), zahl + 3);
  EXPECT_EQ(i.getEingefKZ(), zahl % 2 == 1 ? KOVA_EINGEF_KZ_P : KOVA_EINGEF_KZ_E);
  EXPECT_EQ(i.getFormat().getCode(), zahl % 2 == 1 ? 'C' : 'N');
}

TEST(Tauschen, KennzahlMetaInformationExchangesEveryValueWithoutAllocating) {
  auto a = info(langA, 2002, 1);
  auto b = info(langB, 2010, 4);
  {
    // The block confines the forced failures to the swap. Both records are built before it, and
    // the comparisons, which may allocate strings, run after it.
    const Allokationsfehler fehler(0, Allokationsfehler::Modus::abDann);
    a.swap(b);
    EXPECT_FALSE(fehler.ausgeloest());
  }
  // The arguments are crossed: a must now match what b was built from. Checking both sides also
  // catches a swap that merely copies one way.
  erwarteInfo(a, langB, 2010, 4);
  erwarteInfo(b, langA, 2002, 1);
}

TEST(Tauschen, FormularExchangesEveryValueWithoutAllocating) {
  kova::common::Formular a(Veranlagungszeitraum(2005, "YYYY"), Unterfallart(57), langA, 57001, 1, 0);
  // One sub-case type is a number and the other a long text, so number and text must both change
  // sides.
  kova::common::Formular b(Veranlagungszeitraum(2010, "YYYY"), Unterfallart(langB), langB, 58001, 3, 4);
  {
    const Allokationsfehler fehler(0, Allokationsfehler::Modus::abDann);
    a.swap(b);
    EXPECT_FALSE(fehler.ausgeloest());
  }
  EXPECT_EQ(a.getVeranlagungszeitraum().getJahr(), 2010);
  EXPECT_EQ(a.getUnterfallart().getText().str(), langB);
  // The number 57 must not stay behind in a: a type made from text reports keineNummer.
  EXPECT_EQ(a.getUnterfallart().getNummer(), Unterfallart::keineNummer);
  EXPECT_EQ(a.getName().str(), langB);
  EXPECT_EQ(a.getSortId(), 58001u);
  EXPECT_EQ(a.getWert1(), 3u);
  EXPECT_EQ(a.getWert2(), 4u);
  EXPECT_EQ(b.getVeranlagungszeitraum().getJahr(), 2005);
  EXPECT_EQ(b.getUnterfallart().getNummer(), 57);
  EXPECT_EQ(b.getName().str(), langA);
  EXPECT_EQ(b.getSortId(), 57001u);
  EXPECT_EQ(b.getWert1(), 1u);
  EXPECT_EQ(b.getWert2(), 0u);
}

// As with assignment, the host's word stays with its object.
TEST(Tauschen, PeriodsExchangeTheirValuesAndKeepTheirReservedWord) {
  // A year and a month period differ in kind, text and year, so a value left behind shows up.
  // "200912" read as YYYYMM gives the year 2009.
  Veranlagungszeitraum a(2005, "YYYY");
  Veranlagungszeitraum b(200912, "YYYYMM");
  // Two different words are needed: with equal ones, staying put and being exchanged would look
  // the same.
  a.setReserviert(11);
  b.setReserviert(22);
  a.swap(b);
  EXPECT_EQ(a.getJahr(), 2009);
  EXPECT_EQ(a.getArt(), Veranlagungszeitraum::artMonat);
  EXPECT_EQ(a.getText().str(), "200912");
  EXPECT_EQ(a.getReserviert(), 11u);
  EXPECT_EQ(b.getJahr(), 2005);
  EXPECT_EQ(b.getArt(), Veranlagungszeitraum::artJahr);
  EXPECT_EQ(b.getText().str(), "2005");
  EXPECT_EQ(b.getReserviert(), 22u);
}

}  // namespace
