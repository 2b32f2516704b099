#pragma once

// The benchmarks over mixes of queries, and the profiler's run of the Kennzahl hits.

#include <cstddef>

namespace feldstamm::bench {

// The operations over mixes of hits and of misses, the caller's record kept
// across calls and made anew, the Kennzahl hits beside their floor and the
// SQLite peer. Checks first that every query of a mix answers as the mix
// says, and ends the program if one does not.
void registerMixBenchmarks();

// Asks the Kennzahl hits of the mix `runden` times over, with one record kept
// across all calls, and measures nothing: the run for a profiler.
void queryKennzahlHits(long runden);
// The number of queries in that mix.
std::size_t kennzahlHitCount();

}  // namespace feldstamm::bench
