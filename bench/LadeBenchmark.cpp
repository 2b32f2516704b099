#include "bench/LadeBenchmark.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/Allokationszaehler.h"
#include "bench/Messung.h"
#include "data/Bauhelfer.h"
#include "data/FeldDaten.h"
#include "host/schnittstelle/KovaErweiterung.h"
#include "host/schnittstelle/KovaHash.h"
#include "host/schnittstelle/KovaPlugin.h"
#include "host/schnittstelle/KovaPluginVertrag.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace feldstamm::bench {

namespace {

using Uhr = std::chrono::steady_clock;

const char* const pluginPfad = FELDSTAMM_PLUGIN_PATH;

double sekundenSeit(Uhr::time_point start) { return std::chrono::duration<double>(Uhr::now() - start).count(); }

template <typename Funktion>
Funktion symbol(void* bibliothek, const char* name) {
  return reinterpret_cast<Funktion>(dlsym(bibliothek, name));
}

// The plug-in loaded as the host loads it; unloaded when the object goes. A
// plug-in that stays mapped after dlclose would make every later "fresh"
// load a reuse, so that is an error.
class GeladenesPlugin {
 public:
  GeladenesPlugin() : handle(dlopen(pluginPfad, RTLD_NOW | RTLD_LOCAL)) {}
  GeladenesPlugin(const GeladenesPlugin&) = delete;
  GeladenesPlugin& operator=(const GeladenesPlugin&) = delete;
  ~GeladenesPlugin() { entladen(); }

  explicit operator bool() const { return handle != nullptr; }
  void* get() const { return handle; }

  // dlclose, as the host unloads it.
  void schliessen() {
    if (handle != nullptr) {
      dlclose(std::exchange(handle, nullptr));
    }
  }
  // Whether the library is still mapped. The probe opens the file to compare
  // it with what is loaded, which costs as much as a good part of a load, so
  // the timed benchmarks make it after their clocks stop.
  static bool nochGeladen() {
    void* nochDa = dlopen(pluginPfad, RTLD_NOW | RTLD_NOLOAD);
    if (nochDa != nullptr) {
      dlclose(nochDa);
      return true;
    }
    return false;
  }
  // False when the library is still mapped afterwards.
  bool entladen() {
    schliessen();
    return !nochGeladen();
  }

