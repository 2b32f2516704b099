#include "bench/LoadBenchmark.h"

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

#include "bench/AllocationCounter.h"
#include "bench/Measurement.h"
#include "data/Bauhelfer.h"
#include "data/FeldDaten.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaHash.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/PluginContract.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace feldstamm::bench {

namespace {

using Clock = std::chrono::steady_clock;

const char* const pluginPath = FELDSTAMM_PLUGIN_PATH;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <typename Funktion>
Funktion symbol(void* library, const char* name) {
  return reinterpret_cast<Funktion>(dlsym(library, name));
}

// The plug-in loaded as the host loads it; unloaded when the object goes. A
// plug-in that stays mapped after dlclose would make every later "fresh"
// load a reuse, so that is an error.
class LoadedPlugin {
 public:
  LoadedPlugin() : handle(dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL)) {}
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
  ~LoadedPlugin() { entladen(); }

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
    void* nochDa = dlopen(pluginPath, RTLD_NOW | RTLD_NOLOAD);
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
void firstBuild(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    trackHeldBytes(true);
    const std::int64_t vorher = heldBytes();
    LoadedPlugin plugin;
    if (!plugin) {
      state.SkipWithError(dlerror());
      break;
    }
    const auto fabrik = symbol<kova_service_factory_fn>(plugin.get(), kovaServiceFactoryName);
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(fabrik());
    state.SetIterationTime(secondsSince(start));
    bytes += static_cast<double>(heldBytes() - vorher);
    const bool entladen = plugin.entladen();
    trackHeldBytes(false);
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
struct ServiceTables {
  FeldTabelle feldTabelle;
  KennzahlTabelle kennzahlTabelle;
  FormularTabelle formularTabelle;
};

// A further service in a process whose field index is already filled.
void furtherBuild(benchmark::State& state) {
  { const ServiceTables erste; }
  for (auto _ : state) {
    const ServiceTables tables;
    benchmark::DoNotOptimize(&tables);
  }
}

// Filling a fresh field index in a process that has already run through
// it: the index's share of the first construction, without the first
// touches of a fresh load.
void fillFieldIndex(benchmark::State& state) {
  std::uint64_t allocations = 0;
  double abbau = 0;  // seconds spent dropping the index, apart from the timing
  for (auto _ : state) {
    auto index = std::make_unique<FeldIndex>();
    const std::uint64_t vorher = threadAllocations();
    {
      const FeldTabelle tabelle(*getFeldDaten(), *index);
      benchmark::DoNotOptimize(&tabelle);
    }
    allocations += threadAllocations() - vorher;
    state.PauseTiming();
    const Clock::time_point abbauStart = Clock::now();
    index.reset();
    abbau += secondsSince(abbauStart);
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["teardown_us"] = benchmark::Counter(abbau * 1e6, benchmark::Counter::kAvgIterations);
}

// What the index's types make any fill of the built-in data do, and nothing
// else: per year and field id one map entry (the key's hash code, a block
// for the entry, its key built from the text, its list), and one list node
// per pointer. Left out: the buckets, every lookup, the walk over the data,
// which were done beforehand. No fill of that index can be faster.
struct FieldEntry {
  FieldEntry* naechster;
  std::uint32_t hash;
  FeldkennungIndex::value_type eintrag;
};

struct IdWithFields {
  std::string_view text;
  std::vector<const t_feld*> felder;
};

std::vector<std::vector<IdWithFields>> idsPerYear(const t_feld_daten& daten) {
  std::vector<std::vector<IdWithFields>> result;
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

void fieldIndexFloor(benchmark::State& state) {
  const auto jahre = idsPerYear(*getFeldDaten());
  std::size_t gesamt = 0;
  for (const auto& kennungen : jahre) {
    gesamt += kennungen.size();
  }
  std::vector<FieldEntry*> eintraege;
  eintraege.reserve(gesamt);
  std::uint64_t allocations = 0;
  double abbau = 0;  // seconds spent dropping the entries, apart from the timing
  for (auto _ : state) {
    const std::uint64_t vorher = threadAllocations();
    for (const auto& kennungen : jahre) {
      for (const auto& [text, felder] : kennungen) {
        const std::uint32_t hash = kova::common::stringHash(text);
        auto* eintrag = new FieldEntry{nullptr, hash, {KovaString(text.data(), text.size()), FeldListe()}};
        eintrag->eintrag.second.assign(felder.begin(), felder.end());
        eintraege.push_back(eintrag);
      }
    }
    allocations += threadAllocations() - vorher;
    state.PauseTiming();
    const Clock::time_point abbauStart = Clock::now();
    for (FieldEntry* eintrag : eintraege) {
      delete eintrag;
    }
    abbau += secondsSince(abbauStart);
    eintraege.clear();
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["teardown_us"] = benchmark::Counter(abbau * 1e6, benchmark::Counter::kAvgIterations);
}

// Load and unload alone, as the load cycle does them: its share that no
// plug-in code runs in.
void loadCycleFloor(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    LoadedPlugin plugin;
    const bool geladen = static_cast<bool>(plugin);
    plugin.schliessen();
    state.SetIterationTime(secondsSince(start));
    if (!geladen || LoadedPlugin::nochGeladen()) {
      state.SkipWithError("load failed or left the plug-in loaded");
      break;
    }
  }
}

// Seconds spent in each step of load cycles, summed.
struct Phases {
  double laden = 0;         // dlopen
  double registrieren = 0;  // kova_plugin_get_types and kova_plugin_initialize
  double aufbau = 0;        // the factory's first call
  double abfrage = 0;       // one query
  double entladen = 0;      // the service, the plug-in object and dlclose
};

// Adds the time since `start` to `phase` and starts the next one.
void stopPhase(double& phase, Clock::time_point& start) {
  const Clock::time_point jetzt = Clock::now();
  phase += std::chrono::duration<double>(jetzt - start).count();
  start = jetzt;
}

// Load, register, obtain the service by the registered name, one query,
// unload, each step's time added to `phasen`. False when a step failed.
bool runLoadCycle(Phases& phasen) {
  Clock::time_point start = Clock::now();
  LoadedPlugin plugin;
  stopPhase(phasen.laden, start);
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
    stopPhase(phasen.registrieren, start);
    auto* service = fabrik();
    stopPhase(phasen.aufbau, start);
    kova::data::KennzahlMetaInformation info;
    gefunden = service->getKennzahlMetaInformation(ustva, jahr2010, schluessel, info);
    stopPhase(phasen.abfrage, start);
  }
  plugin.schliessen();
  stopPhase(phasen.entladen, start);
  return gefunden;
}

// The load cycle. Also reports the heap that is left over per cycle after
// the first: a plug-in that gives everything back leaves 0.
void loadCycle(benchmark::State& state) {
  trackHeldBytes(true);
  Phases vorlauf;
  runLoadCycle(vorlauf);  // whatever the host keeps once (its loggers) is made here
  const std::int64_t vorher = heldBytes();
  Phases phasen;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool ok = runLoadCycle(phasen);
    state.SetIterationTime(secondsSince(start));
    if (!ok || LoadedPlugin::nochGeladen()) {
      state.SkipWithError("load cycle failed or left the plug-in loaded");
      break;
    }
  }
  const std::int64_t wachstum = heldBytes() - vorher;
  trackHeldBytes(false);
  state.counters["heap_growth_bytes"] = static_cast<double>(wachstum);
  for (const auto& [name, sekunden] : {std::pair{"load_us", phasen.laden},
                                       {"register_us", phasen.registrieren},
                                       {"build_us", phasen.aufbau},
                                       {"query_us", phasen.abfrage},
                                       {"unload_us", phasen.entladen}}) {
    state.counters[name] = benchmark::Counter(sekunden * 1e6, benchmark::Counter::kAvgIterations);
  }
}

}  // namespace

void registerLoadBenchmarks() {
  const auto threeTimes = [](benchmark::internal::Benchmark* b) { return repeated(b)->Unit(benchmark::kMicrosecond); };
  threeTimes(benchmark::RegisterBenchmark("Build/First", firstBuild)->UseManualTime());
  threeTimes(benchmark::RegisterBenchmark("Build/Further", furtherBuild));
  threeTimes(benchmark::RegisterBenchmark("Build/FieldIndex", fillFieldIndex));
  threeTimes(benchmark::RegisterBenchmark("Build/FieldIndex/Floor", fieldIndexFloor));
  threeTimes(benchmark::RegisterBenchmark("LoadCycle", loadCycle)->UseManualTime()->Iterations(1000));
  threeTimes(benchmark::RegisterBenchmark("LoadCycle/Floor", loadCycleFloor)->UseManualTime()->Iterations(1000));
}

}  // namespace feldstamm::bench
