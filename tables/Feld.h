#pragma once

// The record of a field that the field table hands out.

#include <cstdint>

#include "host/interface/KovaObject.h"
#include "host/interface/KovaString.h"
#include "tables/FeldJahrKey.h"

namespace feldstamm {

// A field of one form in one year, as the field table hands it out. The
// KovaObject flag marks a record that holds no field.
class Feld : public KovaObject {
 public:
  // No field: flag set, empty year and field id, sort id 0.
  Feld();
  // The field of that year text and field id: flag clear, sort id 0 until set.
  Feld(const KovaString& jahr, const KovaString& feldkennung);
  Feld(const Feld& other);
  Feld& operator=(const Feld& other);
  ~Feld() override;

  // The key of year text and field id; the form's sort id is not part of it.
  FeldJahrKey getKey() const;

  const KovaString& getJahr() const;
  const KovaString& getFeldkennung() const;
  std::int32_t getVordruckSortId() const;
  void setVordruckSortId(std::int32_t value);

 private:
  KovaString Jahr;              // the year as decimal text, as in "2010"
  KovaString Feldkennung;       // the field id, as in "09" or "BERATER_PLZ"
  std::int32_t vordruckSortId;  // sort id of the form the field belongs to (57001, 58001)
};

}  // namespace feldstamm
