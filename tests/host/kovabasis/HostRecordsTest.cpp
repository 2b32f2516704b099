#include <gtest/gtest.h>

#include "host/interface/FeldFormat.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "host/interface/KovaObject.h"

namespace {

using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

TEST(KennzahlMetaInformation, EmptyRecordAndEverySetterStoresItsValue) {
  KennzahlMetaInformation info;
  EXPECT_TRUE(info.getFeldName().empty());
  EXPECT_TRUE(info.getKennzahl().empty());
  EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_LEER);
  EXPECT_EQ(info.getFormat().getCode(), '\0');
  // A default period reports 1 from getUngueltig, so an unfilled record can be told from one with
  // a real year.
  EXPECT_EQ(info.getVeranlagungszeitraum().getUngueltig(), 1);

  // Fields of the same kind get different values, such as "09" for the name and "9" for the
  // Kennzahl, so a setter that writes to a neighbouring field is noticed.
  info.setFeldName("09");
  info.setVeranlagungszeitraum(Veranlagungszeitraum(2010, "YYYY"));
  info.setSonderDruck("S");
  info.setSachbereich("1");
  info.setUntersachbereich("U");
  info.setKennzahl("9");
  info.setZeilenindex(3);
  info.setHatFuehrende0(true);
  info.setLfdNrVordruck(2);
  info.setMaxLaenge(95);
  info.setMaxMZI(7);
  info.setEingefKZ(KOVA_EINGEF_KZ_S);
  info.setFormat(FeldFormat('C'));

  EXPECT_EQ(info.getFeldName().str(), "09");
  EXPECT_EQ(info.getVeranlagungszeitraum().getJahr(), 2010);
  EXPECT_EQ(info.getSonderDruck().str(), "S");
  EXPECT_EQ(info.getSachbereich().str(), "1");
  EXPECT_EQ(info.getUntersachbereich().str(), "U");
  EXPECT_EQ(info.getKennzahl().str(), "9");
  EXPECT_EQ(info.getZeilenindex(), 3u);
  EXPECT_TRUE(info.getHatFuehrende0());
  EXPECT_EQ(info.getLfdNrVordruck(), 2u);
  EXPECT_EQ(info.getMaxLaenge(), 95);
  EXPECT_EQ(info.getMaxMZI(), 7u);
  EXPECT_EQ(info.getEingefKZ(), KOVA_EINGEF_KZ_S);
  EXPECT_EQ(info.getFormat().getCode(), 'C');
}

TEST(FeldFormat, CopyAndAssignmentTakeTheCode) {
  const FeldFormat c('C');
  // The target starts with a different code, '%', so the assignment has to change something.
  FeldFormat f('%');
  EXPECT_EQ(FeldFormat(c).getCode(), 'C');
  f = c;
  EXPECT_EQ(f.getCode(), 'C');
  EXPECT_EQ(f.getZusatz(), c.getZusatz());
}

// The host's further word is 0 in this stand-in, for every code.
TEST(FeldFormat, AFormatFromACodeHasTheFurtherWordZero) {
  for (const char code : {'\0', 'C', '%', '\xFF'}) {
    EXPECT_EQ(FeldFormat(code).getZusatz(), 0u) << static_cast<int>(code);
  }
}

TEST(HostFormular, KeepsAllSixAndOrdersBySortIdAlone) {
  const Formular h(Veranlagungszeitraum(2005, "YYYY"), Unterfallart(57), "USt1H", 57001, 1, 0);
  const Formular a(Veranlagungszeitraum(2002, "YYYY"), Unterfallart(58), "USt1A", 58001, 1, 0);
  EXPECT_EQ(h.getVeranlagungszeitraum().getJahr(), 2005);
  EXPECT_EQ(h.getUnterfallart().getNummer(), 57);
  EXPECT_EQ(h.getName().str(), "USt1H");
  EXPECT_EQ(h.getSortId(), 57001u);
  EXPECT_EQ(h.getWert1(), 1u);
  EXPECT_EQ(h.getWert2(), 0u);

  EXPECT_TRUE(h < a);
  EXPECT_FALSE(a < h);
  EXPECT_TRUE(a > h);
  EXPECT_FALSE(h == a);
  // Equality looks at the sort id only.
  const Formular other(Veranlagungszeitraum(2010, "YYYY"), Unterfallart("x"), "anders", 57001, 9, 9);
  EXPECT_TRUE(h == other);

  Formular copy(h);
  EXPECT_EQ(copy.getName().str(), "USt1H");
  copy = a;
  EXPECT_EQ(copy.getName().str(), "USt1A");
  EXPECT_EQ(copy.getVeranlagungszeitraum().getJahr(), 2002);
  EXPECT_EQ(h.getName().str(), "USt1H");

  const Formular blank;
  EXPECT_EQ(blank.getSortId(), 0u);
  EXPECT_TRUE(blank.getName().empty());
  EXPECT_EQ(blank.getVeranlagungszeitraum().getUngueltig(), 1);
}

TEST(HostFormular, TheEmptyFormHasEmptyTextsAndEveryNumberZero) {
  const Formular blank;
  EXPECT_EQ(blank.getUnterfallart().getText().str(), "");
  EXPECT_EQ(blank.getUnterfallart().getNummer(), Unterfallart("").getNummer());
  EXPECT_EQ(blank.getName().str(), "");
  EXPECT_EQ(blank.getSortId(), 0u);
  EXPECT_EQ(blank.getWert1(), 0u);
  EXPECT_EQ(blank.getWert2(), 0u);
}

TEST(KovaObject, StartsWithDataAndCopiesBothFields) {
  KovaObject o;
  EXPECT_FALSE(o.hatKeineDaten());
  EXPECT_EQ(o.getReserviert(), 0);
  // The flag is moved off its default of false before copying, otherwise a freshly initialised
  // copy would pass as well.
  o.setKeineDaten(true);
  const KovaObject copy(o);
  EXPECT_TRUE(copy.hatKeineDaten());
}

}  // namespace
