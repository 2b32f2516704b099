// The benchmark program: the service's operations, their floors and peers,
// the service's construction and load cycle, and the ratios between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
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
// "--profile_form=OPERATION/CASE:N": one form lookup over its hit or miss
// mix, N times over, the service's and the lean model's, for a profiler.
constexpr std::string_view formProfileOption = "--profile_form=";

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Runs the form profile that `value` ("OPERATION/CASE:N") names; an unknown
// one is a usage error.
int runFormProfile(std::string_view value) {
  const std::size_t colon = value.find(':');
  const std::string_view profile = value.substr(0, colon);
  const auto& known = feldstamm::bench::formProfiles;
  if (colon == std::string_view::npos || std::find(std::begin(known), std::end(known), profile) == std::end(known)) {
    std::string names;
    for (const std::string_view name : known) {
      names += std::string(names.empty() ? "" : ", ") + std::string(name) + ":N";
    }
    std::fprintf(stderr, "service_benchmark: unknown form profile '%.*s' (profiles: %s)\n",
                 static_cast<int>(value.size()), value.data(), names.c_str());
    return 2;
  }
  const long rounds = std::strtol(std::string(value.substr(colon + 1)).c_str(), nullptr, 10);
  const long calls = feldstamm::bench::queryFormProfile(profile, rounds);
  std::printf("%ld calls of the service and %ld of the lean model\n", calls, calls);
  return 0;
}

constexpr std::string_view interleaving = "--benchmark_enable_random_interleaving";

// The repetitions of all benchmarks run in random turns unless the caller
// says otherwise: an operation and the floor or peer it is divided by then
// share the machine's ups and downs instead of meeting them at different
// times, which on a shared machine moved the ratios by a third.
std::vector<char*> withInterleaving(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  const bool given = std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
    return std::string_view(a).substr(0, interleaving.size()) == interleaving;
  });
  if (!given) {
    static char option[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), option);
  }
  arguments.push_back(nullptr);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).substr(0, profileOption.size()) == profileOption) {
    const long rounds = std::strtol(argv[1] + profileOption.size(), nullptr, 10);
    feldstamm::bench::queryKennzahlHits(rounds);
    std::printf("%ld calls\n", rounds * static_cast<long>(feldstamm::bench::kennzahlHitCount()));
    return 0;
  }
  if (argc == 2 && startsWith(argv[1], formProfileOption)) {
    return runFormProfile(std::string_view(argv[1]).substr(formProfileOption.size()));
  }
  std::vector<char*> arguments = withInterleaving(argc, argv);
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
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
