// The service's operations over mixes of queries as a host sends them, rather
// than one query again and again: both sub-case types, every year, two-digit
// Kennzahl fields and header fields of every length, hits and misses of every
// kind. Each iteration asks the next query of its mix, with the caller's
// record made anew for the call or kept from the call before, as a host that
// reuses it does.
#include "bench/MischungsBenchmark.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <list>
#include <string>
#include <vector>

#include "bench/KennzahlAntwort.h"
#include "bench/Messung.h"
#include "bench/ServiceBenchmark.h"

namespace feldstamm::bench {

namespace {

// One query of a mix.
struct Abfrage {
  Unterfallart unterfallArt;
  Veranlagungszeitraum vz;
  KovaString feldkennung;
  FeldSchluessel schluessel;

  Abfrage(const Unterfallart& unterfallArt, int jahr, const char* feldkennung, std::uint32_t lfdNrVordruck = 0,
          std::uint32_t zeilenindex = 0)
      : unterfallArt(unterfallArt), vz(jahr, "YYYY"), feldkennung(feldkennung),
        schluessel(this->feldkennung, lfdNrVordruck, zeilenindex) {}
};

using Mischung = std::vector<Abfrage>;

// Every year, both sub-case types, running form number 0 and 1, a line index
// that no record has, and three header fields longer than a host string
// keeps in place. The Kennzahl data is the year's, whichever form carries
// the field.
const Mischung& kennzahlTreffer() {
  static const Mischung mischung = {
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
  return mischung;
}

// A field that left the data, one not yet in it, an unknown one, one in the
// wrong case, running form number 2, an over-long unknown name, a field that
// another year has.
const Mischung& kennzahlFehlanzeigen() {
  static const Mischung mischung = {
      {58, 2006, "54"},          {58, 2009, "21"},    {57, 2010, "ZZ"},
      {58, 2010, "berater_ort"}, {58, 2010, "09", 2}, {57, 2005, "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"},
      {58, 2002, "46"},
  };
  return mischung;
}

// The format asks with the field id alone: the Kennzahl misses but those of
// another running form number.
const Mischung& formatFehlanzeigen() {
  static const Mischung mischung = [] {
    Mischung result;
    for (const Abfrage& a : kennzahlFehlanzeigen()) {
      if (a.schluessel.getLfdNrVordruck() == 1) {
        result.push_back(a);
      }
    }
    return result;
  }();
  return mischung;
}

// Fields that a form of the sub-case type carries in the year.
const Mischung& formularTreffer() {
  static const Mischung mischung = {
      {57, 2005, "38"},
      {58, 2010, "21"},
      {57, 2002, "09"},
      {58, 2006, "84"},
      {57, 2010, "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"},
      {58, 2008, "MANDANT_BEARBEITER_KENNZEICHEN"},
      {58, 2003, "BERATER_ORT"},
      {57, 2009, "26"},
  };
  return mischung;
}

// A field only the other form carries, one not yet in the data, one that
// left it, an unknown one, one in the wrong case, an over-long one, a year
// without forms, a sub-case type given by its form's name.
const Mischung& formularFehlanzeigen() {
  static const Mischung mischung = {
      {58, 2010, "38"}, {58, 2009, "21"},          {58, 2006, "54"},
      {57, 2010, "ZZ"}, {58, 2010, "berater_ort"}, {57, 2005, "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"},
      {57, 2011, "09"}, {"USt1H", 2010, "09"},
  };
  return mischung;
}

const Mischung& formulareTreffer() {
  static const Mischung mischung = {
      {57, 2002, ""}, {58, 2003, ""}, {57, 2004, ""}, {58, 2005, ""},   {57, 2006, ""},
      {58, 2007, ""}, {57, 2008, ""}, {58, 2009, ""}, {"58", 2010, ""},
  };
  return mischung;
}

// Years without forms, a sub-case type given by a name, one no form has.
const Mischung& formulareFehlanzeigen() {
  static const Mischung mischung = {
      {58, 2001, ""},
      {57, 2011, ""},
      {"USt1H", 2005, ""},
      {59, 2005, ""},
  };
  return mischung;
}

// One query of the mix per iteration, in turn.
template <typename Aufruf>
void ueber(benchmark::State& state, const Mischung& mischung, Aufruf&& aufruf) {
  std::size_t i = 0;
  messeAufrufe(state, [&] {
    aufruf(mischung[i]);
    if (++i == mischung.size()) {
      i = 0;
    }
  });
}

// How the caller's output object lives: kept across calls, or made for each.
enum class Satz { wiederverwendet, neu };

const char* satzName(Satz satz) { return satz == Satz::wiederverwendet ? "wiederverwendet" : "neu"; }

// Runs `aufruf(abfrage, ausgabe)` over the mix, with the output object kept
// or made anew for each call.
template <typename Ausgabe, typename Aufruf>
void mitAusgabe(benchmark::State& state, const Mischung& mischung, Satz satz, const Ausgabe& muster, Aufruf&& aufruf) {
  if (satz == Satz::wiederverwendet) {
    Ausgabe ausgabe(muster);
    ueber(state, mischung, [&](const Abfrage& a) {
      aufruf(a, ausgabe);
      benchmark::DoNotOptimize(&ausgabe);
    });
  } else {
    ueber(state, mischung, [&](const Abfrage& a) {
      Ausgabe ausgabe(muster);
      aufruf(a, ausgabe);
      benchmark::DoNotOptimize(&ausgabe);
    });
  }
}

void kennzahlAbfrage(benchmark::State& state, const Mischung& mischung, Satz satz) {
  mitAusgabe(state, mischung, satz, KennzahlMetaInformation(), [](const Abfrage& a, KennzahlMetaInformation& info) {
    benchmark::DoNotOptimize(service().getKennzahlMetaInformation(a.unterfallArt, a.vz, a.schluessel, info));
  });
}

// The floor of the hits: each query's answer, found beforehand, copied into
// the caller's record through the thirteen setters.
void kennzahlBoden(benchmark::State& state, Satz satz) {
  static const std::vector<KennzahlAntwort> antworten = [] {
    std::vector<KennzahlAntwort> result;
    for (const Abfrage& a : kennzahlTreffer()) {
      KennzahlMetaInformation info;
      service().getKennzahlMetaInformation(a.unterfallArt, a.vz, a.schluessel, info);
      result.emplace_back(info);
    }
    return result;
  }();
  std::size_t i = 0;
  mitAusgabe(state, kennzahlTreffer(), satz, KennzahlMetaInformation(),
             [&](const Abfrage&, KennzahlMetaInformation& info) {
               antworten[i].fuelle(info);
               if (++i == antworten.size()) {
                 i = 0;
               }
             });
}

#ifdef FELDSTAMM_BENCH_SQLITE
void sqliteAbfrage(benchmark::State& state, const Mischung& mischung, Satz satz) {
  SqliteKennzahlen& db = sqlite();
  mitAusgabe(state, mischung, satz, KennzahlMetaInformation(), [&db](const Abfrage& a, KennzahlMetaInformation& info) {
    benchmark::DoNotOptimize(db.getKennzahlMetaInformation(a.vz, a.schluessel, info));
  });
}
#endif

void formatAbfrage(benchmark::State& state, const Mischung& mischung, Satz satz) {
  mitAusgabe(state, mischung, satz, FeldFormat('\0'), [](const Abfrage& a, FeldFormat& format) {
    benchmark::DoNotOptimize(service().getFeldFormat(a.unterfallArt, a.vz, a.feldkennung, format));
  });
}

void formularFuerFeldAbfrage(benchmark::State& state, const Mischung& mischung, Satz satz) {
  mitAusgabe(state, mischung, satz, kova::common::Formular(), [](const Abfrage& a, kova::common::Formular& formular) {
    benchmark::DoNotOptimize(service().getFormularFuerFeld(a.unterfallArt, a.vz, a.feldkennung, formular));
  });
}

void hatFormularAbfrage(benchmark::State& state, const Mischung& mischung) {
  ueber(state, mischung, [](const Abfrage& a) {
    benchmark::DoNotOptimize(service().hatFormularFuerFeld(a.unterfallArt, a.vz, a.feldkennung));
  });
}

void formulareAbfrage(benchmark::State& state, const Mischung& mischung) {
  ueber(state, mischung,
        [](const Abfrage& a) { benchmark::DoNotOptimize(service().getFormulare(a.unterfallArt, a.vz)); });
}

// --- the mixes checked before anything is measured

[[noreturn]] void mischungFalsch(const char* mischung, const Abfrage& a, const char* was) {
  std::cerr << "service_benchmark: the mix " << mischung << " is wrong for " << a.unterfallArt.getText() << ' '
            << a.vz.getJahr() << " \"" << a.feldkennung << "\": " << was << '\n';
  std::exit(EXIT_FAILURE);
}

// Every hit of a mix finds its answer and every miss finds none, in every
// operation that the mix is measured with; and the SQLite peer answers every
// Kennzahl query as the service does.
void pruefeMischungen() {
  const auto& s = service();
  for (const auto& [mischung, treffer] : {std::pair{&kennzahlTreffer(), true}, {&kennzahlFehlanzeigen(), false}}) {
    for (const Abfrage& a : *mischung) {
      KennzahlMetaInformation info;
      if (s.getKennzahlMetaInformation(a.unterfallArt, a.vz, a.schluessel, info) != treffer) {
        mischungFalsch("getKennzahlMetaInformation", a, treffer ? "no answer" : "an answer");
      }
#ifdef FELDSTAMM_BENCH_SQLITE
      KennzahlMetaInformation vonSqlite;
      if (sqlite().getKennzahlMetaInformation(a.vz, a.schluessel, vonSqlite) != treffer || !gleich(info, vonSqlite)) {
        mischungFalsch("getKennzahlMetaInformation", a, "the SQLite peer answers otherwise");
      }
#endif
    }
  }
  for (const auto& [mischung, treffer] : {std::pair{&kennzahlTreffer(), true}, {&formatFehlanzeigen(), false}}) {
    for (const Abfrage& a : *mischung) {
      FeldFormat format('\0');
      if (s.getFeldFormat(a.unterfallArt, a.vz, a.feldkennung, format) != treffer) {
        mischungFalsch("getFeldFormat", a, treffer ? "no answer" : "an answer");
      }
    }
  }
  for (const auto& [mischung, treffer] : {std::pair{&formularTreffer(), true}, {&formularFehlanzeigen(), false}}) {
    for (const Abfrage& a : *mischung) {
      kova::common::Formular formular;
      if (s.getFormularFuerFeld(a.unterfallArt, a.vz, a.feldkennung, formular) != treffer) {
        mischungFalsch("getFormularFuerFeld", a, treffer ? "no answer" : "an answer");
      }
    }
  }
  for (const auto& [mischung, treffer] : {std::pair{&formulareTreffer(), true}, {&formulareFehlanzeigen(), false}}) {
    for (const Abfrage& a : *mischung) {
      if (s.getFormulare(a.unterfallArt, a.vz).empty() == treffer) {
        mischungFalsch("getFormulare", a, treffer ? "no forms" : "forms");
      }
    }
  }
}

std::string name(const char* operation, const char* fall, const char* satz, const char* peer = nullptr) {
  std::string result = std::string("Mischung/") + operation + "/" + fall + "/" + satz;
  if (peer != nullptr) {
    result += std::string("/") + peer;
  }
  return result;
}

}  // namespace

void frageKennzahlTreffer(long runden) {
  KennzahlMetaInformation info;
  for (long runde = 0; runde < runden; ++runde) {
    for (const Abfrage& a : kennzahlTreffer()) {
      benchmark::DoNotOptimize(service().getKennzahlMetaInformation(a.unterfallArt, a.vz, a.schluessel, info));
      benchmark::DoNotOptimize(&info);
    }
  }
}

std::size_t kennzahlTrefferAnzahl() { return kennzahlTreffer().size(); }

void registriereMischungsBenchmarks() {
  pruefeMischungen();
  for (const Satz satz : {Satz::wiederverwendet, Satz::neu}) {
    const char* s = satzName(satz);
    const char* kennzahl = "getKennzahlMetaInformation";
    wiederholt(
        benchmark::RegisterBenchmark(name(kennzahl, "Treffer", s).c_str(), kennzahlAbfrage, kennzahlTreffer(), satz));
    wiederholt(benchmark::RegisterBenchmark(name(kennzahl, "Treffer", s, "Boden").c_str(), kennzahlBoden, satz));
    wiederholt(benchmark::RegisterBenchmark(name(kennzahl, "Fehlanzeige", s).c_str(), kennzahlAbfrage,
                                            kennzahlFehlanzeigen(), satz));
#ifdef FELDSTAMM_BENCH_SQLITE
    wiederholt(benchmark::RegisterBenchmark(name(kennzahl, "Treffer", s, "SQLite").c_str(), sqliteAbfrage,
                                            kennzahlTreffer(), satz));
    wiederholt(benchmark::RegisterBenchmark(name(kennzahl, "Fehlanzeige", s, "SQLite").c_str(), sqliteAbfrage,
                                            kennzahlFehlanzeigen(), satz));
#endif
    wiederholt(benchmark::RegisterBenchmark(name("getFeldFormat", "Treffer", s).c_str(), formatAbfrage,
                                            kennzahlTreffer(), satz));
    wiederholt(benchmark::RegisterBenchmark(name("getFeldFormat", "Fehlanzeige", s).c_str(), formatAbfrage,
                                            formatFehlanzeigen(), satz));
    wiederholt(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Treffer", s).c_str(), formularFuerFeldAbfrage,
                                            formularTreffer(), satz));
    wiederholt(benchmark::RegisterBenchmark(name("getFormularFuerFeld", "Fehlanzeige", s).c_str(),
                                            formularFuerFeldAbfrage, formularFehlanzeigen(), satz));
  }
  // These two give the caller nothing to keep: the form and the list are new
  // with every call.
  const char* neu = satzName(Satz::neu);
  wiederholt(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Treffer", neu).c_str(), hatFormularAbfrage,
                                          formularTreffer()));
  wiederholt(benchmark::RegisterBenchmark(name("hatFormularFuerFeld", "Fehlanzeige", neu).c_str(), hatFormularAbfrage,
                                          formularFehlanzeigen()));
  wiederholt(
      benchmark::RegisterBenchmark(name("getFormulare", "Treffer", neu).c_str(), formulareAbfrage, formulareTreffer()));
  wiederholt(benchmark::RegisterBenchmark(name("getFormulare", "Fehlanzeige", neu).c_str(), formulareAbfrage,
                                          formulareFehlanzeigen()));
}

}  // namespace feldstamm::bench
