#pragma once

// The key of a field in a year, by which fields are found.

#include <cstdint>
#include <iosfwd>

#include "host/interface/KovaString.h"

namespace feldstamm {

// Key of a field in a year: the year as text and the field id. Its hash code
// is the string hash of "<Jahr>#<Feldkennung>", computed on first use and
// then kept (copies and assignments carry it along). Equality ignores the
// kept code. The key is also its own hash functor.
//
// The first hashCode() call writes the kept code without a lock: a key object
// is used by one thread at a time.
class FeldJahrKey {
 public:
  FeldJahrKey();
  FeldJahrKey(const KovaString& jahr, const KovaString& feldkennung);
  FeldJahrKey(const FeldJahrKey& other);
  FeldJahrKey& operator=(const FeldJahrKey& other);
  virtual ~FeldJahrKey();

  KovaString getJahr() const;
  KovaString getFeldkennung() const;
  bool isHashCodeSet() const;

  std::uint32_t hashCode() const;
  bool operator==(const FeldJahrKey& other) const;
  // The hash functor role: the given key's code; this object plays no part.
  std::uint32_t operator()(const FeldJahrKey& key) const;

 private:
  KovaString Jahr;
  KovaString Feldkennung;
  mutable bool hashCodeSet;
  mutable std::uint32_t hashCode_;
};

// FeldJahrKey:={Jahr=2010, Feldkennung=09, hashCodeSet=false, hashCode=4263642068}
// The flag is written as it was before this output computed the code.
std::ostream& operator<<(std::ostream& out, const FeldJahrKey& key);

}  // namespace feldstamm
