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
  // No form: flag set, numbers 0, empty name.
  Formular();
  // A form of that year and sort id: flag clear, empty name, other numbers 0.
  Formular(std::int32_t jahr, std::uint32_t sortId);
  Formular(const Formular& other);
  Formular& operator=(const Formular& other);
  ~Formular() override;

  virtual bool operator>(const Formular& other) const;
  virtual bool operator<(const Formular& other) const;
  virtual bool operator==(const Formular& other) const;

  FormularKey getKey() const;
  // "<jahr>#<vordruckName>", as in "2010#USt1A".
  KovaString getTextKey() const;

  std::int32_t getJahr() const;
  std::uint32_t getSortId() const;
  const KovaString& getVordruckName() const;
  std::int32_t getUnterfallArt() const;
  std::uint32_t getWert1() const;
  std::uint32_t getWert2() const;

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
