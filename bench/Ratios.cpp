/*
 * Prints the library's usual console output and keeps each benchmark's figures by name, so that
 * ratios can be worked out once the runs are over. ReportRuns fills the map `results`, with times
 * turned into nanoseconds and the repetition parts cut from the names; Finalize reads it through
 * lookup and prints the tables, the goals and last the thread efficiencies. The text of the names
 * is the only link to the benchmarks, so one that is renamed where it is registered drops out of
 * the report without an error. The same happens to a benchmark that was not selected.
 */
#include "bench/Ratios.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace feldstamm::bench {

namespace {

// Spelled as in the registrations, since Finalize builds names such as getFeldFormat/Hit/Floor
// from them. The order here is the order of the rows.
constexpr const char* operations[] = {"getKennzahlMetaInformation", "getFeldFormat", "getFormularFuerFeld",
                                      "hatFormularFuerFeld", "getFormulare"};
// The operations that the mixes also run over a lean model of their steps,
// and how far above the model they may be.
constexpr const char* leanOperations[] = {"getFormularFuerFeld", "hatFormularFuerFeld"};
constexpr double leanGoal = 1.1;
// The counts that withThreads registers. The run with 1 thread is the base of the efficiencies, so
// without it the thread table has no rows.
constexpr int threadCounts[] = {1, 2, 4, 8};
// How the caller's output object lives in a mix benchmark.
constexpr const char* records[] = {"reused", "new"};

// The library's multiplier is the number of units in a second: 2.5 us gives 2.5 * 1e9 / 1e6 = 2500
// ns.
double inNs(double time, benchmark::TimeUnit unit) { return time * 1e9 / benchmark::GetTimeUnitMultiplier(unit); }

// The name without its "/min_time:T" and "/repeats:N" parts, so that a
// benchmark is found by the same name however long and often it runs.
std::string withoutRepeats(std::string name) {
  for (const char* part : {"/min_time:", "/repeats:"}) {
    const std::size_t start = name.find(part);
    if (start != std::string::npos) {
      // Cuts from the part's slash up to the next one:
      // Throughput/Floor/min_time:0.5/repeats:5/real_time/threads:2 becomes
      // Throughput/Floor/real_time/threads:2. If the part stands last, find returns npos and the
      // erase runs to the end of the name.
      name.erase(start, name.find('/', start + 1) - start);
    }
  }
  return name;
}

const char* verdict(bool yes) { return yes ? "yes" : "NO"; }

}  // namespace

RatioReporter::RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  // Of a benchmark run several times, the median counts.
  for (const Run& run : runs) {
    // The run name carries no suffix for the aggregate, so single runs, mean and median of a
    // benchmark share one key. Aggregates other than the median must therefore be skipped, or they
    // would overwrite it.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
      continue;
    }
    // Single runs that come together with their aggregates are left to the median. Single runs
    // that come in a call of their own are stored, each over the one before, until a median of the
    // same name replaces them.
    if (!median && runs.size() > 1 && runs.back().run_type == Run::RT_Aggregate) {
      continue;
    }
    Result& e = results[withoutRepeats(run.run_name.str())];
    e.cpuNs = inNs(run.GetAdjustedCPUTime(), run.time_unit);
    e.realNs = inNs(run.GetAdjustedRealTime(), run.time_unit);
    for (const auto& [name, counters] : run.counters) {
      e.counters[name] = counters.value;
    }
  }
}

// Finds without inserting, so asking for a benchmark that did not run leaves no empty entry
// behind. The pointer stays good while Finalize holds it, as nothing is added to the map by then.
const RatioReporter::Result* RatioReporter::lookup(const std::string& name) const {
  const auto it = results.find(name);
  return it == results.end() ? nullptr : &it->second;
}

