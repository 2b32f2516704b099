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

template <typename Function>
Function symbol(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

// The plug-in loaded as the host loads it; unloaded when the object goes. A
// plug-in that stays mapped after dlclose would make every later "fresh"
// load a reuse, so that is an error.
class LoadedPlugin {
 public:
  LoadedPlugin() : handle(dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL)) {}
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
  ~LoadedPlugin() { unload(); }

  explicit operator bool() const { return handle != nullptr; }
  void* get() const { return handle; }

  // dlclose, as the host unloads it.
  void close() {
    if (handle != nullptr) {
      dlclose(std::exchange(handle, nullptr));
    }
  }
  // Whether the library is still mapped. The probe opens the file to compare
  // it with what is loaded, which costs as much as a good part of a load, so
  // the timed benchmarks make it after their clocks stop.
  static bool stillLoaded() {
    void* probe = dlopen(pluginPath, RTLD_NOW | RTLD_NOLOAD);
    if (probe != nullptr) {
      dlclose(probe);
      return true;
    }
    return false;
  }
  // False when the library is still mapped afterwards.
  bool unload() {
    close();
    return !stillLoaded();
  }

 private:
  void* handle;
};

const Veranlagungszeitraum year2010(2010, "YYYY");
const Unterfallart advanceReturn(58);
const FeldSchluessel hitKey("09", 0, 0);

