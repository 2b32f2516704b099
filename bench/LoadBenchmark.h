#pragma once

// The benchmarks of building the service and of loading the plug-in.

namespace feldstamm::bench {

// Building the service: the first construction in a fresh load of the
// plug-in (which fills the process-wide field index) apart from a further
// one, the heap the built service holds, and the whole load cycle.
void registerLoadBenchmarks();

}  // namespace feldstamm::bench
