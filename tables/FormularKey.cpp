/*
 * Pairs year and sort id into a hash map key that remembers its hash code. Neither number has a
 * setter, so a kept code can only change by assignment, which copies numbers, flag and code
 * together.
 */
#include "tables/FormularKey.h"

#include <ostream>

namespace feldstamm {

FormularKey::FormularKey() : Jahr(0), sortId(0), hashCodeSet(false), hashCode_(0) {}
FormularKey::FormularKey(std::int32_t jahr, std::uint32_t sortId)
    : Jahr(jahr), sortId(sortId), hashCodeSet(false), hashCode_(0) {}
FormularKey::FormularKey(const FormularKey& other) = default;
FormularKey& FormularKey::operator=(const FormularKey& other) = default;
FormularKey::~FormularKey() = default;

std::int32_t FormularKey::getJahr() const { return Jahr; }
std::uint32_t FormularKey::getSortId() const { return sortId; }
bool FormularKey::isHashCodeSet() const { return hashCodeSet; }

std::uint32_t FormularKey::hashCode() const {
  // Sort id 429497 with year 2010 passes 2^32: 4294970000 wraps to 2704, and the year makes it
  // 4714.
  if (!hashCodeSet) {
    // Unsigned arithmetic: the wrap modulo 2^32 is defined.
    hashCode_ = sortId * 10000u + static_cast<std::uint32_t>(Jahr);
    hashCodeSet = true;
  }
  return hashCode_;
}

bool FormularKey::operator==(const FormularKey& other) const { return sortId == other.sortId && Jahr == other.Jahr; }

// Hashes the argument and ignores this object's own numbers, so a default-constructed key serves
// as the functor.
std::uint32_t FormularKey::operator()(const FormularKey& key) const { return key.hashCode(); }

std::ostream& operator<<(std::ostream& out, const FormularKey& key) {
  const std::uint32_t code = key.hashCode();
  // boolalpha and dec stay set on the caller's stream afterwards.
  out << std::boolalpha << std::dec << "FormularKey:={Jahr=" << key.getJahr() << ", sortId=" << key.getSortId()
      << ", hashCodeSet=" << key.isHashCodeSet() << ", hashCode=" << code << "}" << std::endl;
  return out;
}

}  // namespace feldstamm
