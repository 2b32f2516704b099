// The benchmark program: the service's operations, their floors and peers,
// the service's construction and load cycle, and the ratios between them.
#include <benchmark/benchmark.h>

#include "bench/LadeBenchmark.h"
#include "bench/ServiceBenchmark.h"
#include "bench/Verhaeltnisse.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  feldstamm::bench::registriereServiceBenchmarks();
  feldstamm::bench::registriereLadeBenchmarks();
  feldstamm::bench::VerhaeltnisReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
