// The service's operations over mixes of queries as a host sends them, rather
// than one query again and again: both sub-case types, every year, two-digit
// Kennzahl fields and header fields of every length, hits and misses of every
// kind. Each iteration asks the next query of its mix, with the caller's
// record made anew for the call or kept from the call before, as a host that
// reuses it does.
#include "bench/MixBenchmark.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/KennzahlAnswer.h"
#include "bench/LeanFormModel.h"
#include "bench/Measurement.h"
#include "bench/ServiceBenchmark.h"

namespace feldstamm::bench {

namespace {

// One query of a mix.
struct Query {
  Unterfallart subcaseType;
  Veranlagungszeitraum period;
  KovaString fieldId;
  FeldSchluessel key;

  Query(const Unterfallart& subcaseType, int year, const char* fieldId, std::uint32_t formNumber = 0,
        std::uint32_t lineIndex = 0)
      : subcaseType(subcaseType), period(year, "YYYY"), fieldId(fieldId), key(this->fieldId, formNumber, lineIndex) {}
};

using Mix = std::vector<Query>;

// Every year, both sub-case types, running form number 0 and 1, a line index
// that no record has, and three header fields longer than a host string
// keeps in place. The Kennzahl data is the year's, whichever form carries
// the field.
const Mix& kennzahlHits() {
  static const Mix mix = {
      {58, 2010, "09"},
      {57, 2002, "10"},
      {58, 2003, "35"},
      {57, 2004, "38"},
      {58, 2005, "52"},
      {58, 2006, "84"},
      {57, 2007, "26"},
      {58, 2008, "61"},
      {57, 2009, "66", 1},
      {58, 2010, "21", 1, 1},
      {57, 2010, "BERATER_ORT"},
      {58, 2002, "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"},
      {57, 2006, "MANDANT_BEARBEITER_KENNZEICHEN"},
      {58, 2009, "DATENLIEFERANT_STRASSE"},
      {58, 2010, "09", 0, 5},
      {57, 2008, "EDS_TYP"},
  };
  return mix;
}

// A field that left the data, one not yet in it, an unknown one, one in the
// wrong case, running form number 2, an over-long unknown name, a field that
// another year has.
const Mix& kennzahlMisses() {
  static const Mix mix = {
      {58, 2006, "54"},          {58, 2009, "21"},    {57, 2010, "ZZ"},
      {58, 2010, "berater_ort"}, {58, 2010, "09", 2}, {57, 2005, "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"},
      {58, 2002, "46"},
  };
  return mix;
}

// The format asks with the field id alone: the Kennzahl misses but those of
// another running form number.
const Mix& formatMisses() {
  static const Mix mix = [] {
    Mix result;
    for (const Query& a : kennzahlMisses()) {
      if (a.key.getLfdNrVordruck() == 1) {
        result.push_back(a);
      }
    }
    return result;
  }();
  return mix;
}

// Fields that a form of the sub-case type carries in the year.
const Mix& formHits() {
  static const Mix mix = {
      {57, 2005, "38"},
      {58, 2010, "21"},
      {57, 2002, "09"},
      {58, 2006, "84"},
      {57, 2010, "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"},
      {58, 2008, "MANDANT_BEARBEITER_KENNZEICHEN"},
      {58, 2003, "BERATER_ORT"},
      {57, 2009, "26"},
  };
  return mix;
}

// A field only the other form carries, one not yet in the data, one that
// left it, an unknown one, one in the wrong case, an over-long one, a year
// without forms, a sub-case type given by its form's name.
const Mix& formMisses() {
  static const Mix mix = {
      {58, 2010, "38"}, {58, 2009, "21"},          {58, 2006, "54"},
      {57, 2010, "ZZ"}, {58, 2010, "berater_ort"}, {57, 2005, "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"},
      {57, 2011, "09"}, {"USt1H", 2010, "09"},
  };
  return mix;
}

const Mix& formsHits() {
  static const Mix mix = {
      {57, 2002, ""}, {58, 2003, ""}, {57, 2004, ""}, {58, 2005, ""},   {57, 2006, ""},
      {58, 2007, ""}, {57, 2008, ""}, {58, 2009, ""}, {"58", 2010, ""},
  };
  return mix;
}

// Years without forms, a sub-case type given by a name, one no form has.
const Mix& formsMisses() {
  static const Mix mix = {
      {58, 2001, ""},
      {57, 2011, ""},
      {"USt1H", 2005, ""},
      {59, 2005, ""},
  };
  return mix;
}

// One query of the mix per iteration, in turn.
template <typename Invocation>
void overMix(benchmark::State& state, const Mix& mix, Invocation&& invocation) {
  std::size_t i = 0;
  measureCalls(state, [&] {
    invocation(mix[i]);
    if (++i == mix.size()) {
      i = 0;
    }
  });
}

// How the caller's output object lives: kept across calls, or made for each.
enum class Record { reused, fresh };

const char* recordName(Record record) { return record == Record::reused ? "reused" : "new"; }

// Runs `aufruf(abfrage, ausgabe)` over the mix, with the output object kept
// or made anew for each call.
template <typename Output, typename Invocation>
void withOutput(benchmark::State& state, const Mix& mix, Record record, const Output& prototype,
                Invocation&& invocation) {
  if (record == Record::reused) {
    Output output(prototype);
    overMix(state, mix, [&](const Query& a) {
      invocation(a, output);
      benchmark::DoNotOptimize(&output);
    });
  } else {
    overMix(state, mix, [&](const Query& a) {
      Output output(prototype);
      invocation(a, output);
      benchmark::DoNotOptimize(&output);
    });
  }
}

void kennzahlQuery(benchmark::State& state, const Mix& mix, Record record) {
  withOutput(state, mix, record, KennzahlMetaInformation(), [](const Query& a, KennzahlMetaInformation& info) {
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(a.subcaseType, a.period, a.key, info));
  });
}

// The floor of the hits: each query's answer, found beforehand, copied into
// the caller's record through the thirteen setters.
void kennzahlFloor(benchmark::State& state, Record record) {
  static const std::vector<KennzahlAnswer> answers = [] {
    std::vector<KennzahlAnswer> result;
    for (const Query& a : kennzahlHits()) {
      KennzahlMetaInformation info;
      service().getKennzahlMetaInformation(a.subcaseType, a.period, a.key, info);
      result.emplace_back(info);
    }
    return result;
  }();
  std::size_t i = 0;
  withOutput(state, kennzahlHits(), record, KennzahlMetaInformation(),
             [&](const Query&, KennzahlMetaInformation& info) {
               answers[i].fill(info);
               if (++i == answers.size()) {
                 i = 0;
               }
             });
}

#ifdef FELDSTAMM_BENCH_SQLITE
void sqliteQuery(benchmark::State& state, const Mix& mix, Record record) {
  SqlitePeer& db = sqlite();
  withOutput(state, mix, record, KennzahlMetaInformation(), [&db](const Query& a, KennzahlMetaInformation& info) {
    benchmark::DoNotOptimize(db.getKennzahlMetaInformation(a.period, a.key, info));
  });
}
#endif

void formatQuery(benchmark::State& state, const Mix& mix, Record record) {
  withOutput(state, mix, record, FeldFormat('\0'), [](const Query& a, FeldFormat& format) {
    benchmark::DoNotOptimize(service().getFeldFormat(a.subcaseType, a.period, a.fieldId, format));
  });
}

void formularFuerFeldQuery(benchmark::State& state, const Mix& mix, Record record) {
  withOutput(state, mix, record, kova::common::Formular(), [](const Query& a, kova::common::Formular& form) {
    benchmark::DoNotOptimize(service().getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, form));
  });
}

