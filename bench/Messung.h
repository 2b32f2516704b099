#pragma once

#include <benchmark/benchmark.h>

#include <utility>

#include "bench/Allokationszaehler.h"

namespace feldstamm::bench {

// Runs the call once per iteration and reports the calling thread's heap
// allocations per call as the counter "allocs" (summed over threads and
// divided by all their iterations, so it stays per call).
template <typename Aufruf>
void messeAufrufe(benchmark::State& state, Aufruf&& aufruf) {
  const std::uint64_t vorher = allokationenDesThreads();
  for (auto _ : state) {
    aufruf();
  }
  const std::uint64_t allokationen = allokationenDesThreads() - vorher;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allokationen), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace feldstamm::bench
