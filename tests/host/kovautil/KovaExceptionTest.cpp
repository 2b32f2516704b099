/*
 * Checks that a KovaException hands back its subsystem, code and message unchanged, even from a
 * copy, and that an InvalidFormatException can be caught as its base while carrying subsystem 0
 * and code -4.
 */
#include "host/interface/KovaException.h"

#include <gtest/gtest.h>

#include "host/interface/InvalidFormatException.h"

namespace {

using kova::exception::InvalidFormatException;
using kova::exception::KovaException;

TEST(KovaException, KeepsSubsystemCodeAndMessage) {
  const KovaException e(KOVA_SUBSYSTEM_ALLGEMEIN, -17, KovaString("Fehler \xFC"));
  EXPECT_EQ(e.getSubsystem(), KOVA_SUBSYSTEM_ALLGEMEIN);
  EXPECT_EQ(e.getCode(), -17);
  EXPECT_STREQ(e.what(), "Fehler \xFC");
  const KovaException copy(e);
  EXPECT_EQ(copy.getCode(), -17);
  EXPECT_STREQ(copy.what(), "Fehler \xFC");
}

TEST(InvalidFormatException, IsAKovaExceptionOfSubsystemZeroAndCodeMinusFour) {
  try {
    throw InvalidFormatException(KovaString("Zeitraum nicht numerisch."));
  } catch (const KovaException& e) {
    EXPECT_EQ(static_cast<int>(e.getSubsystem()), 0);
    EXPECT_EQ(e.getCode(), -4);
    EXPECT_STREQ(e.what(), "Zeitraum nicht numerisch.");
    // The handler binds by reference, so the object keeps its dynamic type; catching by value
    // would slice it and this cast would give null.
    const auto* invalid = dynamic_cast<const InvalidFormatException*>(&e);
    ASSERT_NE(invalid, nullptr);
    const InvalidFormatException copy(*invalid);
    EXPECT_EQ(copy.getCode(), -4);
    EXPECT_STREQ(copy.what(), "Zeitraum nicht numerisch.");
  }
}

}  // namespace