void hatFormularQuery(benchmark::State& state, const Mix& mix) {
  overMix(state, mix, [](const Query& a) {
    benchmark::DoNotOptimize(service().hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId));
  });
}

// The one lean model of the two form lookups, built after the service.
const LeanFormModel& leanModel() {
  service();
  static const LeanFormModel model;
  return model;
}

void leanFormularFuerFeldQuery(benchmark::State& state, const Mix& mix, Record record) {
  const LeanFormModel& model = leanModel();
  withOutput(state, mix, record, kova::common::Formular(), [&model](const Query& a, kova::common::Formular& form) {
    benchmark::DoNotOptimize(model.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, form));
  });
}

void leanHatFormularQuery(benchmark::State& state, const Mix& mix) {
  const LeanFormModel& model = leanModel();
  overMix(state, mix, [&model](const Query& a) {
    benchmark::DoNotOptimize(model.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId));
  });
}

// --- the service and the lean model in pairs of neighbouring blocks

// The calling thread's CPU time so far, in ns.
double threadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The thread's CPU time of `call(query)` for every query of the mix, the
// mix asked `rounds` times over.
template <typename Call>
double timeRounds(const Mix& mix, int rounds, Call&& call) {
  const double start = threadCpuNs();
  for (int round = 0; round < rounds; ++round) {
    for (const Query& a : mix) {
      call(a);
    }
  }
  return threadCpuNs() - start;
}

