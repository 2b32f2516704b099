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

#include "bench/KennzahlAntwort.h"
#include "bench/Messung.h"
#include "feldinfo/FeldInfoServiceErweiterungImpl.h"
#ifdef FELDSTAMM_BENCH_SQLITE
#  include "bench/SqliteKennzahlen.h"
#endif

namespace feldstamm::bench {

namespace {

using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;
using kova::data::KennzahlMetaInformation;

const Veranlagungszeitraum jahr2010(2010, "YYYY");
const Veranlagungszeitraum jahr2001(2001, "YYYY");
const Unterfallart ustva(58);

// Hits: the typical query "09" (on both forms). Misses: a field id the
// year does not have; for the forms, a year without forms.
const KovaString trefferKennung("09");
const KovaString fehlKennung("ZZ");
const FeldSchluessel trefferSchluessel(trefferKennung, 0, 0);
const FeldSchluessel fehlSchluessel(fehlKennung, 0, 0);

KennzahlMetaInformation gefundeneInfo() {
  KennzahlMetaInformation info;
  service().getKennzahlMetaInformation(ustva, jahr2010, trefferSchluessel, info);
  return info;
}

const KennzahlAntwort& kennzahlAntwort() {
  static const KennzahlAntwort antwort(gefundeneInfo());
  return antwort;
}

const kova::common::Formular& formularAntwort() {
  static const kova::common::Formular antwort = [] {
    kova::common::Formular formular;
    service().getFormularFuerFeld(ustva, jahr2010, trefferKennung, formular);
    return formular;
  }();
  return antwort;
}

// --- getKennzahlMetaInformation

void kennzahlAbfrage(benchmark::State& state, const FeldSchluessel& schluessel) {
  messeAufrufe(state, [&] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(ustva, jahr2010, schluessel, info));
    benchmark::DoNotOptimize(&info);
  });
}

void kennzahlBoden(benchmark::State& state) {
  const KennzahlAntwort& antwort = kennzahlAntwort();
  messeAufrufe(state, [&] {
    KennzahlMetaInformation info;
    antwort.fuelle(info);
    benchmark::DoNotOptimize(&info);
  });
}

// A miss answers with nothing: the caller's record made and dropped.
void kennzahlFehlBoden(benchmark::State& state) {
  messeAufrufe(state, [] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(&info);
  });
}

// --- getFeldFormat

void formatAbfrage(benchmark::State& state, const KovaString& kennung) {
  messeAufrufe(state, [&] {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(service().getFeldFormat(ustva, jahr2010, kennung, format));
    benchmark::DoNotOptimize(&format);
  });
}

void formatBoden(benchmark::State& state) {
  const FeldFormat gefunden = kennzahlAntwort().format;
  messeAufrufe(state, [&] {
    FeldFormat format('\0');
    format = gefunden;
    benchmark::DoNotOptimize(&format);
  });
}

void formatFehlBoden(benchmark::State& state) {
  messeAufrufe(state, [] {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(&format);
  });
}

// --- getFormularFuerFeld, hatFormularFuerFeld

void formularFuerFeldAbfrage(benchmark::State& state, const Veranlagungszeitraum& vz, const KovaString& kennung) {
  messeAufrufe(state, [&] {
    kova::common::Formular formular;
    benchmark::DoNotOptimize(service().getFormularFuerFeld(ustva, vz, kennung, formular));
    benchmark::DoNotOptimize(&formular);
  });
}

void hatFormularAbfrage(benchmark::State& state, const Veranlagungszeitraum& vz, const KovaString& kennung) {
  messeAufrufe(state, [&] { benchmark::DoNotOptimize(service().hatFormularFuerFeld(ustva, vz, kennung)); });
}

// The caller's form (hatFormularFuerFeld makes its own) and the found one
// assigned to it.
void formularBoden(benchmark::State& state) {
  const kova::common::Formular& gefunden = formularAntwort();
  messeAufrufe(state, [&] {
    kova::common::Formular formular;
    formular = gefunden;
    benchmark::DoNotOptimize(&formular);
  });
}

void formularFehlBoden(benchmark::State& state) {
  messeAufrufe(state, [] {
    kova::common::Formular formular;
    benchmark::DoNotOptimize(&formular);
  });
}

// --- getFormulare

void formulareAbfrage(benchmark::State& state, const Veranlagungszeitraum& vz) {
  messeAufrufe(state, [&] { benchmark::DoNotOptimize(service().getFormulare(ustva, vz)); });
}

void formulareBoden(benchmark::State& state) {
  const kova::common::Formular& gefunden = formularAntwort();
  messeAufrufe(state, [&] {
    std::list<kova::common::Formular> liste;
    liste.push_back(gefunden);
    benchmark::DoNotOptimize(&liste);
  });
}

void formulareFehlBoden(benchmark::State& state) {
  messeAufrufe(state, [] {
    std::list<kova::common::Formular> liste;
    benchmark::DoNotOptimize(&liste);
  });
}

