#include "tests/support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still allowed before the failing one; negative while disarmed.
// Per thread, so that a test arms only its own thread.
thread_local long remaining = -1;
thread_local bool persistent = false;  // every allocation from the failing one on fails
thread_local bool failureFired = false;

// True when this allocation is the one that has to fail.
bool shouldFail() {
  if (remaining < 0) {
    return false;
  }
  if (remaining == 0) {
    if (!persistent) {
      remaining = -1;
    }
    failureFired = true;
    return true;
  }
  --remaining;
  return false;
}

void* allocateBlock(std::size_t groesse) {
  if (shouldFail()) {
    return nullptr;
  }
  // malloc(0) may give null; every successful new must give a distinct pointer.
  return std::malloc(groesse == 0 ? 1 : groesse);
}

void* allocateBlockOrThrow(std::size_t groesse) {
  void* p = allocateBlock(groesse);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

}  // namespace

namespace feldstamm::test {

FailingAllocation::FailingAllocation(long erlaubt, Mode modus) {
  failureFired = false;
  persistent = modus == Mode::fromThenOn;
  remaining = erlaubt < 0 ? 0 : erlaubt;
}

FailingAllocation::~FailingAllocation() {
  remaining = -1;
  persistent = false;
}

bool FailingAllocation::fired() const { return failureFired; }

}  // namespace feldstamm::test

// Every non-aligned form is replaced, so that no block allocated by one
// implementation is released by another.
void* operator new(std::size_t groesse) { return allocateBlockOrThrow(groesse); }
void* operator new[](std::size_t groesse) { return allocateBlockOrThrow(groesse); }
void* operator new(std::size_t groesse, const std::nothrow_t&) noexcept { return allocateBlock(groesse); }
void* operator new[](std::size_t groesse, const std::nothrow_t&) noexcept { return allocateBlock(groesse); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