// Each iteration times a block of the service's calls and a block of the
// model's over the same mix, one right after the other (in alternating
// order), and divides the two. The counter "xLean" is the median of these
// ratios: neighbouring blocks of some ten microseconds meet the same state
// of a shared machine, so a burst of other work moves a few pairs, not the
// median, as it would move a whole repetition of either benchmark alone.
template <typename ServiceCall, typename LeanCall>
void pairedWithLean(benchmark::State& state, const Mix& mix, ServiceCall&& service, LeanCall&& lean) {
  constexpr int rounds = 8;
  std::vector<double> ratios;
  bool serviceFirst = true;
  for (auto _ : state) {
    double serviceNs = 0;
    double leanNs = 0;
    if (serviceFirst) {
      serviceNs = timeRounds(mix, rounds, service);
      leanNs = timeRounds(mix, rounds, lean);
    } else {
      leanNs = timeRounds(mix, rounds, lean);
      serviceNs = timeRounds(mix, rounds, service);
    }
    serviceFirst = !serviceFirst;
    ratios.push_back(serviceNs / leanNs);
  }
  if (!ratios.empty()) {
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["xLean"] = *middle;
  }
}

void pairedFormularFuerFeld(benchmark::State& state, const Mix& mix, Record record) {
  const auto& s = service();
  const LeanFormModel& model = leanModel();
  kova::common::Formular fromService;
  kova::common::Formular fromModel;
  if (record == Record::reused) {
    pairedWithLean(
        state, mix,
        [&](const Query& a) {
          benchmark::DoNotOptimize(s.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromService));
          benchmark::DoNotOptimize(&fromService);
        },
        [&](const Query& a) {
          benchmark::DoNotOptimize(model.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromModel));
          benchmark::DoNotOptimize(&fromModel);
        });
  } else {
    pairedWithLean(
        state, mix,
        [&](const Query& a) {
          kova::common::Formular form;
          benchmark::DoNotOptimize(s.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, form));
          benchmark::DoNotOptimize(&form);
        },
        [&](const Query& a) {
          kova::common::Formular form;
          benchmark::DoNotOptimize(model.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, form));
          benchmark::DoNotOptimize(&form);
        });
  }
}

void pairedHatFormular(benchmark::State& state, const Mix& mix) {
  const auto& s = service();
  const LeanFormModel& model = leanModel();
  pairedWithLean(
      state, mix,
      [&](const Query& a) { benchmark::DoNotOptimize(s.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId)); },
      [&](const Query& a) { benchmark::DoNotOptimize(model.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId)); });
}

void formulareQuery(benchmark::State& state, const Mix& mix) {
  overMix(state, mix,
          [](const Query& a) { benchmark::DoNotOptimize(service().getFormulare(a.subcaseType, a.period)); });
}

// --- the mixes checked before anything is measured

[[noreturn]] void mixWrong(const char* mix, const Query& a, const char* what) {
  std::cerr << "service_benchmark: the mix " << mix << " is wrong for " << a.subcaseType.getText() << ' '
            << a.period.getJahr() << " \"" << a.fieldId << "\": " << what << '\n';
  std::exit(EXIT_FAILURE);
}

// Every value of a host form, for comparing two answers.
std::string describe(const kova::common::Formular& form) {
  std::ostringstream out;
  const Veranlagungszeitraum& period = form.getVeranlagungszeitraum();
  out << period.getJahr() << ' ' << period.getArt() << ' ' << period.getText() << ' ' << period.getUngueltig() << " | "
      << form.getUnterfallart().getNummer() << ' ' << form.getUnterfallart().getText() << " | " << form.getName()
      << " | " << form.getSortId() << ' ' << form.getWert1() << ' ' << form.getWert2();
  return out.str();
}