void RatioReporter::Finalize() {
  std::FILE* out = stdout;
  std::fprintf(out, "\nRatios of this run (CPU time per call)\n");
  std::fprintf(out, "%-28s %-12s %10s %10s %8s %8s\n", "Operation", "Case", "ns", "Floor ns", "xFloor", "allocs");
  for (const char* op : operations) {
    for (const char* caseName : {"Hit", "Miss"}) {
      const std::string name = std::string(op) + "/" + caseName;
      const Result* e = lookup(name);
      const Result* floorResult = lookup(name + "/Floor");
      if (e == nullptr) {
        continue;
      }
      const double allocs = e->counterValue("allocs");
      // A floor that was not measured shows as 0.0 in both of its columns; the row itself needs
      // only the query's own result.
      std::fprintf(out, "%-28s %-12s %10.1f %10.1f %8.1f %8.2f\n", op, caseName, e->cpuNs,
                   floorResult ? floorResult->cpuNs : 0.0, floorResult ? e->cpuNs / floorResult->cpuNs : 0.0, allocs);
    }
  }

  std::fprintf(out, "\nMixes: per call over the mix, the caller's record reused or new\n");
  std::fprintf(out, "%-28s %-12s %-16s %10s %10s %8s %10s %8s %8s\n", "Operation", "Case", "Record", "ns", "Floor ns",
               "xFloor", "SQLite ns", "xSQLite", "allocs");
  for (const char* op : operations) {
    for (const char* caseName : {"Hit", "Miss"}) {
      for (const char* record : records) {
        const std::string name = std::string("Mix/") + op + "/" + caseName + "/" + record;
        const Result* e = lookup(name);
        if (e == nullptr) {
          continue;
        }
        const Result* floorResult = lookup(name + "/Floor");
        const Result* sqlite = lookup(name + "/SQLite");
        // The two ratios run in opposite directions: xFloor divides by the floor, xSQLite divides
        // SQLite's time by the service's. With 200 ns, a floor of 50 and SQLite at 1000 they read
        // 4.0 and 5.0, the first better when low, the second when high.
        std::fprintf(out, "%-28s %-12s %-16s %10.1f %10.1f %8.1f %10.1f %8.1f %8.2f\n", op, caseName, record, e->cpuNs,
                     floorResult ? floorResult->cpuNs : 0.0, floorResult ? e->cpuNs / floorResult->cpuNs : 0.0,
                     sqlite ? sqlite->cpuNs : 0.0, sqlite ? sqlite->cpuNs / e->cpuNs : 0.0, e->counterValue("allocs"));
      }
    }
  }

  // The two form lookups against their lean model: the prescribed steps
  // alone. xLean, which the goal is on, is the median ratio of neighbouring
  // blocks of calls (the LeanPaired benchmarks); the times beside it and
  // their ratio are those of the two benchmarks run apart.
  std::fprintf(out, "\nForm lookups beside their lean model (the prescribed steps alone), over the mixes\n");
  std::fprintf(out, "%-28s %-12s %-16s %10s %10s %8s %8s %8s %12s\n", "Operation", "Case", "Record", "ns", "Lean ns",
               "ns/Lean", "xLean", "allocs", "Lean allocs");
  double highestLean = 0;
  int leanRatios = 0;
  for (const char* op : leanOperations) {
    for (const char* caseName : {"Hit", "Miss"}) {
      for (const char* record : records) {
        const std::string name = std::string("Mix/") + op + "/" + caseName + "/" + record;
        const Result* e = lookup(name);
        const Result* lean = lookup(name + "/Lean");
        const Result* paired = lookup(name + "/LeanPaired");
        // The row needs all three benchmarks, and only complete rows count towards the highest
        // ratio under the goals.
        if (e == nullptr || lean == nullptr || paired == nullptr) {
          continue;
        }
        const double x = paired->counterValue("xLean");
        highestLean = std::max(highestLean, x);
        ++leanRatios;
        // The verdict uses the unrounded ratio, so 1.104 prints as 1.10 and still gets NO against
        // the goal of 1.1.
        std::fprintf(out, "%-28s %-12s %-16s %10.1f %10.1f %8.2f %8.2f %8.2f %12.2f   goal <= %.1f %s\n", op, caseName,
                     record, e->cpuNs, lean->cpuNs, e->cpuNs / lean->cpuNs, x, e->counterValue("allocs"),
                     lean->counterValue("allocs"), leanGoal, verdict(x <= leanGoal));
      }
    }
  }

  std::fprintf(out, "\nGoals\n");
  // Without this test a run with no lean benchmarks would report the starting value 0 as a goal
  // met. At most 8 ratios count: two operations, two cases, two records.
  if (leanRatios > 0) {
    std::fprintf(out, "  Mix: form lookups / lean model (highest of %d)   %7.2f   goal <= %.1f   %s\n", leanRatios,
                 highestLean, leanGoal, verdict(highestLean <= leanGoal));
  }
  const Result* kennzahlHit = lookup("getKennzahlMetaInformation/Hit");
  const Result* floorResult = lookup("getKennzahlMetaInformation/Hit/Floor");
  if (kennzahlHit != nullptr && floorResult != nullptr) {
    const double x = kennzahlHit->cpuNs / floorResult->cpuNs;
    std::fprintf(out, "  getKennzahlMetaInformation Hit / Floor           %8.2f   goal <= 9     %s\n", x,
                 verdict(x <= 9));
  }
  // The else branch also covers a run in which the Hit itself was not measured, since the ratio
  // needs both times.
  if (const Result* sqlite = lookup("getKennzahlMetaInformation/Hit/SQLite"); kennzahlHit != nullptr && sqlite) {
    const double x = sqlite->cpuNs / kennzahlHit->cpuNs;
    std::fprintf(out, "  SQLite / getKennzahlMetaInformation Hit          %8.2f   goal >= 4     %s\n", x,
                 verdict(x >= 4));
  } else {
    std::fprintf(out, "  SQLite: not measured (built without SQLite3 or not selected)\n");
  }
  double missAllocs = 0;
  int missCount = 0;
  for (const char* op : operations) {
    // Only a miss that reported the counter is counted. Read through counterValue, an absent
    // counter would be 0 and look like a goal met.
    if (const Result* e = lookup(std::string(op) + "/Miss"); e && e->counters.count("allocs")) {
      missAllocs = std::max(missAllocs, e->counters.at("allocs"));
      ++missCount;
    }
  }
  if (missCount > 0) {
    std::fprintf(out, "  allocs per Miss (highest of the %d)              %8.2f   goal 0        %s\n", missCount,
                 missAllocs, verdict(missAllocs == 0));
  }
  if (kennzahlHit != nullptr && kennzahlHit->counters.count("allocs")) {
    const double a = kennzahlHit->counters.at("allocs");
    std::fprintf(out, "  allocs per getKennzahlMetaInformation Hit       %8.2f   goal <= 1.5   %s\n", a,
                 verdict(a <= 1.5));
  }
  const Result* mixHit = lookup("Mix/getKennzahlMetaInformation/Hit/reused");
  if (const Result* sqlite = lookup("Mix/getKennzahlMetaInformation/Hit/reused/SQLite");
      mixHit != nullptr && sqlite != nullptr) {
    const double x = sqlite->cpuNs / mixHit->cpuNs;
    std::fprintf(out, "  Mix: SQLite / Kennzahl Hit (reused)             %8.2f   goal >= 4     %s\n", x,
                 verdict(x >= 4));
  }
  if (mixHit != nullptr) {
    const double a = mixHit->counterValue("allocs");
    std::fprintf(out, "  Mix: allocs per Kennzahl Hit (reused)           %8.2f   goal <= 1.3   %s\n", a,
                 verdict(a <= 1.3));
  }
  double mixMissAllocs = 0;
  int mixMissCount = 0;
  for (const char* op : operations) {
    for (const char* record : records) {
      if (const Result* e = lookup(std::string("Mix/") + op + "/Miss/" + record)) {
        mixMissAllocs = std::max(mixMissAllocs, e->counterValue("allocs"));
        ++mixMissCount;
      }
    }
  }
  if (mixMissCount > 0) {
    std::fprintf(out, "  Mix: allocs per Miss (highest of the %d)         %7.2f   goal 0        %s\n", mixMissCount,
                 mixMissAllocs, verdict(mixMissAllocs == 0));
  }
  // The suffix is the library's mark for a benchmark that sets its own time. That time arrives as
  // real time, hence realNs here and not cpuNs.
  if (const Result* e = lookup("Build/First/manual_time")) {
    const double us = e->realNs / 1000;
    std::fprintf(out, "  first Build (freshly loaded), us                %8.1f   goal <= 100   %s\n", us,
                 verdict(us <= 100));
    const double kib = e->counterValue("heap_bytes") / 1024;
    std::fprintf(out, "  heap after the Build, KiB                       %8.1f   goal <= 120   %s\n", kib,
                 verdict(kib <= 120));
  }
  const Result* further = lookup("Build/Further");
  if (further != nullptr) {
    std::fprintf(out, "  further Build, us                               %8.1f\n", further->cpuNs / 1000);
  }
  // The lowest any construction can reach: what the field index's types
  // force, plus everything the first construction does besides the index.
  double buildBoundUs = 0;
  double teardownBoundUs = 0;  // dropping the index, which the unload does
  const Result* fieldIndex = lookup("Build/FieldIndex");
  if (const Result* indexFloor = lookup("Build/FieldIndex/Floor"); fieldIndex != nullptr && indexFloor != nullptr) {
    std::fprintf(out, "  FieldIndex fill / Floor (%.1f / %.1f us)        %8.2f\n", fieldIndex->cpuNs / 1000,
                 indexFloor->cpuNs / 1000, fieldIndex->cpuNs / indexFloor->cpuNs);
    // The counter is in microseconds already, unlike the times, which are divided by 1000.
    const double teardownUs = fieldIndex->counterValue("teardown_us");
    teardownBoundUs = indexFloor->counterValue("teardown_us");
    std::fprintf(out, "  FieldIndex teardown / Floor (%.1f / %.1f us)    %8.2f\n", teardownUs, teardownBoundUs,
                 teardownBoundUs > 0 ? teardownUs / teardownBoundUs : 0.0);
    if (further != nullptr) {
      // With a floor of 60 us and a further Build of 15 us the bound is 75 us. It stays 0 if one
      // of the benchmarks is absent, and the load cycle's bound below is then left out.
      buildBoundUs = (indexFloor->cpuNs + further->cpuNs) / 1000;
      std::fprintf(out, "  lower bound first Build (Floor + further), us   %8.1f   %s\n", buildBoundUs,
                   buildBoundUs > 100 ? "already above 100" : "below 100");
    }
  }
  // The fixed number of iterations is part of the name and is not cut by withoutRepeats, so
  // changing it at the registration means changing it here and in the floor's name too.
  if (const Result* e = lookup("LoadCycle/iterations:1000/manual_time")) {
    const double us = e->realNs / 1000;
    std::fprintf(out, "  load+register+query+unload, us                  %8.1f   goal <= 300   %s\n", us,
                 verdict(us <= 300));
    if (const Result* b = lookup("LoadCycle/Floor/iterations:1000/manual_time"); b != nullptr && buildBoundUs > 0) {
      // Bare load and unload plus the least that building and dropping the index can take: 150 +
      // 75 + 20 us gives 245, below the goal of 300.
      const double boundUs = b->realNs / 1000 + buildBoundUs + teardownBoundUs;
      std::fprintf(out, "  only load+unload, us                            %8.1f\n", b->realNs / 1000);
      std::fprintf(out, "  lower bound LoadCycle (that + build and teardown), us%8.1f   %s\n", boundUs,
                   boundUs > 300 ? "already above 300" : "below 300");
    }
    const double w = e->counterValue("heap_growth_bytes");
    std::fprintf(out, "  heap growth over 1000 load cycles, bytes       %8.0f   goal 0        %s\n", w,
                 verdict(w == 0));
  }

  std::fprintf(out, "\nThroughput per thread (wall time), efficiency = per thread relative to 1 thread\n");
  std::fprintf(out, "%8s %14s %14s %10s %10s %12s\n", "Threads", "Service/s/T", "Floor/s/T", "Eff.Serv.", "Eff.Floor",
               "Serv/Floor");
  const Result* s1 = lookup("Throughput/getKennzahlMetaInformation/real_time/threads:1");
  const Result* b1 = lookup("Throughput/Floor/real_time/threads:1");
  for (const int n : threadCounts) {
    const std::string suffix = "/real_time/threads:" + std::to_string(n);
    const Result* s = lookup("Throughput/getKennzahlMetaInformation" + suffix);
    const Result* b = lookup("Throughput/Floor" + suffix);
    if (s == nullptr || b == nullptr || s1 == nullptr || b1 == nullptr) {
      continue;
    }
    // realNs is the wall time per call of all threads together.
    const double servicePerThread = 1e9 / s->realNs / n;
    const double floorPerThread = 1e9 / b->realNs / n;
    // With 4 threads and 25 ns per call of all together, 40 million calls a second are made, 10
    // million by each thread. If one thread alone needs 80 ns, it makes 12.5 million, and the
    // efficiency is 10 / 12.5 = 0.8.
    const double effS = servicePerThread / (1e9 / s1->realNs);
    const double effB = floorPerThread / (1e9 / b1->realNs);
    // Dividing by the floor's efficiency takes out what the machine itself loses with more
    // threads: 0.76 against 0.80 gives 0.95. Only the row for 8 threads is held to a goal.
    std::fprintf(out, "%8d %14.0f %14.0f %10.2f %10.2f %12.2f%s\n", n, servicePerThread, floorPerThread, effS, effB,
                 effS / effB, n == 8 ? (effS / effB >= 0.9 ? "   goal >= 0.9 yes" : "   goal >= 0.9 NO") : "");
  }
  ConsoleReporter::Finalize();
}

}  // namespace feldstamm::bench
