/*
 * Prints the usual console output of the benchmarks and afterwards sets their results in relation
 * to each other. ReportRuns stores the times and counters of each usable run under the benchmark's
 * name, and Finalize looks them up by name to print tables, goals and lower bounds. The names put
 * together here must therefore match the registered ones exactly, including suffixes such as
 * "/manual_time" or "/threads:8". A benchmark that was filtered out has no entry, and the rows
 * that depend on it are left out or show 0.0 in its columns. A missed goal only prints "NEIN" and
 * changes nothing else.
 */
#include "bench/Verhaeltnisse.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace feldstamm::bench {

namespace {

// These strings are parts of benchmark names as well as row labels, so a changed spelling here
// makes the lookups come back empty.
constexpr const char* operationen[] = {"getKennzahlMetaInformation", "getFeldFormat", "getFormularFuerFeld",
                                       "hatFormularFuerFeld", "getFormulare"};
constexpr int threadZahlen[] = {1, 2, 4, 8};
// How the caller's output object lives in a mix benchmark.
constexpr const char* saetze[] = {"wiederverwendet", "neu"};

// The multiplier is the number of units in a second, so 2.5 us become 2.5 * 1e9 / 1e6 = 2500 ns.
double inNs(double zeit, benchmark::TimeUnit einheit) { return zeit * 1e9 / benchmark::GetTimeUnitMultiplier(einheit); }

// The name without its "/repeats:N" part, so that a benchmark is found by
// the same name however often it runs.
std::string ohneWiederholungen(std::string name) {
  // Cuts from "/repeats:" up to the next slash, so "A/repeats:5/manual_time" becomes
  // "A/manual_time". Without a further slash the count runs past the end, and erase stops at the
  // end of the string.
  const std::size_t anfang = name.find("/repeats:");
  if (anfang != std::string::npos) {
    name.erase(anfang, name.find('/', anfang + 1) - anfang);
  }
  return name;
}

const char* erfuellt(bool ja) { return ja ? "ja" : "NEIN"; }

}  // namespace

// Colour is used only if stdout is a terminal, which keeps escape codes out of redirected output.
VerhaeltnisReporter::VerhaeltnisReporter()
    : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

void VerhaeltnisReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  // Of a benchmark run several times, the median counts.
  for (const Run& run : runs) {
    // Other aggregates, such as the mean or the standard deviation, are skipped, since they would
    // overwrite the result under the same name.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
      continue;
    }
    // If the batch ends in aggregates, its single repetitions are passed over in favour of the
    // median. If the median comes in a later call instead, it replaces what the repetitions
    // stored, because both use the same key.
    if (!median && runs.size() > 1 && runs.back().run_type == Run::RT_Aggregate) {
      continue;
    }
    Ergebnis& e = ergebnisse[ohneWiederholungen(run.run_name.str())];
    e.cpuNs = inNs(run.GetAdjustedCPUTime(), run.time_unit);
    e.realNs = inNs(run.GetAdjustedRealTime(), run.time_unit);
    for (const auto& [name, zaehler] : run.counters) {
      e.zaehler[name] = zaehler.value;
    }
  }
}

// Null means that the benchmark has no usable result, so callers must test before they read. The
// pointer leads into the map itself.
const VerhaeltnisReporter::Ergebnis* VerhaeltnisReporter::finde(const std::string& name) const {
  const auto it = ergebnisse.find(name);
  return it == ergebnisse.end() ? nullptr : &it->second;
}