 private:
  void* handle;
};

const Veranlagungszeitraum jahr2010(2010, "YYYY");
const Unterfallart ustva(58);
const FeldSchluessel schluessel("09", 0, 0);

// Time of the factory's first call in a fresh load, and the heap that the
// plug-in holds from its load to the end of that call: its static objects
// and the built service.
void ersterAufbau(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    bestandMessen(true);
    const std::int64_t vorher = gehalteneBytes();
    GeladenesPlugin plugin;
    if (!plugin) {
      state.SkipWithError(dlerror());
      break;
    }
    const auto fabrik = symbol<kova_service_factory_fn>(plugin.get(), kovaServiceFactoryName);
    const Uhr::time_point start = Uhr::now();
    benchmark::DoNotOptimize(fabrik());
    state.SetIterationTime(sekundenSeit(start));
    bytes += static_cast<double>(gehalteneBytes() - vorher);
    const bool entladen = plugin.entladen();
    bestandMessen(false);
    if (!entladen) {
      state.SkipWithError("the plug-in stays loaded after dlclose");
      break;
    }
  }
  state.counters["heap_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

// What a service's construction builds: its three tables, in the order of
// its members. The factory hands out the one service of the process, so a
// further one is built here from its parts.
struct DienstTabellen {
  FeldTabelle feldTabelle;
  KennzahlTabelle kennzahlTabelle;
  FormularTabelle formularTabelle;
};

// A further service in a process whose field index is already filled.
void weitererAufbau(benchmark::State& state) {
  { const DienstTabellen erste; }
  for (auto _ : state) {
    const DienstTabellen tabellen;
    benchmark::DoNotOptimize(&tabellen);
  }
}

// Filling a fresh field index in a process that has already run through
// it: the index's share of the first construction, without the first
// touches of a fresh load.
void feldindexFuellen(benchmark::State& state) {
  std::uint64_t allokationen = 0;
  double abbau = 0;  // seconds spent dropping the index, apart from the timing
  for (auto _ : state) {
    auto index = std::make_unique<FeldIndex>();
    const std::uint64_t vorher = allokationenDesThreads();
    {
      const FeldTabelle tabelle(*getFeldDaten(), *index);
      benchmark::DoNotOptimize(&tabelle);
    }
    allokationen += allokationenDesThreads() - vorher;
    state.PauseTiming();
    const Uhr::time_point abbauStart = Uhr::now();
    index.reset();
    abbau += sekundenSeit(abbauStart);
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allokationen), benchmark::Counter::kAvgIterations);
  state.counters["abbau_us"] = benchmark::Counter(abbau * 1e6, benchmark::Counter::kAvgIterations);
}

// What the index's types make any fill of the built-in data do, and nothing
// else: per year and field id one map entry (the key's hash code, a block
// for the entry, its key built from the text, its list), and one list node
// per pointer. Left out: the buckets, every lookup, the walk over the data,
// which were done beforehand. No fill of that index can be faster.
struct FeldEintrag {
  FeldEintrag* naechster;
  std::uint32_t hash;
  FeldkennungIndex::value_type eintrag;
};

struct KennungMitFeldern {
  std::string_view text;
  std::vector<const t_feld*> felder;
};

std::vector<std::vector<KennungMitFeldern>> kennungenJeJahr(const t_feld_daten& daten) {
  std::vector<std::vector<KennungMitFeldern>> result;
  for (std::int32_t i = 0; i < daten.anzahlJahre; ++i) {
    const t_feld_jahr& jahr = daten.jahre[i];
    std::map<std::string_view, std::vector<const t_feld*>> gruppiert;
    for (std::int32_t k = 0; k < jahr.anzahlFelder; ++k) {
      gruppiert[daten::textVon(jahr.felder[k]->Feldkennung)].push_back(jahr.felder[k]);
    }
    auto& kennungen = result.emplace_back();
    for (auto& [text, felder] : gruppiert) {
      kennungen.push_back({text, std::move(felder)});
    }
  }
  return result;
}

void feldindexBoden(benchmark::State& state) {
  const auto jahre = kennungenJeJahr(*getFeldDaten());
  std::size_t gesamt = 0;
  for (const auto& kennungen : jahre) {
    gesamt += kennungen.size();
  }
  std::vector<FeldEintrag*> eintraege;
  eintraege.reserve(gesamt);
  std::uint64_t allokationen = 0;
  double abbau = 0;  // seconds spent dropping the entries, apart from the timing
  for (auto _ : state) {
    const std::uint64_t vorher = allokationenDesThreads();
    for (const auto& kennungen : jahre) {
      for (const auto& [text, felder] : kennungen) {
        const std::uint32_t hash = kova::common::stringHash(text);
        auto* eintrag = new FeldEintrag{nullptr, hash, {KovaString(text.data(), text.size()), FeldListe()}};
        eintrag->eintrag.second.assign(felder.begin(), felder.end());
        eintraege.push_back(eintrag);
      }
    }
    allokationen += allokationenDesThreads() - vorher;
    state.PauseTiming();
    const Uhr::time_point abbauStart = Uhr::now();
    for (FeldEintrag* eintrag : eintraege) {
      delete eintrag;
    }
    abbau += sekundenSeit(abbauStart);
    eintraege.clear();
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allokationen), benchmark::Counter::kAvgIterations);
  state.counters["abbau_us"] = benchmark::Counter(abbau * 1e6, benchmark::Counter::kAvgIterations);
}

// Load and unload alone, as the load cycle does them: its share that no
// plug-in code runs in.
void ladezyklusBoden(benchmark::State& state) {
  for (auto _ : state) {
    const Uhr::time_point start = Uhr::now();
    GeladenesPlugin plugin;
    const bool geladen = static_cast<bool>(plugin);
    plugin.schliessen();
    state.SetIterationTime(sekundenSeit(start));
    if (!geladen || GeladenesPlugin::nochGeladen()) {
      state.SkipWithError("load failed or left the plug-in loaded");
      break;
    }
  }
}

