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
#  include "bench/SqlitePeer.h"
#endif

namespace feldstamm::bench {

namespace {

using kova::data::KennzahlMetaInformation;

const Veranlagungszeitraum year2010(2010, "YYYY");
// Only getFormulare/Miss asks for this year. The misses of the lookups by field stay in 2010 and
// ask for missId instead.
const Veranlagungszeitraum year2001(2001, "YYYY");
const Unterfallart advanceReturn(58);

// Hits: the typical query "09" (on both forms). Misses: a field id the
// year does not have; for the forms, a year without forms.
const KovaString hitId("09");
const KovaString missId("ZZ");
// The keys are built from the ids above, so the ids must stay declared before them: constants of
// one source file are initialised in the order they are written.
const FeldSchluessel hitKey(hitId, 0, 0);
const FeldSchluessel missKey(missId, 0, 0);

// The result of the call is not looked at, so hitKey has to be a key the service finds; otherwise
// the floor would copy a record that holds no answer.
KennzahlMetaInformation foundInfo() {
  KennzahlMetaInformation info;
  service().getKennzahlMetaInformation(advanceReturn, year2010, hitKey, info);
  return info;
}

// Built by the first call and then only read, which lets the floor's threads share it.
const KennzahlAnswer& kennzahlAnswer() {
  static const KennzahlAnswer answer(foundInfo());
  return answer;
}

// The service writes its answer into an object passed to it, so a lambda makes the call and the
// finished form can be kept const.
const kova::common::Formular& formAnswer() {
  static const kova::common::Formular answer = [] {
    kova::common::Formular form;
    service().getFormularFuerFeld(advanceReturn, year2010, hitId, form);
    return form;
  }();
  return answer;
}

// --- getKennzahlMetaInformation

void kennzahlQuery(benchmark::State& state, const FeldSchluessel& key) {
  // The record is made inside the lambda, so making and dropping it belongs to the call, as it
  // does in the floors. Otherwise the ratio of the two would not compare like with like.
  measureCalls(state, [&] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(advanceReturn, year2010, key, info));
    // Handing over the address makes the compiler assume that the record is read, so it cannot
    // drop the writes to it.
    benchmark::DoNotOptimize(&info);
  });
}

