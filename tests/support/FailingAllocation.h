#pragma once

// Test support: allocations that fail on demand, for the tests of what the code does
// when memory runs out.

namespace feldstamm::test {

// Makes allocations of the current thread fail with std::bad_alloc: after
// `allowed` further allocations through operator new succeed, the next one
// throws (or, for the nothrow forms, returns null). In the mode `once` only
// that one fails; in the mode `fromThenOn` it and every later one fail, as when
// memory stays exhausted. The object disarms on destruction whether it fired
// or not.
//
// This binary replaces the global operator new and delete to do this; while
// no object is alive they behave as plain malloc and free.
class FailingAllocation {
 public:
  enum class Mode { once, fromThenOn };

  explicit FailingAllocation(long allowed, Mode mode = Mode::once);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether a failing allocation has happened.
  bool fired() const;
};

}  // namespace feldstamm::test