// Seconds spent in each step of load cycles, summed.
struct Phasen {
  double laden = 0;         // dlopen
  double registrieren = 0;  // kova_plugin_get_types and kova_plugin_initialize
  double aufbau = 0;        // the factory's first call
  double abfrage = 0;       // one query
  double entladen = 0;      // the service, the plug-in object and dlclose
};

// Adds the time since `start` to `phase` and starts the next one.
void stoppe(double& phase, Uhr::time_point& start) {
  const Uhr::time_point jetzt = Uhr::now();
  phase += std::chrono::duration<double>(jetzt - start).count();
  start = jetzt;
}

// Load, register, obtain the service by the registered name, one query,
// unload, each step's time added to `phasen`. False when a step failed.
bool ladeZyklus(Phasen& phasen) {
  Uhr::time_point start = Uhr::now();
  GeladenesPlugin plugin;
  stoppe(phasen.laden, start);
  if (!plugin) {
    return false;
  }
  bool gefunden = false;
  {
    KovaPluginV1 pluginObjekt("feldstamm");
    std::list<kova_plugin_typ_t> typen;
    symbol<kova_plugin_get_types_fn>(plugin.get(), kovaPluginGetTypesName)(&typen);
    symbol<kova_plugin_initialize_fn>(plugin.get(), kovaPluginInitializeName)(&pluginObjekt);
    const auto* erweiterung =
        dynamic_cast<const KovaServiceErweiterung*>(pluginObjekt.getErweiterungen().front().get());
    const auto fabrik = symbol<kova_service_factory_fn>(plugin.get(), erweiterung->getServiceFactoryName().c_str());
    stoppe(phasen.registrieren, start);
    auto* service = fabrik();
    stoppe(phasen.aufbau, start);
    kova::data::KennzahlMetaInformation info;
    gefunden = service->getKennzahlMetaInformation(ustva, jahr2010, schluessel, info);
    stoppe(phasen.abfrage, start);
  }
  plugin.schliessen();
  stoppe(phasen.entladen, start);
  return gefunden;
}

// The load cycle. Also reports the heap that is left over per cycle after
// the first: a plug-in that gives everything back leaves 0.
void ladezyklus(benchmark::State& state) {
  bestandMessen(true);
  Phasen vorlauf;
  ladeZyklus(vorlauf);  // whatever the host keeps once (its loggers) is made here
  const std::int64_t vorher = gehalteneBytes();
  Phasen phasen;
  for (auto _ : state) {
    const Uhr::time_point start = Uhr::now();
    const bool ok = ladeZyklus(phasen);
    state.SetIterationTime(sekundenSeit(start));
    if (!ok || GeladenesPlugin::nochGeladen()) {
      state.SkipWithError("load cycle failed or left the plug-in loaded");
      break;
    }
  }
  const std::int64_t wachstum = gehalteneBytes() - vorher;
  bestandMessen(false);
  state.counters["heap_wachstum_bytes"] = static_cast<double>(wachstum);
  for (const auto& [name, sekunden] : {std::pair{"laden_us", phasen.laden},
                                       {"registrieren_us", phasen.registrieren},
                                       {"aufbau_us", phasen.aufbau},
                                       {"abfrage_us", phasen.abfrage},
                                       {"entladen_us", phasen.entladen}}) {
    state.counters[name] = benchmark::Counter(sekunden * 1e6, benchmark::Counter::kAvgIterations);
  }
}

}  // namespace

void registriereLadeBenchmarks() {
  const auto dreimal = [](benchmark::internal::Benchmark* b) { return wiederholt(b)->Unit(benchmark::kMicrosecond); };
  dreimal(benchmark::RegisterBenchmark("Aufbau/Erster", ersterAufbau)->UseManualTime());
  dreimal(benchmark::RegisterBenchmark("Aufbau/Weiterer", weitererAufbau));
  dreimal(benchmark::RegisterBenchmark("Aufbau/Feldindex", feldindexFuellen));
  dreimal(benchmark::RegisterBenchmark("Aufbau/Feldindex/Boden", feldindexBoden));
  dreimal(benchmark::RegisterBenchmark("Ladezyklus", ladezyklus)->UseManualTime()->Iterations(1000));
  dreimal(benchmark::RegisterBenchmark("Ladezyklus/Boden", ladezyklusBoden)->UseManualTime()->Iterations(1000));
}

}  // namespace feldstamm::bench
