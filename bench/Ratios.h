#pragma once

// The benchmark program's report: the table of figures and the ratios read from it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace feldstamm::bench {

// The console table, followed by the ratios the figures are read by: each
// operation against its floor, the Kennzahl lookup against SQLite, the
// allocations per call, the service's construction and load cycle, and the
// threads' efficiency against the floor's, all from this one run, each
// beside its goal.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved table reads as text.
  RatioReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Result {
    double cpuNs = 0;   // CPU time per call
    double realNs = 0;  // wall time per call, all threads together
    std::map<std::string, double> counters;

    // The counter's value, 0 for a counter the benchmark did not report.
    double counterValue(const std::string& name) const {
      const auto it = counters.find(name);
      return it == counters.end() ? 0 : it->second;
    }
  };
  const Result* lookup(const std::string& name) const;

  std::map<std::string, Result> results;
};

}  // namespace feldstamm::bench
