#pragma once

// The key of a form in a year, by which forms are found.

#include <cstdint>
#include <iosfwd>

namespace feldstamm {

// Key of a form in a year: the year and the form's sort id. Its hash code is
// sortId * 10000 + Jahr (mod 2^32), computed on first use and then kept.
// Equality ignores the kept code, so keys with the same code can differ:
// (12010, 58000) and (2010, 58001) both hash to 580012010. The key is also
// its own hash functor.
class FormularKey {
 public:
  // In line, as every lookup of the form table builds one.
  FormularKey() : Jahr(0), sortId(0), hashCodeSet(false), hashCode_(0) {}
  FormularKey(std::int32_t jahr, std::uint32_t sortId) : Jahr(jahr), sortId(sortId), hashCodeSet(false), hashCode_(0) {}
  FormularKey(const FormularKey& other) = default;
  FormularKey& operator=(const FormularKey& other) = default;
  virtual ~FormularKey() = default;

  std::int32_t getJahr() const { return Jahr; }
  std::uint32_t getSortId() const { return sortId; }
  bool isHashCodeSet() const { return hashCodeSet; }

  std::uint32_t hashCode() const {
    if (!hashCodeSet) {
      // Unsigned arithmetic: the wrap modulo 2^32 is defined.
      hashCode_ = sortId * 10000u + static_cast<std::uint32_t>(Jahr);
      hashCodeSet = true;
    }
    return hashCode_;
  }
  bool operator==(const FormularKey& other) const { return sortId == other.sortId && Jahr == other.Jahr; }
  std::uint32_t operator()(const FormularKey& key) const { return key.hashCode(); }

 private:
  std::int32_t Jahr;
  std::uint32_t sortId;
  mutable bool hashCodeSet;
  mutable std::uint32_t hashCode_;
};

// FormularKey:={Jahr=2010, sortId=58001, hashCodeSet=true, hashCode=580012010}
// The code is computed before the output, so the flag always reads true.
std::ostream& operator<<(std::ostream& out, const FormularKey& key);

}  // namespace feldstamm