void kennzahlFloor(benchmark::State& state) {
  // Fetched before the lambda, so that the floor's calls do not include the check whether the
  // static is already built.
  const KennzahlAnswer& answer = kennzahlAnswer();
  measureCalls(state, [&] {
    KennzahlMetaInformation info;
    answer.fill(info);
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

void formatQuery(benchmark::State& state, const KovaString& fieldId) {
  measureCalls(state, [&] {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(service().getFeldFormat(advanceReturn, year2010, fieldId, format));
    benchmark::DoNotOptimize(&format);
  });
}

void formatFloor(benchmark::State& state) {
  // Taken out of the answer beforehand, which leaves a single assignment of the format to be
  // measured.
  const FeldFormat found = kennzahlAnswer().format;
  measureCalls(state, [&] {
    FeldFormat format('\0');
    format = found;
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

void formularFuerFeldQuery(benchmark::State& state, const Veranlagungszeitraum& period, const KovaString& fieldId) {
  measureCalls(state, [&] {
    kova::common::Formular form;
    benchmark::DoNotOptimize(service().getFormularFuerFeld(advanceReturn, period, fieldId, form));
    benchmark::DoNotOptimize(&form);
  });
}

void hatFormularQuery(benchmark::State& state, const Veranlagungszeitraum& period, const KovaString& fieldId) {
  // There is no output object to provide here; the returned value alone keeps the call from being
  // optimised away.
  measureCalls(state, [&] { benchmark::DoNotOptimize(service().hatFormularFuerFeld(advanceReturn, period, fieldId)); });
}

// The caller's form (hatFormularFuerFeld makes its own) and the found one
// assigned to it.
void formFloor(benchmark::State& state) {
  const kova::common::Formular& found = formAnswer();
  measureCalls(state, [&] {
    kova::common::Formular form;
    form = found;
    benchmark::DoNotOptimize(&form);
  });
}

void formMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    kova::common::Formular form;
    benchmark::DoNotOptimize(&form);
  });
}

// --- getFormulare

void formulareQuery(benchmark::State& state, const Veranlagungszeitraum& period) {
  measureCalls(state, [&] { benchmark::DoNotOptimize(service().getFormulare(advanceReturn, period)); });
}

// Builds a list of exactly one form, so it is a fitting floor only for a year that answers with
// one form.
void formsFloor(benchmark::State& state) {
  const kova::common::Formular& found = formAnswer();
  measureCalls(state, [&] {
    std::list<kova::common::Formular> forms;
    forms.push_back(found);
    benchmark::DoNotOptimize(&forms);
  });
}

void formsMissFloor(benchmark::State& state) {
  measureCalls(state, [] {
    std::list<kova::common::Formular> forms;
    benchmark::DoNotOptimize(&forms);
  });
}

#ifdef FELDSTAMM_BENCH_SQLITE
// The peer is asked without an Unterfallart. Its answers are compared with the service's for
// advanceReturn alone.
void sqliteQuery(benchmark::State& state, const FeldSchluessel& key) {
  SqlitePeer& db = sqlite();
  measureCalls(state, [&] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(db.getKennzahlMetaInformation(year2010, key, info));
    benchmark::DoNotOptimize(&info);
  });
}

// The peer must give the service's answers, or the comparison means nothing.
void checkSqliteAnswers() {
  // Nine years, seven ids and three line indices make 189 queries, each put to both sides.
  for (int year = 2002; year <= 2010; ++year) {
    const Veranlagungszeitraum period(year, "YYYY");
    for (const char* fieldId : {"09", "10", "21", "35", "38", "BERATER_ORT", "ZZ"}) {
      for (const std::uint32_t lineIndex : {0u, 1u, 5u}) {
        const FeldSchluessel key(fieldId, 0, lineIndex);
        KennzahlMetaInformation fromService;
        KennzahlMetaInformation fromSqlite;
        const bool a = service().getKennzahlMetaInformation(advanceReturn, period, key, fromService);
        const bool b = sqlite().getKennzahlMetaInformation(period, key, fromSqlite);
        // The records are compared after a miss too, so both sides must also leave the caller's
        // record with the same values when they find nothing.
        if (a != b || !sameValues(fromService, fromSqlite)) {
          std::cerr << "SQLite peer differs from the service for " << year << " " << fieldId << "\n";
          std::exit(EXIT_FAILURE);
        }
      }
    }
  }
}
#endif

// --- threads: the hit and its floor, throughput per thread

void withThreads(benchmark::internal::Benchmark* b) {
  // Throughput is read from wall time, and UseRealTime also puts real_time into the name:
  // Throughput/Floor/real_time/threads:8 is what RatioReporter looks up.
  repeated(b->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime());
}

}  // namespace

// From the factory export, which the program links in, as the host gets it.
const kova::service::FeldInfoDatenService& service() {
  // The export is asked once and its pointer kept; nothing here deletes the object. The benchmarks
  // call service() inside the measured lambda, so the small check of this static is part of their
  // times.
  static const kova::service::FeldInfoDatenService* const instance = PLUGIN_NAMESPACE_get_feldinfo_service_instance();
  return *instance;
}

#ifdef FELDSTAMM_BENCH_SQLITE
// One database for the whole program, made at the first use. That is checkSqliteAnswers if no
// other caller comes earlier, so the queries measured later find it ready.
SqlitePeer& sqlite() {
  static SqlitePeer instance;
  return instance;
}
#endif

void registerServiceBenchmarks() {
  // Answers first, so that no benchmark pays for building them.
  kennzahlAnswer();
  formAnswer();

  // A floor bears the name of its query with /Floor added, and SQLite's with /SQLite.
  // RatioReporter pairs them by these endings, so a query and its peers must be renamed together.
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit", kennzahlQuery, hitKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit/Floor", kennzahlFloor));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss", kennzahlQuery, missKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss/Floor", kennzahlMissFloor));
#ifdef FELDSTAMM_BENCH_SQLITE
  // Runs during registration, so a peer with differing answers ends the program before any of
  // these benchmarks has started.
  checkSqliteAnswers();
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Hit/SQLite", sqliteQuery, hitKey));
  repeated(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Miss/SQLite", sqliteQuery, missKey));
#endif

  repeated(benchmark::RegisterBenchmark("getFeldFormat/Hit", formatQuery, hitId));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Hit/Floor", formatFloor));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Miss", formatQuery, missId));
  repeated(benchmark::RegisterBenchmark("getFeldFormat/Miss/Floor", formatMissFloor));

  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Hit", formularFuerFeldQuery, year2010, hitId));
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Hit/Floor", formFloor));
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Miss", formularFuerFeldQuery, year2010, missId));
  repeated(benchmark::RegisterBenchmark("getFormularFuerFeld/Miss/Floor", formMissFloor));

  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Hit", hatFormularQuery, year2010, hitId));
  // Shares its floors with getFormularFuerFeld: the caller has no form here, but the cost of one
  // is still counted.
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Hit/Floor", formFloor));
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Miss", hatFormularQuery, year2010, missId));
  repeated(benchmark::RegisterBenchmark("hatFormularFuerFeld/Miss/Floor", formMissFloor));

  repeated(benchmark::RegisterBenchmark("getFormulare/Hit", formulareQuery, year2010));
  repeated(benchmark::RegisterBenchmark("getFormulare/Hit/Floor", formsFloor));
  // The miss comes from the year and not from a field id, as this operation takes none.
  repeated(benchmark::RegisterBenchmark("getFormulare/Miss", formulareQuery, year2001));
  repeated(benchmark::RegisterBenchmark("getFormulare/Miss/Floor", formsMissFloor));

  // The same functions as Hit and its floor, now run by several threads at once on the one service
  // instance and the one kept answer. What they lose per thread beyond the floor's loss is the
  // service's own.
  withThreads(benchmark::RegisterBenchmark("Throughput/getKennzahlMetaInformation", kennzahlQuery, hitKey));
  withThreads(benchmark::RegisterBenchmark("Throughput/Floor", kennzahlFloor));
}

}  // namespace feldstamm::bench
