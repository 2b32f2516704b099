// The service's five operations as the host calls them, each hit and miss
// beside its floor: what copying an answer already found costs, with the same
// output objects the caller provides. The Kennzahl lookup also beside an
// in-memory SQLite database with the same answers, and on 1 to 8 threads.
#include "bench/ServiceBenchmark.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <list>
#include <string>

#include "bench/KennzahlAnswer.h"
#include "bench/Measurement.h"
#include "host/interface/PluginContract.h"
#ifdef FELDSTAMM_BENCH_SQLITE
#  include "bench/SqliteKennzahlen.h"
#endif

namespace feldstamm::bench {

namespace {

using kova::data::KennzahlMetaInformation;

// The arguments are built once at namespace scope, so no measured call pays for making them, and
// the threads of the throughput benchmarks share them as constants.
const Veranlagungszeitraum jahr2010(2010, "YYYY");
const Veranlagungszeitraum jahr2001(2001, "YYYY");
const Unterfallart ustva(58);

// Hits: the typical query "09" (on both forms). Misses: a field id the
// year does not have; for the forms, a year without forms.
const KovaString hitId("09");
const KovaString missId("ZZ");
// The keys are built from the ids above and must stay below them, since objects of one source file
// are initialised in the order of their definitions.
const FeldSchluessel hitKey(hitId, 0, 0);
const FeldSchluessel missKey(missId, 0, 0);

KennzahlMetaInformation foundInfo() {
  KennzahlMetaInformation info;
  service().getKennzahlMetaInformation(ustva, jahr2010, hitKey, info);
  return info;
}

// The static is filled by one real lookup at the first call and only read afterwards, so the floor
// copies the very content that the hit delivers.
const KennzahlAnswer& kennzahlAnswer() {
  static const KennzahlAnswer antwort(foundInfo());
  return antwort;
}

const kova::common::Formular& formAnswer() {
  static const kova::common::Formular antwort = [] {
    kova::common::Formular formular;
    service().getFormularFuerFeld(ustva, jahr2010, hitId, formular);
    return formular;
  }();
  return antwort;
}

// --- getKennzahlMetaInformation

void kennzahlQuery(benchmark::State& state, const FeldSchluessel& schluessel) {
  measureCalls(state, [&] {
    // The record is made and destroyed inside the measured call, as in the floors, so that this
    // cost is on both sides of the ratio. Each thread works on a record of its own.
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(ustva, jahr2010, schluessel, info));
    // Handing the address over makes the record visible outside the call, which keeps the compiler
    // from dropping the writes to it.
    benchmark::DoNotOptimize(&info);
  });
}

void kennzahlFloor(benchmark::State& state) {
  // Fetched before the measurement, so that the check whether the static is initialised is not
  // part of the floor.
  const KennzahlAnswer& antwort = kennzahlAnswer();
  measureCalls(state, [&] {
    KennzahlMetaInformation info;
    antwort.fuelle(info);
    benchmark::DoNotOptimize(&info);
  });
}

// A miss answers with nothing: the caller's record made and dropped.
void kennzahlMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(&info);
  });
}

// --- getFeldFormat

void formatQuery(benchmark::State& state, const KovaString& kennung) {
  measureCalls(state, [&] {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(service().getFeldFormat(ustva, jahr2010, kennung, format));
    benchmark::DoNotOptimize(&format);
  });
}

void formatFloor(benchmark::State& state) {
  // The format comes from the Kennzahl answer for the same year and id. The local copy leaves just
  // one assignment to measure.
  const FeldFormat gefunden = kennzahlAnswer().format;
  measureCalls(state, [&] {
    FeldFormat format('\0');
    format = gefunden;
    benchmark::DoNotOptimize(&format);
  });
}

void formatMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(&format);
  });
}

// --- getFormularFuerFeld, hatFormularFuerFeld

void formularFuerFeldQuery(benchmark::State& state, const Veranlagungszeitraum& vz, const KovaString& kennung) {
  measureCalls(state, [&] {
    kova::common::Formular formular;
    benchmark::DoNotOptimize(service().getFormularFuerFeld(ustva, vz, kennung, formular));
    benchmark::DoNotOptimize(&formular);
  });
}

void hatFormularQuery(benchmark::State& state, const Veranlagungszeitraum& vz, const KovaString& kennung) {
  // There is no output object here, so the returned value alone keeps the call from being
  // optimised away.
  measureCalls(state, [&] { benchmark::DoNotOptimize(service().hatFormularFuerFeld(ustva, vz, kennung)); });
}

// The caller's form (hatFormularFuerFeld makes its own) and the found one
// assigned to it.
void formFloor(benchmark::State& state) {
  const kova::common::Formular& gefunden = formAnswer();
  measureCalls(state, [&] {
    kova::common::Formular formular;
    // Assigned to an existing form and not copy-constructed, because the caller's form already
    // exists when the service fills it.
    formular = gefunden;
    benchmark::DoNotOptimize(&formular);
  });
}

void formMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    kova::common::Formular formular;
    benchmark::DoNotOptimize(&formular);
  });
}

// --- getFormulare

void formulareQuery(benchmark::State& state, const Veranlagungszeitraum& vz) {
  measureCalls(state, [&] { benchmark::DoNotOptimize(service().getFormulare(ustva, vz)); });
}

void formsFloor(benchmark::State& state) {
  const kova::common::Formular& gefunden = formAnswer();
  measureCalls(state, [&] {
    std::list<kova::common::Formular> liste;
    // The list allocates a node for the copied form and frees it when the call ends, so both count
    // towards the floor.
    liste.push_back(gefunden);
    benchmark::DoNotOptimize(&liste);
  });
}

void formsMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    std::list<kova::common::Formular> liste;
    benchmark::DoNotOptimize(&liste);
  });
}

#ifdef FELDSTAMM_BENCH_SQLITE
void sqliteQuery(benchmark::State& state, const FeldSchluessel& schluessel) {
  // Fetched ahead of the loop, so that neither opening the database nor the check of the static is
  // measured.
  SqliteKennzahlen& db = sqlite();
  measureCalls(state, [&] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(db.getKennzahlMetaInformation(jahr2010, schluessel, info));
    benchmark::DoNotOptimize(&info);
  });
}

// The peer must give the service's answers, or the comparison means nothing.
void checkSqliteAnswers() {
  // Compares 9 years, 7 ids and 3 values of zeile, 189 lookups on each side. Both records are made
  // anew for every combination, so nothing left by an earlier answer can hide a difference.
  for (int jahr = 2002; jahr <= 2010; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    for (const char* kennung : {"09", "10", "21", "35", "38", "BERATER_ORT", "ZZ"}) {
      for (const std::uint32_t zeile : {0u, 1u, 5u}) {
        const FeldSchluessel schluessel(kennung, 0, zeile);
        KennzahlMetaInformation vomService;
        KennzahlMetaInformation vonSqlite;
        const bool a = service().getKennzahlMetaInformation(ustva, vz, schluessel, vomService);
        const bool b = sqlite().getKennzahlMetaInformation(vz, schluessel, vonSqlite);
        // The return values must agree as well as the records: a hit on one side and a miss on the
        // other is a difference even if the records compare equal.
        if (a != b || !gleich(vomService, vonSqlite)) {
          std::cerr << "SQLite peer differs from the service for " << jahr << " " << kennung << "\n";
          std::exit(EXIT_FAILURE);
        }
      }
    }
  }
}
#endif

// --- threads: the hit and its floor, throughput per thread

void withThreads(benchmark::internal::Benchmark* b) {
  // Threads adds one variant per count, and UseRealTime judges by wall time and puts "/real_time"
  // into the name. RatioReporter looks for exactly these names, with the single thread as its
  // base.
  repeated(b->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime());
}

}  // namespace

// From the factory export, which the program links in, as the host gets it.
const kova::service::FeldInfoDatenService& service() {
  // The factory is asked once and the pointer kept; nothing here deletes the instance. The
  // benchmarks call this function inside the measured part, so the static's initialisation check
  // belongs to the service's figures.
  static const kova::service::FeldInfoDatenService* const instance = PLUGIN_NAMESPACE_get_feldinfo_service_instance();
  return *instance;
}

#ifdef FELDSTAMM_BENCH_SQLITE
SqliteKennzahlen& sqlite() {
  // Built at the first call, which checkSqliteAnswers makes during registration, and shared by the
  // hit and the miss.
  static SqliteKennzahlen instance;
  return instance;
}
#endif

void registerServiceBenchmarks() {
  // Answers first, so that no benchmark pays for building them.
  kennzahlAnswer();
  formAnswer();

  // The part before "/Floor" or "/SQLite" must equal the operation's own name, because the report
  // finds the counterparts by appending these endings.
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit", kennzahlQuery, hitKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit/Floor", kennzahlFloor));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss", kennzahlQuery, missKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss/Floor", kennzahlMissFloor));
#ifdef FELDSTAMM_BENCH_SQLITE
  // Runs before the peer is registered, so a differing answer ends the program before any SQLite
  // figure exists.
  checkSqliteAnswers();
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit/SQLite", sqliteQuery, hitKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss/SQLite", sqliteQuery, missKey));
#endif

  repeated(benchmark::RegisterBenchmark("getFeldFormat/Hit", formatQuery, hitId));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Hit/Floor", formatFloor));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Miss", formatQuery, missId));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Miss/Floor", formatMissFloor));

  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Hit", formularFuerFeldQuery, jahr2010, hitId));
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Hit/Floor", formFloor));
  // The year is the same as for the hit and only the id changes, so this measures a miss caused by
  // the id.
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Miss", formularFuerFeldQuery, jahr2010, missId));
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Miss/Floor", formMissFloor));

  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Hit", hatFormularQuery, jahr2010, hitId));
  // The floor function is the one used for getFormularFuerFeld, registered again because the
  // report looks for a floor under each operation's name.
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Hit/Floor", formFloor));
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Miss", hatFormularQuery, jahr2010, missId));
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Miss/Floor", formMissFloor));

  repeated(benchmark::RegisterBenchmark("getFormulare/Hit", formulareQuery, jahr2010));
  repeated(benchmark::RegisterBenchmark("getFormulare/Hit/Floor", formsFloor));
  // getFormulare takes no field id, so here the year brings about the miss.
  repeated(benchmark::RegisterBenchmark("getFormulare/Miss", formulareQuery, jahr2001));
  repeated(benchmark::RegisterBenchmark("getFormulare/Miss/Floor", formsMissFloor));

  // Reuses the functions of the single-threaded hit and its floor, so both throughput figures
  // measure the same work as the first table.
  withThreads(benchmark::RegisterBenchmark("Throughput/getKennzahlMetaInformation", kennzahlQuery, hitKey));
  withThreads(benchmark::RegisterBenchmark("Throughput/Floor", kennzahlFloor));
}

}  // namespace feldstamm::bench
