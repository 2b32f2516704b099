#include "tests/support/Allokationsfehler.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still allowed before the failing one; negative while disarmed.
// Per thread, so that a test arms only its own thread.
thread_local long verbleibend = -1;
thread_local bool dauerhaft = false;  // every allocation from the failing one on fails
thread_local bool fehlerAusgeloest = false;

// True when this allocation is the one that has to fail.
bool sollFehlschlagen() {
  if (verbleibend < 0) {
    return false;
  }
  if (verbleibend == 0) {
    if (!dauerhaft) {
      verbleibend = -1;
    }
    fehlerAusgeloest = true;
    return true;
  }
  --verbleibend;
  return false;
}

void* belege(std::size_t groesse) {
  if (sollFehlschlagen()) {
    return nullptr;
  }
  // malloc(0) may give null; every successful new must give a distinct pointer.
  return std::malloc(groesse == 0 ? 1 : groesse);
}

void* belegeOderWirf(std::size_t groesse) {
  void* p = belege(groesse);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

}  // namespace

namespace feldstamm::test {

Allokationsfehler::Allokationsfehler(long erlaubt, Modus modus) {
  fehlerAusgeloest = false;
  dauerhaft = modus == Modus::abDann;
  verbleibend = erlaubt < 0 ? 0 : erlaubt;
}

Allokationsfehler::~Allokationsfehler() {
  verbleibend = -1;
  dauerhaft = false;
}

bool Allokationsfehler::ausgeloest() const { return fehlerAusgeloest; }

}  // namespace feldstamm::test

// Every non-aligned form is replaced, so that no block allocated by one
// implementation is released by another.
void* operator new(std::size_t groesse) { return belegeOderWirf(groesse); }
void* operator new[](std::size_t groesse) { return belegeOderWirf(groesse); }
void* operator new(std::size_t groesse, const std::nothrow_t&) noexcept { return belege(groesse); }
void* operator new[](std::size_t groesse, const std::nothrow_t&) noexcept { return belege(groesse); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
