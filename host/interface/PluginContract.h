#pragma once

// How a host calls the master-data plug-in: the exports it resolves by name,
// the types it calls them as, their names, and the order of the calls. The
// plug-in implements the declarations; a host includes this header and
// nothing of the plug-in's. (host/loader/LoadedPlugin.h makes these calls
// with every check; docs/writing-a-host.md walks through a whole host.)
//
// The whole call sequence, compiled and run against the built plug-in by the
// header's own test, named after it: PluginContractSketch, in
// tests/host/interface/ (ctest -R PluginContractSketch). "contract" marks
// what every host does as shown; "framework" marks what belongs to this
// project's stand-in of the host's plug-in framework (kovaplugin), which the
// real host does its own way.
//
// sketch:
//   // `resolve(name)` gives the address of the loaded library's export of that
//   // name, or null (dlsym, GetProcAddress).
//   template <typename Resolve>
//   kova::service::FeldInfoDatenService* fieldInfoService(Resolve resolve, KovaPluginV1& plugin) {
//     const auto getTypes = reinterpret_cast<kova_plugin_get_types_fn>(resolve(kovaPluginGetTypesName));
//     const auto initialize = reinterpret_cast<kova_plugin_initialize_fn>(resolve(kovaPluginInitializeName));
//     if (getTypes == nullptr || initialize == nullptr) {
//       return nullptr;
//     }
//     // contract: the plug-in's types, appended to the host's list (1: master data)
//     std::list<kova_plugin_typ_t> types;
//     getTypes(&types);
//     // contract: the registration, on the plug-in object that the host made
//     // for it (framework: a KovaPluginV1, see below)
//     if (!initialize(&plugin)) {
//       return nullptr;
//     }
//     // framework: the extensions that the registration added, in order
//     for (const auto& extension : plugin.getErweiterungen()) {
//       // contract: the service extension names its factory's export; the
//       // host resolves it by that name and calls it
//       const auto* service = dynamic_cast<const KovaServiceErweiterung*>(extension.get());
//       if (service != nullptr) {
//         const auto factory =
//             reinterpret_cast<kova_service_factory_fn>(resolve(service->getServiceFactoryName().c_str()));
//         return factory != nullptr ? factory() : nullptr;
//       }
//     }
//     return nullptr;
//   }
//
// and in the host's function that asks, with the library loaded:
//   // framework: the plug-in object, named after the plug-in; it keeps the
//   // extensions, which live in the library as long as it stays loaded
//   KovaPluginV1 plugin("feldstamm");
//   kova::service::FeldInfoDatenService* service = fieldInfoService(resolve, plugin);
//   // contract: the questions (metadata of field 09 of USt1A, sub-case type 58, in 2010)
//   kova::data::KennzahlMetaInformation info;
//   const bool found = service != nullptr &&
//                      service->getKennzahlMetaInformation(Unterfallart(58), Veranlagungszeitraum(2010, "YYYY"),
//                                                          FeldSchluessel("09", 0, 0), info);
// end of sketch
//
// Rules that every call keeps:
// - Text: every KovaString that passes, in either direction (names, field
//   ids, versions, the factory's name, the text of an exception), is
//   Windows-1252 (the u with umlaut is the byte 0xFC). A program that prints it on a UTF-8
//   terminal converts it first (host/loader/Windows1252.h).
// - Ownership: the host owns every object it passes in (the type list, the
//   plug-in object, the records a query fills) and every result it gets by
//   value; the plug-in keeps no pointer to any of them once a call returns.
//   The service and the extensions' contents belong to the library.
// - Exceptions pass through unchanged: the plug-in catches nothing it calls
//   (the host's own exceptions included). Exhausted storage ends any call, of
//   an export or of a service operation, with std::bad_alloc.
// - Unloading: the library's exit list destroys the service. Every pointer and
//   reference obtained from the plug-in (the service, the extensions' data
//   that point into it) is invalid once the library is unloaded.
// - The types, and with them the C++ objects that cross the calls (std::list,
//   std::map, KovaString, the records, exceptions), are those of the compiler
//   and standard library the plug-in is built with; a host must be built with
//   the same (docs/deployment-and-abi.md).

#include "host/interface/LanguageVersion.h"

#include <list>

#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/interface/kova_export.h"

extern "C" {

// Appends the plug-in type code 1 to the host's list, whatever it holds (a
// list that holds 1 already gets a second 1). Throws only std::bad_alloc.
FELDSTAMM_API void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types);

// Sets the plug-in's product and file versions ("11, 5, 10, 29969",
// "2010, 1, 28, 0") and adds one field-info service extension, a
// KovaFeldInfoDatenServiceErweiterung: the sub-case types, the periods of
// each and the name of the factory's export. `plugin` must be a KovaPluginV1,
// passed through its base; the host's addErweiterung keeps its own copy of
// the extension. Returns true. It throws std::bad_alloc, or whatever the
// host's setters and addErweiterung throw; nothing is added if it throws
// before addErweiterung. The plug-in keeps no state: a second call adds a
// second extension.
FELDSTAMM_API bool kova_plugin_initialize(KovaPlugin* plugin);

// The factory export: the one field-info service of the process. The first
// call builds it (its three tables); calls from several threads at once wait
// for that one construction, so any thread may make the first call. Every
// later call returns the same address at once. A construction that throws
// (std::bad_alloc) leaves the call and is tried again on the next one. The
// service is destroyed when the library is unloaded; the pointer is invalid
// from then on. Never null.
FELDSTAMM_API kova::service::FeldInfoDatenService* PLUGIN_NAMESPACE_get_feldinfo_service_instance();
}

// The types a host resolves the exports as.
using kova_plugin_get_types_fn = decltype(&kova_plugin_get_types);
using kova_plugin_initialize_fn = decltype(&kova_plugin_initialize);
using kova_service_factory_fn = decltype(&PLUGIN_NAMESPACE_get_feldinfo_service_instance);

inline constexpr const char* kovaPluginGetTypesName = "kova_plugin_get_types";
inline constexpr const char* kovaPluginInitializeName = "kova_plugin_initialize";
// The factory's export name, which the registration hands to the host in the
// extension (getServiceFactoryName). A host resolves the name the extension
// gives; this constant is what that name is today.
inline constexpr const char* kovaServiceFactoryName = "PLUGIN_NAMESPACE_get_feldinfo_service_instance";
