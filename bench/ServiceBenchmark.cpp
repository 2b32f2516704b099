// Cost of one call of each service operation, and of building the service.
#include <benchmark/benchmark.h>

#include "feldinfo/FeldInfoServiceErweiterungImpl.h"

namespace {

using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;

const FeldInfoServiceErweiterungImpl& service() {
  static const FeldInfoServiceErweiterungImpl instance;
  return instance;
}

const Veranlagungszeitraum jahr2010(2010, "YYYY");
const Unterfallart ustva(58);

void BM_Aufbau(benchmark::State& state) {
  for (auto _ : state) {
    FeldInfoServiceErweiterungImpl s;
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_Aufbau);

void BM_KennzahlMetaInformation(benchmark::State& state) {
  const FeldSchluessel key("BERATER_ORT", 0, 0);
  for (auto _ : state) {
    kova::data::KennzahlMetaInformation info;
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(ustva, jahr2010, key, info));
  }
}
BENCHMARK(BM_KennzahlMetaInformation);

void BM_FeldFormat(benchmark::State& state) {
  for (auto _ : state) {
    FeldFormat format('\0');
    benchmark::DoNotOptimize(service().getFeldFormat(ustva, jahr2010, "09", format));
  }
}
BENCHMARK(BM_FeldFormat);

void BM_FormularFuerFeld(benchmark::State& state) {
  for (auto _ : state) {
    kova::common::Formular formular;
    benchmark::DoNotOptimize(service().getFormularFuerFeld(ustva, jahr2010, "09", formular));
  }
}
BENCHMARK(BM_FormularFuerFeld);

void BM_Formulare(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(service().getFormulare(ustva, jahr2010));
  }
}
BENCHMARK(BM_Formulare);

}  // namespace
