/*
 * Implements the lookup key of year and field id, with a hash code computed on demand and kept in
 * mutable members so that const keys can fill it.
 */
#include "tables/FeldJahrKey.h"

#include <ostream>

#include "host/interface/KovaHash.h"

namespace feldstamm {

FeldJahrKey::FeldJahrKey() : hashCodeSet(false), hashCode_(0) {}
FeldJahrKey::FeldJahrKey(const KovaString& jahr, const KovaString& feldkennung)
    : Jahr(jahr), Feldkennung(feldkennung), hashCodeSet(false), hashCode_(0) {}
FeldJahrKey::FeldJahrKey(const FeldJahrKey& other) = default;
FeldJahrKey& FeldJahrKey::operator=(const FeldJahrKey& other) = default;
FeldJahrKey::~FeldJahrKey() = default;

KovaString FeldJahrKey::getJahr() const { return Jahr; }
KovaString FeldJahrKey::getFeldkennung() const { return Feldkennung; }
bool FeldJahrKey::isHashCodeSet() const { return hashCodeSet; }

std::uint32_t FeldJahrKey::hashCode() const {
  if (!hashCodeSet) {
    // The "#" keeps the parts apart: "2010" with "09" and "201" with "009" would otherwise both
    // hash "201009".
    hashCode_ = kova::common::stringHash((Jahr + KovaString("#") + Feldkennung).str());
    // Set last, so if building the text throws, the next call computes again.
    hashCodeSet = true;
  }
  return hashCode_;
}

// Equal keys have equal texts and thus equal hash codes, as a hash map requires.
bool FeldJahrKey::operator==(const FeldJahrKey& other) const {
  return Jahr == other.Jahr && Feldkennung == other.Feldkennung;
}

std::uint32_t FeldJahrKey::operator()(const FeldJahrKey& key) const { return key.hashCode(); }

std::ostream& operator<<(std::ostream& out, const FeldJahrKey& key) {
  // Read beforehand because the hashCode() call in the output sets the flag.
  const bool flagVorher = key.isHashCodeSet();
  // boolalpha and dec stay set on the caller's stream afterwards.
  out << std::boolalpha << std::dec << "FeldJahrKey:={Jahr=" << key.getJahr()
      << ", Feldkennung=" << key.getFeldkennung() << ", hashCodeSet=" << flagVorher << ", hashCode=" << key.hashCode()
      << "}" << std::endl;
  return out;
}

}  // namespace feldstamm
