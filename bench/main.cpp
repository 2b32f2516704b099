// The benchmark program: the service's operations, their floors and peers,
// the service's construction and load cycle, and the ratios between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/LoadBenchmark.h"
#include "bench/MixBenchmark.h"
#include "bench/Ratios.h"
#include "bench/ServiceBenchmark.h"

namespace {

// "--profile_kennzahl_hits=N": only the Kennzahl hits of the mix, N times
// over, for a profiler such as callgrind; no benchmark runs.
constexpr std::string_view profileOption = "--profile_kennzahl_hits=";

constexpr std::string_view interleaving = "--benchmark_enable_random_interleaving";

// The repetitions of all benchmarks run in random turns unless the caller
// says otherwise: an operation and the floor or peer it is divided by then
// share the machine's ups and downs instead of meeting them at different
// times, which on a shared machine moved the ratios by a third.
std::vector<char*> withInterleaving(int argc, char** argv) {
  std::vector<char*> argumente(argv, argv + argc);
  const bool angegeben = std::any_of(argumente.begin(), argumente.end(), [](const char* a) {
    return std::string_view(a).substr(0, interleaving.size()) == interleaving;
  });
  if (!angegeben) {
    static char an[] = "--benchmark_enable_random_interleaving=true";
    argumente.insert(argumente.begin() + (argumente.empty() ? 0 : 1), an);
  }
  argumente.push_back(nullptr);
  return argumente;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).substr(0, profileOption.size()) == profileOption) {
    const long runden = std::strtol(argv[1] + profileOption.size(), nullptr, 10);
    feldstamm::bench::queryKennzahlHits(runden);
    std::printf("%ld calls\n", runden * static_cast<long>(feldstamm::bench::kennzahlHitCount()));
    return 0;
  }
  std::vector<char*> argumente = withInterleaving(argc, argv);
  int anzahl = static_cast<int>(argumente.size()) - 1;
  benchmark::Initialize(&anzahl, argumente.data());
  if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data())) {
    return 1;
  }
  feldstamm::bench::registerServiceBenchmarks();
  feldstamm::bench::registerMixBenchmarks();
  feldstamm::bench::registerLoadBenchmarks();
  feldstamm::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
