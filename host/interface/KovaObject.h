#pragma once

// The host's interface: the root class of records.

#include "host/interface/LanguageVersion.h"

#include <cstdint>

// The host's root class of records. Its members are inline; every library
// that has records carries them.
class KovaObject {
 public:
  KovaObject() = default;
  KovaObject(const KovaObject&) = default;
  KovaObject& operator=(const KovaObject&) = default;
  virtual ~KovaObject() = default;

  // True for a record that holds no data (a lookup that found nothing).
  bool hatKeineDaten() const { return keineDaten; }
  void setKeineDaten(bool value) { keineDaten = value; }

  // A word of the host's: 0 after construction, otherwise only copied.
  std::int32_t getReserviert() const { return reserviert; }

 private:
  bool keineDaten = false;
  std::int32_t reserviert = 0;
};
