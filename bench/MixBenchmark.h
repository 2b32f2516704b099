#pragma once

// The benchmarks over mixes of queries, and the profiler's run of the Kennzahl hits.

#include <cstddef>
#include <string_view>

namespace feldstamm::bench {

// The operations over mixes of hits and of misses, the caller's record kept
// across calls and made anew, the Kennzahl hits beside their floor and the
// SQLite peer, the two form lookups beside their lean model. Checks first
// that every query of a mix answers as the mix says, and the lean model as
// the service, and ends the program if one does not.
void registerMixBenchmarks();

// Asks the Kennzahl hits of the mix `rounds` times over, with one record kept
// across all calls, and measures nothing: the run for a profiler.
void queryKennzahlHits(long rounds);
// The number of queries in that mix.
std::size_t kennzahlHitCount();

// The profiles that queryFormProfile runs: an operation and its mix.
inline constexpr std::string_view formProfiles[] = {"getFormularFuerFeld/Hit", "getFormularFuerFeld/Miss",
                                                    "hatFormularFuerFeld/Hit", "hatFormularFuerFeld/Miss"};
// Asks the operation of `profile` (one of formProfiles) over its mix `rounds`
// times over, each query of the service and then of the lean model, with
// one form of each kept across the calls of getFormularFuerFeld, and
// measures nothing: the run for a profiler. Returns the number of calls of
// each.
long queryFormProfile(std::string_view profile, long rounds);

}  // namespace feldstamm::bench