#ifdef FELDSTAMM_BENCH_SQLITE
void sqliteAbfrage(benchmark::State& state, const FeldSchluessel& schluessel) {
  SqliteKennzahlen& db = sqlite();
  messeAufrufe(state, [&] {
    KennzahlMetaInformation info;
    benchmark::DoNotOptimize(db.getKennzahlMetaInformation(jahr2010, schluessel, info));
    benchmark::DoNotOptimize(&info);
  });
}

// The peer must give the service's answers, or the comparison means nothing.
void pruefeSqliteAntworten() {
  for (int jahr = 2002; jahr <= 2010; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    for (const char* kennung : {"09", "10", "21", "35", "38", "BERATER_ORT", "ZZ"}) {
      for (const std::uint32_t zeile : {0u, 1u, 5u}) {
        const FeldSchluessel schluessel(kennung, 0, zeile);
        KennzahlMetaInformation vomService;
        KennzahlMetaInformation vonSqlite;
        const bool a = service().getKennzahlMetaInformation(ustva, vz, schluessel, vomService);
        const bool b = sqlite().getKennzahlMetaInformation(vz, schluessel, vonSqlite);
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

void mitThreads(benchmark::internal::Benchmark* b) {
  wiederholt(b->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime());
}

}  // namespace

const FeldInfoServiceErweiterungImpl& service() {
  static const FeldInfoServiceErweiterungImpl instance;
  return instance;
}

#ifdef FELDSTAMM_BENCH_SQLITE
SqliteKennzahlen& sqlite() {
  static SqliteKennzahlen instance;
  return instance;
}
#endif

void registriereServiceBenchmarks() {
  // Answers first, so that no benchmark pays for building them.
  kennzahlAntwort();
  formularAntwort();

  wiederholt(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Treffer", kennzahlAbfrage, trefferSchluessel));
  wiederholt(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Treffer/Boden", kennzahlBoden));
  wiederholt(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Fehlanzeige", kennzahlAbfrage, fehlSchluessel));
  wiederholt(benchmark::RegisterBenchmark("getKennzahlMetaInformation/Fehlanzeige/Boden", kennzahlFehlBoden));
#ifdef FELDSTAMM_BENCH_SQLITE
  pruefeSqliteAntworten();
  wiederholt(
      benchmark::RegisterBenchmark("getKennzahlMetaInformation/Treffer/SQLite", sqliteAbfrage, trefferSchluessel));
  wiederholt(
      benchmark::RegisterBenchmark("getKennzahlMetaInformation/Fehlanzeige/SQLite", sqliteAbfrage, fehlSchluessel));
#endif

  wiederholt(benchmark::RegisterBenchmark("getFeldFormat/Treffer", formatAbfrage, trefferKennung));
  wiederholt(benchmark::RegisterBenchmark("getFeldFormat/Treffer/Boden", formatBoden));
  wiederholt(benchmark::RegisterBenchmark("getFeldFormat/Fehlanzeige", formatAbfrage, fehlKennung));
  wiederholt(benchmark::RegisterBenchmark("getFeldFormat/Fehlanzeige/Boden", formatFehlBoden));

  wiederholt(
      benchmark::RegisterBenchmark("getFormularFuerFeld/Treffer", formularFuerFeldAbfrage, jahr2010, trefferKennung));
  wiederholt(benchmark::RegisterBenchmark("getFormularFuerFeld/Treffer/Boden", formularBoden));
  wiederholt(
      benchmark::RegisterBenchmark("getFormularFuerFeld/Fehlanzeige", formularFuerFeldAbfrage, jahr2010, fehlKennung));
  wiederholt(benchmark::RegisterBenchmark("getFormularFuerFeld/Fehlanzeige/Boden", formularFehlBoden));

  wiederholt(benchmark::RegisterBenchmark("hatFormularFuerFeld/Treffer", hatFormularAbfrage, jahr2010, trefferKennung));
  wiederholt(benchmark::RegisterBenchmark("hatFormularFuerFeld/Treffer/Boden", formularBoden));
  wiederholt(
      benchmark::RegisterBenchmark("hatFormularFuerFeld/Fehlanzeige", hatFormularAbfrage, jahr2010, fehlKennung));
  wiederholt(benchmark::RegisterBenchmark("hatFormularFuerFeld/Fehlanzeige/Boden", formularFehlBoden));

  wiederholt(benchmark::RegisterBenchmark("getFormulare/Treffer", formulareAbfrage, jahr2010));
  wiederholt(benchmark::RegisterBenchmark("getFormulare/Treffer/Boden", formulareBoden));
  wiederholt(benchmark::RegisterBenchmark("getFormulare/Fehlanzeige", formulareAbfrage, jahr2001));
  wiederholt(benchmark::RegisterBenchmark("getFormulare/Fehlanzeige/Boden", formulareFehlBoden));

  mitThreads(benchmark::RegisterBenchmark("Durchsatz/getKennzahlMetaInformation", kennzahlAbfrage, trefferSchluessel));
  mitThreads(benchmark::RegisterBenchmark("Durchsatz/Boden", kennzahlBoden));
}

}  // namespace feldstamm::bench
