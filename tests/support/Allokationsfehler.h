#pragma once

namespace feldstamm::test {

// Makes one allocation of the current thread fail with std::bad_alloc: after
// `erlaubt` further allocations through operator new succeed, the next one
// throws (or, for the nothrow forms, returns null). Only one failure per
// object; the object disarms on destruction whether it fired or not.
//
// This binary replaces the global operator new and delete to do this; while
// no object is alive they behave as plain malloc and free.
class Allokationsfehler {
 public:
  explicit Allokationsfehler(long erlaubt);
  ~Allokationsfehler();
  Allokationsfehler(const Allokationsfehler&) = delete;
  Allokationsfehler& operator=(const Allokationsfehler&) = delete;

  // Whether the failing allocation has happened.
  bool ausgeloest() const;
};

}  // namespace feldstamm::test
