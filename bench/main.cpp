// The benchmark program: the service's operations, their floors and peers,
// the service's construction and load cycle, and the ratios between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/LadeBenchmark.h"
#include "bench/MischungsBenchmark.h"
#include "bench/ServiceBenchmark.h"
#include "bench/Verhaeltnisse.h"

namespace {

// "--profil_kennzahl_treffer=N": only the Kennzahl hits of the mix, N times
// over, for a profiler such as callgrind; no benchmark runs.
constexpr std::string_view profilOption = "--profil_kennzahl_treffer=";

constexpr std::string_view verschraenkt = "--benchmark_enable_random_interleaving";

// The repetitions of all benchmarks run in random turns unless the caller
// says otherwise: an operation and the floor or peer it is divided by then
// share the machine's ups and downs instead of meeting them at different
// times, which on a shared machine moved the ratios by a third.
std::vector<char*> mitVerschraenkung(int argc, char** argv) {
  std::vector<char*> argumente(argv, argv + argc);
  const bool angegeben = std::any_of(argumente.begin(), argumente.end(), [](const char* a) {
    return std::string_view(a).substr(0, verschraenkt.size()) == verschraenkt;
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
  if (argc == 2 && std::string_view(argv[1]).substr(0, profilOption.size()) == profilOption) {
    const long runden = std::strtol(argv[1] + profilOption.size(), nullptr, 10);
    feldstamm::bench::frageKennzahlTreffer(runden);
    std::printf("%ld Aufrufe\n", runden * static_cast<long>(feldstamm::bench::kennzahlTrefferAnzahl()));
    return 0;
  }
  std::vector<char*> argumente = mitVerschraenkung(argc, argv);
  int anzahl = static_cast<int>(argumente.size()) - 1;
  benchmark::Initialize(&anzahl, argumente.data());
  if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data())) {
    return 1;
  }
  feldstamm::bench::registriereServiceBenchmarks();
  feldstamm::bench::registriereMischungsBenchmarks();
  feldstamm::bench::registriereLadeBenchmarks();
  feldstamm::bench::VerhaeltnisReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