// Time of the factory's first call in a fresh load, and the heap that the
// plug-in holds from its load to the end of that call: its static objects
// and the built service.
void firstBuild(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    trackHeldBytes(true);
    const std::int64_t before = heldBytes();
    LoadedPlugin plugin;
    if (!plugin) {
      state.SkipWithError(dlerror());
      break;
    }
    const auto factory = symbol<kova_service_factory_fn>(plugin.get(), kovaServiceFactoryName);
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(factory());
    state.SetIterationTime(secondsSince(start));
    bytes += static_cast<double>(heldBytes() - before);
    const bool unloaded = plugin.unload();
    trackHeldBytes(false);
    if (!unloaded) {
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
  { const ServiceTables first; }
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
  double teardown = 0;  // seconds spent dropping the index, apart from the timing
  for (auto _ : state) {
    auto index = std::make_unique<FeldIndex>();
    const std::uint64_t before = threadAllocations();
    {
      const FeldTabelle table(*getFeldDaten(), *index);
      benchmark::DoNotOptimize(&table);
    }
    allocations += threadAllocations() - before;
    state.PauseTiming();
    const Clock::time_point teardownStart = Clock::now();
    index.reset();
    teardown += secondsSince(teardownStart);
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["teardown_us"] = benchmark::Counter(teardown * 1e6, benchmark::Counter::kAvgIterations);
}

// What the index's types make any fill of the built-in data do, and nothing
// else: per year and field id one map entry (the key's hash code, a block
// for the entry, its key built from the text, its list), and one list node
// per pointer. Left out: the buckets, every lookup, the walk over the data,
// which were done beforehand. No fill of that index can be faster.
struct FieldEntry {
  FieldEntry* next;
  std::uint32_t hash;
  FeldkennungIndex::value_type entry;
};

struct IdWithFields {
  std::string_view text;
  std::vector<const t_feld*> fields;
};

std::vector<std::vector<IdWithFields>> idsPerYear(const t_feld_daten& data) {
  std::vector<std::vector<IdWithFields>> result;
  for (std::int32_t i = 0; i < data.anzahlJahre; ++i) {
    const t_feld_jahr& year = data.jahre[i];
    std::map<std::string_view, std::vector<const t_feld*>> grouped;
    for (std::int32_t k = 0; k < year.anzahlFelder; ++k) {
      grouped[daten::textVon(year.felder[k]->Feldkennung)].push_back(year.felder[k]);
    }
    auto& ids = result.emplace_back();
    for (auto& [text, fields] : grouped) {
      ids.push_back({text, std::move(fields)});
    }
  }
  return result;
}

void fieldIndexFloor(benchmark::State& state) {
  const auto years = idsPerYear(*getFeldDaten());
  std::size_t total = 0;
  for (const auto& ids : years) {
    total += ids.size();
  }
  std::vector<FieldEntry*> entries;
  entries.reserve(total);
  std::uint64_t allocations = 0;
  double teardown = 0;  // seconds spent dropping the entries, apart from the timing
  for (auto _ : state) {
    const std::uint64_t before = threadAllocations();
    for (const auto& ids : years) {
      for (const auto& [text, fields] : ids) {
        const std::uint32_t hash = kova::common::stringHash(text);
        auto* entry = new FieldEntry{nullptr, hash, {KovaString(text.data(), text.size()), FeldListe()}};
        entry->entry.second.assign(fields.begin(), fields.end());
        entries.push_back(entry);
      }
    }
    allocations += threadAllocations() - before;
    state.PauseTiming();
    const Clock::time_point teardownStart = Clock::now();
    for (FieldEntry* entry : entries) {
      delete entry;
    }
    teardown += secondsSince(teardownStart);
    entries.clear();
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["teardown_us"] = benchmark::Counter(teardown * 1e6, benchmark::Counter::kAvgIterations);
}

// Load and unload alone, as the load cycle does them: its share that no
// plug-in code runs in.
void loadCycleFloor(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    LoadedPlugin plugin;
    const bool loaded = static_cast<bool>(plugin);
    plugin.close();
    state.SetIterationTime(secondsSince(start));
    if (!loaded || LoadedPlugin::stillLoaded()) {
      state.SkipWithError("load failed or left the plug-in loaded");
      break;
    }
  }
}

// Seconds spent in each step of load cycles, summed.
struct Phases {
  double load = 0;          // dlopen
  double registration = 0;  // kova_plugin_get_types and kova_plugin_initialize
  double build = 0;         // the factory's first call
  double query = 0;         // one query
  double unload = 0;        // the service, the plug-in object and dlclose
};

// Adds the time since `start` to `phase` and starts the next one.
void stopPhase(double& phase, Clock::time_point& start) {
  const Clock::time_point now = Clock::now();
  phase += std::chrono::duration<double>(now - start).count();
  start = now;
}

// Load, register, obtain the service by the registered name, one query,
// unload, each step's time added to `phases`. False when a step failed.
bool runLoadCycle(Phases& phases) {
  Clock::time_point start = Clock::now();
  LoadedPlugin plugin;
  stopPhase(phases.load, start);
  if (!plugin) {
    return false;
  }
  bool answered = false;
  {
    KovaPluginV1 pluginObject("feldstamm");
    std::list<kova_plugin_typ_t> types;
    symbol<kova_plugin_get_types_fn>(plugin.get(), kovaPluginGetTypesName)(&types);
    symbol<kova_plugin_initialize_fn>(plugin.get(), kovaPluginInitializeName)(&pluginObject);
    const auto* extension = dynamic_cast<const KovaServiceErweiterung*>(pluginObject.getErweiterungen().front().get());
    const auto factory = symbol<kova_service_factory_fn>(plugin.get(), extension->getServiceFactoryName().c_str());
    stopPhase(phases.registration, start);
    auto* service = factory();
    stopPhase(phases.build, start);
    kova::data::KennzahlMetaInformation info;
    answered = service->getKennzahlMetaInformation(advanceReturn, year2010, hitKey, info);
    stopPhase(phases.query, start);
  }
  plugin.close();
  stopPhase(phases.unload, start);
  return answered;
}

// The load cycle. Also reports the heap that is left over per cycle after
// the first: a plug-in that gives everything back leaves 0.
void loadCycle(benchmark::State& state) {
  trackHeldBytes(true);
  Phases warmUp;
  runLoadCycle(warmUp);  // whatever the host keeps once (its loggers) is made here
  const std::int64_t before = heldBytes();
  Phases phases;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool ok = runLoadCycle(phases);
    state.SetIterationTime(secondsSince(start));
    if (!ok || LoadedPlugin::stillLoaded()) {
      state.SkipWithError("load cycle failed or left the plug-in loaded");
      break;
    }
  }
  const std::int64_t growth = heldBytes() - before;
  trackHeldBytes(false);
  state.counters["heap_growth_bytes"] = static_cast<double>(growth);
  for (const auto& [name, seconds] : {std::pair{"load_us", phases.load},
                                      {"register_us", phases.registration},
                                      {"build_us", phases.build},
                                      {"query_us", phases.query},
                                      {"unload_us", phases.unload}}) {
    state.counters[name] = benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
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
