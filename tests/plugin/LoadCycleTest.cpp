// The host loads and unloads the plug-in many times in one process: each
// cycle registers, builds the service and asks it. After each unload nothing
// of the plug-in stays mapped, and over the cycles the process's heap and
// mappings do not grow (measured without a sanitizer; with the address
// sanitizer its leak check at exit finds what a cycle leaves behind).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <list>
#include <string>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#  include <malloc.h>
#endif

namespace {

constexpr int zyklen = 1000;
constexpr int compareAfter = 100;
// Mappings the process may gain between the two counts: the allocator and
// the loader set up a few regions of their own on the way.
constexpr long mappingsLeeway = 16;
// Heap the process may gain between them (a leak of a few bytes a cycle
// would exceed it over the 900 cycles).
constexpr std::size_t heapLeeway = std::size_t{16} * 1024;

// Under a sanitizer the heap and the mappings grow by a few bytes a cycle
// with the run time's own bookkeeping (the address sanitizer, for one, adds
// an exit handler of its own to the program's list for every one that a
// library registers, and the list is never shortened): there the leak check
// at exit stands in for the growth check.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool growthMeasurable = false;
std::size_t usedHeap() { return 0; }
#else
constexpr bool growthMeasurable = true;
std::size_t usedHeap() { return mallinfo2().uordblks; }
#endif

// The process's memory mappings: all of them, and those of the plug-in file.
struct Mappings {
  long alle = 0;
  long plugin = 0;
};

Mappings countMappings() {
  std::ifstream maps("/proc/self/maps");
  Mappings result;
  std::string line;
  while (std::getline(maps, line)) {
    ++result.alle;
    if (line.find(FELDSTAMM_PLUGIN_PATH) != std::string::npos) {
      ++result.plugin;
    }
  }
  return result;
}

bool stillLoaded() {
  void* handle = dlopen(FELDSTAMM_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) {
    return false;
  }
  dlclose(handle);  // the reference that RTLD_NOLOAD took
  return true;
}

// One cycle; false with a message on the first thing that goes wrong.
::testing::AssertionResult oneCycle() {
  const DynamicLibrary library(FELDSTAMM_PLUGIN_PATH);
  const auto initialisiere = library.function<kova_plugin_initialize_fn>(kovaPluginInitializeName);
  if (initialisiere == nullptr) {
    return ::testing::AssertionFailure() << "no " << kovaPluginInitializeName;
  }
  {
    KovaPluginV1 plugin("feldstamm");
    if (!initialisiere(&plugin) || plugin.getErweiterungen().size() != 1) {
      return ::testing::AssertionFailure() << "registration";
    }
    const auto* erweiterung =
        dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(plugin.getErweiterungen().front().get());
    if (erweiterung == nullptr) {
      return ::testing::AssertionFailure() << "no field-info extension";
    }
    const auto factory = library.function<kova_service_factory_fn>(erweiterung->getServiceFactoryName().c_str());
    if (factory == nullptr) {
      return ::testing::AssertionFailure() << "no factory " << erweiterung->getServiceFactoryName();
    }
    const kova::service::FeldInfoDatenService* service = factory();
    kova::data::KennzahlMetaInformation info;
    if (!service->getKennzahlMetaInformation(Unterfallart(57), Veranlagungszeitraum(2010, "YYYY"),
                                             FeldSchluessel("09", 0, 0), info) ||
        info.getKennzahl().str() != "09") {
      return ::testing::AssertionFailure() << "Kennzahl of 09";
    }
    const std::list<kova::common::Formular> forms =
        service->getFormulare(Unterfallart(58), Veranlagungszeitraum(2010, "YYYY"));
    if (forms.size() != 1 || forms.front().getName().str() != "USt1A") {
      return ::testing::AssertionFailure() << "forms of 58 in 2010";
    }
  }  // the host's objects go before the library
  return ::testing::AssertionSuccess();
}

TEST(LoadCycle, ThousandCyclesLeaveNothingBehind) {
  ASSERT_FALSE(stillLoaded());
  Mappings afterComparison;
  std::size_t heapAfterComparison = 0;
  for (int zyklus = 1; zyklus <= zyklen; ++zyklus) {
    ASSERT_TRUE(oneCycle()) << "cycle " << zyklus;
    ASSERT_FALSE(stillLoaded()) << "cycle " << zyklus;
    if (zyklus == compareAfter) {
      afterComparison = countMappings();
      heapAfterComparison = usedHeap();
      EXPECT_EQ(afterComparison.plugin, 0);
    }
  }
  const std::size_t heapAtEnd = usedHeap();
  const Mappings atEnd = countMappings();
  EXPECT_EQ(atEnd.plugin, 0);
  if (growthMeasurable) {
    EXPECT_LE(heapAtEnd, heapAfterComparison + heapLeeway)
        << "heap after " << compareAfter << " cycles " << heapAfterComparison << " bytes, after " << zyklen << " "
        << heapAtEnd;
    EXPECT_LE(atEnd.alle, afterComparison.alle + mappingsLeeway)
        << "after " << compareAfter << " cycles " << afterComparison.alle << " mappings, after " << zyklen << " "
        << atEnd.alle;
  }
}

}  // namespace
