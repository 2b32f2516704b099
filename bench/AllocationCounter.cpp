#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace feldstamm::bench {

namespace {

thread_local std::uint64_t allocations = 0;
std::atomic<bool> trackingHeld{false};
std::atomic<std::int64_t> bestand{0};

// Every block carries its requested size in front of it, so that the bytes
// held are exact whichever form of delete frees it. The header keeps the
// alignment malloc gives.
constexpr std::size_t kopf = alignof(std::max_align_t);

void* allocate(std::size_t groesse) noexcept {
  ++allocations;
  auto* block = static_cast<unsigned char*>(std::malloc(groesse + kopf));
  if (block == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<std::size_t*>(block) = groesse;
  // The size is noted even while the measurement is off, so that a block
  // freed during a measurement is subtracted with its true size.
  if (trackingHeld.load(std::memory_order_relaxed)) {
    bestand.fetch_add(static_cast<std::int64_t>(groesse), std::memory_order_relaxed);
  }
  return block + kopf;
}

void release(void* zeiger) noexcept {
  if (zeiger == nullptr) {
    return;
  }
  auto* block = static_cast<unsigned char*>(zeiger) - kopf;
  if (trackingHeld.load(std::memory_order_relaxed)) {
    bestand.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)), std::memory_order_relaxed);
  }
  std::free(block);
}

void* allocateOrThrow(std::size_t groesse) {
  if (void* zeiger = allocate(groesse)) {
    return zeiger;
  }
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t threadAllocations() { return allocations; }

void trackHeldBytes(bool an) { trackingHeld.store(an, std::memory_order_relaxed); }
std::int64_t heldBytes() { return bestand.load(std::memory_order_relaxed); }

}  // namespace feldstamm::bench

using feldstamm::bench::allocate;
using feldstamm::bench::allocateOrThrow;
using feldstamm::bench::release;

void* operator new(std::size_t groesse) { return allocateOrThrow(groesse); }
void* operator new[](std::size_t groesse) { return allocateOrThrow(groesse); }
void* operator new(std::size_t groesse, const std::nothrow_t&) noexcept { return allocate(groesse); }
void* operator new[](std::size_t groesse, const std::nothrow_t&) noexcept { return allocate(groesse); }
void operator delete(void* zeiger) noexcept { release(zeiger); }
void operator delete[](void* zeiger) noexcept { release(zeiger); }
void operator delete(void* zeiger, std::size_t) noexcept { release(zeiger); }
void operator delete[](void* zeiger, std::size_t) noexcept { release(zeiger); }
void operator delete(void* zeiger, const std::nothrow_t&) noexcept { release(zeiger); }
void operator delete[](void* zeiger, const std::nothrow_t&) noexcept { release(zeiger); }