void VerhaeltnisReporter::Finalize() {
  std::FILE* out = stdout;
  std::fprintf(out, "\nVerhaeltnisse dieses Laufs (CPU-Zeit je Aufruf)\n");
  std::fprintf(out, "%-28s %-12s %10s %10s %8s %8s\n", "Operation", "Fall", "ns", "Boden ns", "xBoden", "allocs");
  for (const char* op : operationen) {
    for (const char* fall : {"Treffer", "Fehlanzeige"}) {
      const std::string name = std::string(op) + "/" + fall;
      const Ergebnis* e = finde(name);
      const Ergebnis* boden = finde(name + "/Boden");
      if (e == nullptr) {
        continue;
      }
      const double allocs = e->zaehlerWert("allocs");
      // xBoden is the operation's time over its floor, so 45 ns over a floor of 5 ns gives 9.0.
      // Without a floor both columns show 0.0, which is not a measurement.
      std::fprintf(out, "%-28s %-12s %10.1f %10.1f %8.1f %8.2f\n", op, fall, e->cpuNs, boden ? boden->cpuNs : 0.0,
                   boden ? e->cpuNs / boden->cpuNs : 0.0, allocs);
    }
  }

  std::fprintf(out, "\nMischungen: je Aufruf ueber die Mischung, der Satz des Aufrufers wiederverwendet oder neu\n");
  std::fprintf(out, "%-28s %-12s %-16s %10s %10s %8s %10s %8s %8s\n", "Operation", "Fall", "Satz", "ns", "Boden ns",
               "xBoden", "SQLite ns", "xSQLite", "allocs");
  for (const char* op : operationen) {
    for (const char* fall : {"Treffer", "Fehlanzeige"}) {
      for (const char* satz : saetze) {
        const std::string name = std::string("Mischung/") + op + "/" + fall + "/" + satz;
        const Ergebnis* e = finde(name);
        if (e == nullptr) {
          continue;
        }
        // Floor and peer are looked up for the same handling of the caller's record, so reused is
        // never divided by new.
        const Ergebnis* boden = finde(name + "/Boden");
        const Ergebnis* sqlite = finde(name + "/SQLite");
        // The two ratios point in opposite directions: xBoden is operation over floor, xSQLite is
        // SQLite over operation. With 50 ns, a floor of 10 ns and 400 ns for SQLite they are 5.0
        // and 8.0, and a faster operation lowers the first and raises the second.
        std::fprintf(out, "%-28s %-12s %-16s %10.1f %10.1f %8.1f %10.1f %8.1f %8.2f\n", op, fall, satz, e->cpuNs,
                     boden ? boden->cpuNs : 0.0, boden ? e->cpuNs / boden->cpuNs : 0.0, sqlite ? sqlite->cpuNs : 0.0,
                     sqlite ? sqlite->cpuNs / e->cpuNs : 0.0, e->zaehlerWert("allocs"));
      }
    }
  }

  std::fprintf(out, "\nZiele\n");
  const Ergebnis* treffer = finde("getKennzahlMetaInformation/Treffer");
  const Ergebnis* boden = finde("getKennzahlMetaInformation/Treffer/Boden");
  if (treffer != nullptr && boden != nullptr) {
    // The goal is tested on the unrounded value, so 9.004 prints as 9.00 and still gets "NEIN".
    const double x = treffer->cpuNs / boden->cpuNs;
    std::fprintf(out, "  getKennzahlMetaInformation Treffer / Boden        %8.2f   Ziel <= 9     %s\n", x,
                 erfuellt(x <= 9));
  }
  // The else branch is also taken if the hit itself has no result, because the ratio needs both
  // times.
  if (const Ergebnis* sqlite = finde("getKennzahlMetaInformation/Treffer/SQLite"); treffer != nullptr && sqlite) {
    const double x = sqlite->cpuNs / treffer->cpuNs;
    std::fprintf(out, "  SQLite / getKennzahlMetaInformation Treffer      %8.2f   Ziel >= 4     %s\n", x,
                 erfuellt(x >= 4));
  } else {
    std::fprintf(out, "  SQLite: nicht gemessen (ohne SQLite3 gebaut oder nicht ausgewaehlt)\n");
  }
  double fehlAllocs = 0;
  int fehlanzeigen = 0;
  for (const char* op : operationen) {
    // Only results that carry the counter are taken, so a missing counter does not pass for zero
    // allocations. The number of them is printed with the goal.
    if (const Ergebnis* e = finde(std::string(op) + "/Fehlanzeige"); e && e->zaehler.count("allocs")) {
      // The highest value counts, so one operation that allocates on a miss is enough to fail the
      // goal for all.
      fehlAllocs = std::max(fehlAllocs, e->zaehler.at("allocs"));
      ++fehlanzeigen;
    }
  }
  if (fehlanzeigen > 0) {
    std::fprintf(out, "  allocs je Fehlanzeige (hoechstes der %d)         %8.2f   Ziel 0        %s\n", fehlanzeigen,
                 fehlAllocs, erfuellt(fehlAllocs == 0));
  }
  if (treffer != nullptr && treffer->zaehler.count("allocs")) {
    const double a = treffer->zaehler.at("allocs");
    std::fprintf(out, "  allocs je getKennzahlMetaInformation Treffer     %8.2f   Ziel <= 1.5   %s\n", a,
                 erfuellt(a <= 1.5));
  }
  const Ergebnis* mischTreffer = finde("Mischung/getKennzahlMetaInformation/Treffer/wiederverwendet");
  if (const Ergebnis* sqlite = finde("Mischung/getKennzahlMetaInformation/Treffer/wiederverwendet/SQLite");
      mischTreffer != nullptr && sqlite != nullptr) {
    const double x = sqlite->cpuNs / mischTreffer->cpuNs;
    std::fprintf(out, "  Mischung: SQLite / Kennzahl-Treffer (wiederv.)   %8.2f   Ziel >= 4     %s\n", x,
                 erfuellt(x >= 4));
  }
  if (mischTreffer != nullptr) {
    const double a = mischTreffer->zaehlerWert("allocs");
    std::fprintf(out, "  Mischung: allocs je Kennzahl-Treffer (wiederv.)  %8.2f   Ziel <= 1.3   %s\n", a,
                 erfuellt(a <= 1.3));
  }
  double mischFehlAllocs = 0;
  int mischFehlanzeigen = 0;
  for (const char* op : operationen) {
    for (const char* satz : saetze) {
      // Runs over both kinds of record for each operation, so up to 5 * 2 = 10 results enter the
      // maximum.
      if (const Ergebnis* e = finde(std::string("Mischung/") + op + "/Fehlanzeige/" + satz)) {
        mischFehlAllocs = std::max(mischFehlAllocs, e->zaehlerWert("allocs"));
        ++mischFehlanzeigen;
      }
    }
  }
  if (mischFehlanzeigen > 0) {
    std::fprintf(out, "  Mischung: allocs je Fehlanzeige (hoechstes der %d) %7.2f   Ziel 0        %s\n",
                 mischFehlanzeigen, mischFehlAllocs, erfuellt(mischFehlAllocs == 0));
  }
  if (const Ergebnis* e = finde("Aufbau/Erster/manual_time")) {
    // With manual timing the measured span is reported as real time, so realNs is read here and
    // not cpuNs.
    const double us = e->realNs / 1000;
    std::fprintf(out, "  erster Aufbau (frisch geladen), us               %8.1f   Ziel <= 100   %s\n", us,
                 erfuellt(us <= 100));
    const double kib = e->zaehlerWert("heap_bytes") / 1024;
    std::fprintf(out, "  Heap nach dem Aufbau, KiB                        %8.1f   Ziel <= 120   %s\n", kib,
                 erfuellt(kib <= 120));
  }
  const Ergebnis* weiterer = finde("Aufbau/Weiterer");
  if (weiterer != nullptr) {
    std::fprintf(out, "  weiterer Aufbau, us                              %8.1f\n", weiterer->cpuNs / 1000);
  }
  // The lowest any construction can reach: what the field index's types
  // force, plus everything the first construction does besides the index.
  double aufbauGrenzeUs = 0;
  double abbauGrenzeUs = 0;  // dropping the index, which the unload does
  const Ergebnis* feldindex = finde("Aufbau/Feldindex");
  if (const Ergebnis* indexBoden = finde("Aufbau/Feldindex/Boden"); feldindex != nullptr && indexBoden != nullptr) {
    std::fprintf(out, "  Feldindex fuellen / Boden (%.1f / %.1f us)      %8.2f\n", feldindex->cpuNs / 1000,
                 indexBoden->cpuNs / 1000, feldindex->cpuNs / indexBoden->cpuNs);
    // This counter is already in microseconds, unlike cpuNs, and so is not divided by 1000.
    const double abbauUs = feldindex->zaehlerWert("abbau_us");
    abbauGrenzeUs = indexBoden->zaehlerWert("abbau_us");
    std::fprintf(out, "  Feldindex abbauen / Boden (%.1f / %.1f us)      %8.2f\n", abbauUs, abbauGrenzeUs,
                 abbauGrenzeUs > 0 ? abbauUs / abbauGrenzeUs : 0.0);
    if (weiterer != nullptr) {
      // Adds the floor of filling the index to the cost of a further construction. With 40000 ns
      // and 5000 ns the bound is 45 us and the row says "unter 100". Above 100 the goal for the
      // first construction is out of reach for this run.
      aufbauGrenzeUs = (indexBoden->cpuNs + weiterer->cpuNs) / 1000;
      std::fprintf(out, "  Untergrenze erster Aufbau (Boden + weiterer), us %8.1f   %s\n", aufbauGrenzeUs,
                   aufbauGrenzeUs > 100 ? "schon ueber 100" : "unter 100");
    }
  }
  if (const Ergebnis* e = finde("Ladezyklus/iterations:1000/manual_time")) {
    const double us = e->realNs / 1000;
    std::fprintf(out, "  laden+registrieren+Abfrage+entladen, us          %8.1f   Ziel <= 300   %s\n", us,
                 erfuellt(us <= 300));
    // aufbauGrenzeUs is above 0 only if the index floor and the further construction were both
    // measured, so the bound is not printed with its construction part missing.
    if (const Ergebnis* b = finde("Ladezyklus/Boden/iterations:1000/manual_time"); b != nullptr && aufbauGrenzeUs > 0) {
      // Bare loading and unloading plus building and dropping the index: 200 + 45 + 10 us give 255
      // us, which is "unter 300".
      const double grenzeUs = b->realNs / 1000 + aufbauGrenzeUs + abbauGrenzeUs;
      std::fprintf(out, "  nur laden+entladen, us                           %8.1f\n", b->realNs / 1000);
      std::fprintf(out, "  Untergrenze Ladezyklus (das + Auf- und Abbau), us%8.1f   %s\n", grenzeUs,
                   grenzeUs > 300 ? "schon ueber 300" : "unter 300");
    }
    // The goal is exactly 0, so even one byte of growth over the cycles gives "NEIN".
    const double w = e->zaehlerWert("heap_wachstum_bytes");
    std::fprintf(out, "  Heap-Wachstum ueber 1000 Ladezyklen, Bytes       %8.0f   Ziel 0        %s\n", w,
                 erfuellt(w == 0));
  }

  std::fprintf(out, "\nDurchsatz je Thread (Wandzeit), Effizienz = je Thread relativ zu 1 Thread\n");
  std::fprintf(out, "%8s %14s %14s %10s %10s %12s\n", "Threads", "Service/s/T", "Boden/s/T", "Eff.Serv.", "Eff.Boden",
               "Serv/Boden");
  // The runs on one thread are the base of both efficiencies. If either is missing, the loop below
  // prints no row at all.
  const Ergebnis* s1 = finde("Durchsatz/getKennzahlMetaInformation/real_time/threads:1");
  const Ergebnis* b1 = finde("Durchsatz/Boden/real_time/threads:1");
  for (const int n : threadZahlen) {
    const std::string suffix = "/real_time/threads:" + std::to_string(n);
    const Ergebnis* s = finde("Durchsatz/getKennzahlMetaInformation" + suffix);
    const Ergebnis* b = finde("Durchsatz/Boden" + suffix);
    if (s == nullptr || b == nullptr || s1 == nullptr || b1 == nullptr) {
      continue;
    }
    // realNs is the wall time per call of all threads together.
    const double sJeThread = 1e9 / s->realNs / n;
    const double bJeThread = 1e9 / b->realNs / n;
    // Efficiency is the throughput per thread relative to the run on one thread. At 25 ns per call
    // on 4 threads, each thread makes 1e9 / 25 / 4 = 10 million calls a second. Against 80 ns on
    // one thread, or 12.5 million, that is 0.80.
    const double effS = sJeThread / (1e9 / s1->realNs);
    const double effB = bJeThread / (1e9 / b1->realNs);
    // Dividing by the floor's efficiency takes out what the machine itself loses with more
    // threads: 0.76 against 0.80 gives 0.95. The goal is judged only in the row for 8 threads.
    std::fprintf(out, "%8d %14.0f %14.0f %10.2f %10.2f %12.2f%s\n", n, sJeThread, bJeThread, effS, effB, effS / effB,
                 n == 8 ? (effS / effB >= 0.9 ? "   Ziel >= 0.9 ja" : "   Ziel >= 0.9 NEIN") : "");
  }
  // This override replaces the base class's method, so the base's own closing step has to be
  // called explicitly.
  ConsoleReporter::Finalize();
}

}  // namespace feldstamm::bench
