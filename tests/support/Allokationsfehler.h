#pragma once

namespace feldstamm::test {

// Makes allocations of the current thread fail with std::bad_alloc: after
// `erlaubt` further allocations through operator new succeed, the next one
// throws (or, for the nothrow forms, returns null). In the mode `einmal` only
// that one fails; in the mode `abDann` it and every later one fail, as when
// memory stays exhausted. The object disarms on destruction whether it fired
// or not.
//
// This binary replaces the global operator new and delete to do this; while
// no object is alive they behave as plain malloc and free.
class Allokationsfehler {
 public:
  enum class Modus { einmal, abDann };

  explicit Allokationsfehler(long erlaubt, Modus modus = Modus::einmal);
  ~Allokationsfehler();
  Allokationsfehler(const Allokationsfehler&) = delete;
  Allokationsfehler& operator=(const Allokationsfehler&) = delete;

  // Whether a failing allocation has happened.
  bool ausgeloest() const;
};

}  // namespace feldstamm::test