// The lean model answers every query of the form mixes as the service does:
// the same result, and the same form from a default one and from one that
// holds an earlier answer, as a reused record does.
void checkLeanModel() {
  const auto& s = service();
  const LeanFormModel& model = leanModel();
  const kova::common::Formular earlier(Veranlagungszeitraum(1999, "YYYY"), Unterfallart(99), "EARLIER", 4711, 7, 8);
  for (const Mix* mix : {&formHits(), &formMisses()}) {
    for (const Query& a : *mix) {
      for (const kova::common::Formular& before : {kova::common::Formular(), earlier}) {
        kova::common::Formular fromService(before);
        kova::common::Formular fromModel(before);
        if (s.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromService) !=
                model.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromModel) ||
            describe(fromService) != describe(fromModel)) {
          mixWrong("getFormularFuerFeld", a, "the lean model answers otherwise");
        }
      }
      if (s.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId) !=
          model.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId)) {
        mixWrong("hatFormularFuerFeld", a, "the lean model answers otherwise");
      }
    }
  }
}

// Every hit of a mix finds its answer and every miss finds none, in every
// operation that the mix is measured with; and the SQLite peer answers every
// Kennzahl query as the service does.
void checkMixes() {
  const auto& s = service();
  for (const auto& [mix, isHit] : {std::pair{&kennzahlHits(), true}, {&kennzahlMisses(), false}}) {
    for (const Query& a : *mix) {
      KennzahlMetaInformation info;
      if (s.getKennzahlMetaInformation(a.subcaseType, a.period, a.key, info) != isHit) {
        mixWrong("getKennzahlMetaInformation", a, isHit ? "no answer" : "an answer");
      }
#ifdef FELDSTAMM_BENCH_SQLITE
      KennzahlMetaInformation fromSqlite;
      if (sqlite().getKennzahlMetaInformation(a.period, a.key, fromSqlite) != isHit || !sameValues(info, fromSqlite)) {
        mixWrong("getKennzahlMetaInformation", a, "the SQLite peer answers otherwise");
      }
#endif
    }
  }
  for (const auto& [mix, isHit] : {std::pair{&kennzahlHits(), true}, {&formatMisses(), false}}) {
    for (const Query& a : *mix) {
      FeldFormat format('\0');
      if (s.getFeldFormat(a.subcaseType, a.period, a.fieldId, format) != isHit) {
        mixWrong("getFeldFormat", a, isHit ? "no answer" : "an answer");
      }
    }
  }
  for (const auto& [mix, isHit] : {std::pair{&formHits(), true}, {&formMisses(), false}}) {
    for (const Query& a : *mix) {
      kova::common::Formular form;
      if (s.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, form) != isHit) {
        mixWrong("getFormularFuerFeld", a, isHit ? "no answer" : "an answer");
      }
    }
  }
  for (const auto& [mix, isHit] : {std::pair{&formsHits(), true}, {&formsMisses(), false}}) {
    for (const Query& a : *mix) {
      if (s.getFormulare(a.subcaseType, a.period).empty() == isHit) {
        mixWrong("getFormulare", a, isHit ? "no forms" : "forms");
      }
    }
  }
  checkLeanModel();
}

std::string name(const char* operation, const char* caseName, const char* record, const char* peer = nullptr) {
  std::string result = std::string("Mix/") + operation + "/" + caseName + "/" + record;
  if (peer != nullptr) {
    result += std::string("/") + peer;
  }
  return result;
}

}  // namespace

void queryKennzahlHits(long rounds) {
  KennzahlMetaInformation info;
  for (long round = 0; round < rounds; ++round) {
    for (const Query& a : kennzahlHits()) {
      benchmark::DoNotOptimize(service().getKennzahlMetaInformation(a.subcaseType, a.period, a.key, info));
      benchmark::DoNotOptimize(&info);
    }
  }
}

std::size_t kennzahlHitCount() { return kennzahlHits().size(); }

