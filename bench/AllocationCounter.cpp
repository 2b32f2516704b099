#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace feldstamm::bench {

namespace {

thread_local std::uint64_t allocations = 0;
std::atomic<bool> trackingHeld{false};
std::atomic<std::int64_t> heldTotal{0};

// Every block carries its requested size in front of it, so that the bytes
// held are exact whichever form of delete frees it. The header keeps the
// alignment malloc gives.
constexpr std::size_t header = alignof(std::max_align_t);

void* allocate(std::size_t size) noexcept {
  ++allocations;
  auto* block = static_cast<unsigned char*>(std::malloc(size + header));
  if (block == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<std::size_t*>(block) = size;
  // The size is noted even while the measurement is off, so that a block
  // freed during a measurement is subtracted with its true size.
  if (trackingHeld.load(std::memory_order_relaxed)) {
    heldTotal.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  }
  return block + header;
}

void release(void* pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  auto* block = static_cast<unsigned char*>(pointer) - header;
  if (trackingHeld.load(std::memory_order_relaxed)) {
    heldTotal.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)), std::memory_order_relaxed);
  }
  std::free(block);
}

void* allocateOrThrow(std::size_t size) {
  if (void* pointer = allocate(size)) {
    return pointer;
  }
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t threadAllocations() { return allocations; }

void trackHeldBytes(bool on) { trackingHeld.store(on, std::memory_order_relaxed); }
std::int64_t heldBytes() { return heldTotal.load(std::memory_order_relaxed); }

}  // namespace feldstamm::bench

using feldstamm::bench::allocate;
using feldstamm::bench::allocateOrThrow;
using feldstamm::bench::release;

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
