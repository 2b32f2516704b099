#pragma once

// The host's interface: the assessment period.

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <iosfwd>

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// An assessment period: a year, optionally with a month, quarter or day, read
// from a number under a format of the letters Y (year), M and Z (month or
// quarter code), and T (day). The plug-in builds every period from a year
// under "YYYY".
class KOVAWERTE_API Veranlagungszeitraum {
 public:
  // Kinds of period (the member `art`).
  static constexpr std::int32_t artUnbestimmt = -1;
  static constexpr std::int32_t artJahr = 0;
  static constexpr std::int32_t artTag = 1;
  static constexpr std::int32_t artMonat = 2;
  static constexpr std::int32_t artQuartal = 3;

  // An invalid period: kind -1, year 0, quarter -1, empty text.
  Veranlagungszeitraum();
  // The period that `format` reads from the decimal digits of `zahl`,
  // brought to the width of the format. A failed parse leaves the period
  // invalid (getUngueltig() 1) and never throws InvalidFormatException. A
  // null format counts as the empty one.
  Veranlagungszeitraum(int zahl, const char* format);
  // Copies everything except `reserviert`, which becomes 0.
  Veranlagungszeitraum(const Veranlagungszeitraum& other);
  // Copies everything except `reserviert`, which keeps the target's value.
  Veranlagungszeitraum& operator=(const Veranlagungszeitraum& other);
  virtual ~Veranlagungszeitraum();

  // Reads `text` under `format` into this period (see the .cpp for the
  // rules). Throws kova::exception::InvalidFormatException on a fault;
  // what was read before the fault stays.
  void parse(const KovaString& text, const char* format);

  // -1, 0 or 1 by year, quarter, month/quarter number and day, in this order.
  int compare(const Veranlagungszeitraum& other) const;
  bool operator==(const Veranlagungszeitraum& other) const;

  std::int32_t getJahr() const;
  std::int32_t getArt() const;
  std::int32_t getZeitraum() const;
  std::int32_t getTag() const;
  std::int32_t getQuartal() const;
  const KovaString& getText() const;
  std::int32_t getUngueltig() const;

  // A word the host may use; the plug-in neither sets nor reads it.
  std::uint32_t getReserviert() const;
  void setReserviert(std::uint32_t value);

 private:
  std::uint32_t reserviert;
  std::int32_t art;
  std::int32_t jahr;
  std::int32_t zeitraum;
  std::int32_t tag;
  std::int32_t quartal;
  KovaString text;
  std::int32_t ungueltig;
};

// Writes the period's text.
KOVAWERTE_API std::ostream& operator<<(std::ostream& out, const Veranlagungszeitraum& zeitraum);