long queryFormProfile(std::string_view profile, long rounds) {
  const std::string_view operation = profile.substr(0, profile.find('/'));
  const bool hits = profile.substr(operation.size()) == "/Hit";
  const Mix& mix = hits ? formHits() : formMisses();
  const auto& s = service();
  const LeanFormModel& model = leanModel();
  kova::common::Formular fromService;
  kova::common::Formular fromModel;
  for (long round = 0; round < rounds; ++round) {
    for (const Query& a : mix) {
      if (operation == "getFormularFuerFeld") {
        benchmark::DoNotOptimize(s.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromService));
        benchmark::DoNotOptimize(model.getFormularFuerFeld(a.subcaseType, a.period, a.fieldId, fromModel));
      } else {
        benchmark::DoNotOptimize(s.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId));
        benchmark::DoNotOptimize(model.hatFormularFuerFeld(a.subcaseType, a.period, a.fieldId));
      }
      benchmark::DoNotOptimize(&fromService);
      benchmark::DoNotOptimize(&fromModel);
    }
  }
  return rounds * static_cast<long>(mix.size());
}

void registerMixBenchmarks() {
  checkMixes();
  for (const Record record : {Record::reused, Record::fresh}) {
    const char* s = recordName(record);
    const char* kennzahl = "getKennzahlMetaInformation";
    repeated(benchmark::RegisterBenchmark(name(kennzahl, "Hit", s).c_str(), kennzahlQuery, kennzahlHits(), record));
    repeated(benchmark::RegisterBenchmark(name(kennzahl, "Hit", s, "Floor").c_str(), kennzahlFloor, record));
    repeated(benchmark::RegisterBenchmark(name(kennzahl, "Miss", s).c_str(), kennzahlQuery, kennzahlMisses(), record));
#ifdef FELDSTAMM_BENCH_SQLITE
    repeated(
        benchmark::RegisterBenchmark(name(kennzahl, "Hit", s, "SQLite").c_str(), sqliteQuery, kennzahlHits(), record));
    repeated(benchmark::RegisterBenchmark(name(kennzahl, "Miss", s, "SQLite").c_str(), sqliteQuery, kennzahlMisses(),
                                          record));
#endif
    repeated(
        benchmark::RegisterBenchmark(name("getFeldFormat", "Hit", s).c_str(), formatQuery, kennzahlHits(), record));
    repeated(
        benchmark::RegisterBenchmark(name("getFeldFormat", "Miss", s).c_str(), formatQuery, formatMisses(), record));
    repeatedFinely(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Hit", s).c_str(), formularFuerFeldQuery,
                                                formHits(), record));
    repeatedFinely(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Miss", s).c_str(), formularFuerFeldQuery,
                                                formMisses(), record));
    repeatedFinely(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Hit", s, "Lean").c_str(),
                                                leanFormularFuerFeldQuery, formHits(), record));
    repeatedFinely(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Miss", s, "Lean").c_str(),
                                                leanFormularFuerFeldQuery, formMisses(), record));
    repeated(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Hit", s, "LeanPaired").c_str(),
                                          pairedFormularFuerFeld, formHits(), record));
    repeated(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Miss", s, "LeanPaired").c_str(),
                                          pairedFormularFuerFeld, formMisses(), record));
  }
  // These two give the caller nothing to keep: the form and the list are new
  // with every call.
  const char* freshName = recordName(Record::fresh);
  repeatedFinely(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Hit", freshName).c_str(), hatFormularQuery,
                                              formHits()));
  repeatedFinely(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Miss", freshName).c_str(), hatFormularQuery,
                                              formMisses()));
  repeatedFinely(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Hit", freshName, "Lean").c_str(),
                                              leanHatFormularQuery, formHits()));
  repeatedFinely(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Miss", freshName, "Lean").c_str(),
                                              leanHatFormularQuery, formMisses()));
  repeated(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Hit", freshName, "LeanPaired").c_str(),
                                        pairedHatFormular, formHits()));
  repeated(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Miss", freshName, "LeanPaired").c_str(),
                                        pairedHatFormular, formMisses()));
  repeated(benchmark::RegisterBenchmark(name("getFormulare", "Hit", freshName).c_str(), formulareQuery, formsHits()));
  repeated(
      benchmark::RegisterBenchmark(name("getFormulare", "Miss", freshName).c_str(), formulareQuery, formsMisses()));
}

}  // namespace feldstamm::bench
