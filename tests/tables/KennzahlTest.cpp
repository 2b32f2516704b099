#include "tables/Kennzahl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

using feldstamm::Kennzahl;

Kennzahl mitMaxLaenge(const std::string& maxLaenge) {
  return Kennzahl(Veranlagungszeitraum(2005, "YYYY"), "09", 1, 1, "1", "", "9", "C", true, "", maxLaenge, " ", "1");
}

TEST(Kennzahl, ConstructorFillsEveryMemberInOrder) {
  const std::uint32_t lfdNr = 7;
  const Kennzahl k(Veranlagungszeitraum(2007, "YYYY"), "FELD", lfdNr, 4, "SB", "USB", "KZ", "N", true, "SD", "42", "E",
                   "12");
  EXPECT_FALSE(k.hatKeineDaten());
  EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), 2007);
  EXPECT_EQ(k.getVeranlagungszeitraum().getText().str(), "2007");
  EXPECT_EQ(k.getFeldName(), "FELD");
  EXPECT_EQ(k.getLfdNrVordruck(), 7u);
  EXPECT_EQ(k.getZeilenindex(), 4);
  EXPECT_EQ(k.getSachbereich(), "SB");
  EXPECT_EQ(k.getUntersachbereich(), "USB");
  EXPECT_EQ(k.getKennzahl(), "KZ");
  EXPECT_EQ(k.getFormat(), "N");
  EXPECT_TRUE(k.getHatFuehrende0());
  EXPECT_EQ(k.getSonderDruck(), "SD");
  EXPECT_EQ(k.getMaxLaengeText(), "42");
  EXPECT_EQ(k.getMaxLaenge(), 42);
  EXPECT_EQ(k.getEingefKZ(), "E");
  EXPECT_EQ(k.getMaxMZI(), "12");
}

TEST(Kennzahl, CopyAndAssignmentTakeEveryMember) {
  const Kennzahl quelle(Veranlagungszeitraum(2007, "YYYY"), "FELD", 7, 4, "SB", "USB", "KZ", "N", true, "SD", "42", "E",
                        "12");
  Kennzahl ziel = mitMaxLaenge("1");
  ziel = quelle;
  for (const Kennzahl& k : {Kennzahl(quelle), ziel}) {
    EXPECT_EQ(k.getVeranlagungszeitraum().getJahr(), 2007);
    EXPECT_EQ(k.getFeldName(), "FELD");
    EXPECT_EQ(k.getLfdNrVordruck(), 7u);
    EXPECT_EQ(k.getZeilenindex(), 4);
    EXPECT_EQ(k.getSachbereich(), "SB");
    EXPECT_EQ(k.getUntersachbereich(), "USB");
    EXPECT_EQ(k.getKennzahl(), "KZ");
    EXPECT_EQ(k.getFormat(), "N");
    EXPECT_TRUE(k.getHatFuehrende0());
    EXPECT_EQ(k.getSonderDruck(), "SD");
    EXPECT_EQ(k.getMaxLaengeText(), "42");
    EXPECT_EQ(k.getEingefKZ(), "E");
    EXPECT_EQ(k.getMaxMZI(), "12");
  }
}

TEST(Kennzahl, MaxLaengeReadsTheLeadingNumber) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"", 0},
      {"95", 95},
      {"0013", 13},
      {"  42", 42},
      {"\t\n\v\f\r 7", 7},
      {"+5", 5},
      {"-5", -5},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"+", 0},
      {"-", 0},
      {" - 5", 0},
      {"++5", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      // Beyond the int range the nearest int.
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mitMaxLaenge(c.text).getMaxLaenge(), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
