#pragma once

// How the benchmarks measure: each repeated and taken by its median, and the
// allocations per call counted beside the time.

#include <benchmark/benchmark.h>

#include <utility>

#include "bench/AllocationCounter.h"

namespace feldstamm::bench {

// Three times each, the median counting: on a shared machine a single run
// is easily disturbed, and a ratio of two disturbed runs means nothing. The
// program runs all repetitions in random turns (see main.cpp), so a
// benchmark and the one it is divided by meet the same states of the
// machine and the heap.
inline benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* b) {
  return b->Repetitions(3)->ReportAggregatesOnly(true);
}

// For a ratio with a narrow goal: many short repetitions instead of three
// long ones, so that in random turns the benchmark and the one it is divided
// by alternate every tenth of a second, and a burst of other work on a
// shared machine moves only a few repetitions, not the median.
inline benchmark::internal::Benchmark* repeatedFinely(benchmark::internal::Benchmark* b) {
  return b->Repetitions(15)->MinTime(0.1)->ReportAggregatesOnly(true);
}

// Runs the call once per iteration and reports the calling thread's heap
// allocations per call as the counter "allocs" (summed over threads and
// divided by all their iterations, so it stays per call).
template <typename Invocation>
void measureCalls(benchmark::State& state, Invocation&& invocation) {
  const std::uint64_t before = threadAllocations();
  for (auto _ : state) {
    invocation();
  }
  const std::uint64_t allocations = threadAllocations() - before;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace feldstamm::bench
