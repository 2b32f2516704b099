#pragma once

// Test support: a gate that lets a number of threads start at the same moment.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace feldstamm::test {

// Lets a fixed number of threads start at the same moment: each calls
// arriveAndWait(), and all go on once the last one has arrived. For one use.
//
// std::latch and std::barrier would do, but GCC 12's libstdc++ builds them,
// where the platform has no futex (Windows), on a wait that can miss its
// wake-up, and the threads then wait forever. A mutex and a condition
// variable have no such gap.
class StartGate {
 public:
  explicit StartGate(std::ptrdiff_t threads) : pending(threads) {}
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  void arriveAndWait() {
    std::unique_lock lock(mutex);
    if (--pending <= 0) {
      allArrived.notify_all();
      return;
    }
    allArrived.wait(lock, [this] { return pending <= 0; });
  }

 private:
  std::mutex mutex;
  std::condition_variable allArrived;
  std::ptrdiff_t pending;  // threads still to arrive
};

}  // namespace feldstamm::test
