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

void* allocateBlock(std::size_t size) {
  if (shouldFail()) {
    return nullptr;
  }
  // malloc(0) may give null; every successful new must give a distinct pointer.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateBlockOrThrow(std::size_t size) {
  void* p = allocateBlock(size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

}  // namespace

namespace feldstamm::test {

FailingAllocation::FailingAllocation(long allowed, Mode mode) {
  failureFired = false;
  persistent = mode == Mode::fromThenOn;
  remaining = allowed < 0 ? 0 : allowed;
}

FailingAllocation::~FailingAllocation() {
  remaining = -1;
  persistent = false;
}

bool FailingAllocation::fired() const { return failureFired; }

}  // namespace feldstamm::test

// Every non-aligned form is replaced, so that no block allocated by one
// implementation is released by another.
void* operator new(std::size_t size) { return allocateBlockOrThrow(size); }
void* operator new[](std::size_t size) { return allocateBlockOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateBlock(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
