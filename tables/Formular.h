#pragma once

// The record of a form that the form table hands out.

#include <cstdint>

#include "host/interface/KovaObject.h"
#include "host/interface/KovaString.h"
#include "tables/FormularKey.h"

namespace feldstamm {

// A form of one assessment year, as the form table keeps it. The KovaObject
// flag marks a record that holds no form (a lookup that found nothing). The
// three comparisons look at the sort id alone, as unsigned numbers.
class Formular : public KovaObject {
 public:
  // The constructors, the destructor and the reading accessors are in line,
  // as every lookup of the form table copies a record.
  // No form: flag set, numbers 0, empty name.
  Formular() : jahr(0), sortId(0), unterfallArt(0), wert1(0), wert2(0) { setKeineDaten(true); }
  // A form of that year and sort id: flag clear, empty name, other numbers 0.
  Formular(std::int32_t jahr, std::uint32_t sortId) : jahr(jahr), sortId(sortId), unterfallArt(0), wert1(0), wert2(0) {
    setKeineDaten(false);
  }
  Formular(const Formular& other) = default;
  Formular& operator=(const Formular& other) = default;
  ~Formular() override = default;

  virtual bool operator>(const Formular& other) const;
  virtual bool operator<(const Formular& other) const;
  virtual bool operator==(const Formular& other) const;

  FormularKey getKey() const;
  // "<jahr>#<vordruckName>", as in "2010#USt1A".
  KovaString getTextKey() const;

  std::int32_t getJahr() const { return jahr; }
  std::uint32_t getSortId() const { return sortId; }
  const KovaString& getVordruckName() const { return vordruckName; }
  std::int32_t getUnterfallArt() const { return unterfallArt; }
  std::uint32_t getWert1() const { return wert1; }
  std::uint32_t getWert2() const { return wert2; }

  void setVordruckName(const KovaString& value);
  void setUnterfallArt(std::int32_t value);
  void setWert1(std::uint32_t value);
  void setWert2(std::uint32_t value);

 private:
  std::int32_t jahr;
  std::uint32_t sortId;
  KovaString vordruckName;
  std::int32_t unterfallArt;
  std::uint32_t wert1;
  std::uint32_t wert2;
};

// The text key of a form: the year in decimal (a minus sign for a negative
// year), "#", the form's name.
KovaString formularTextKey(std::int32_t jahr, const KovaString& vordruckName);

}  // namespace feldstamm
