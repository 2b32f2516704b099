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
  FormularKey();
  FormularKey(std::int32_t jahr, std::uint32_t sortId);
  FormularKey(const FormularKey& other);
  FormularKey& operator=(const FormularKey& other);
  virtual ~FormularKey();

  std::int32_t getJahr() const;
  std::uint32_t getSortId() const;
  bool isHashCodeSet() const;

  std::uint32_t hashCode() const;
  bool operator==(const FormularKey& other) const;
  std::uint32_t operator()(const FormularKey& key) const;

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
