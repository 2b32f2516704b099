#pragma once

// The host's interface: the contract by which a host calls a master-data plug-in.

#include <list>

#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/interface/kova_export.h"

// How a host calls a master-data plug-in: the exports it resolves by name,
// the types it calls them as, and the names. The plug-in implements the
// declarations; a host includes this header and nothing of the plug-in's.
extern "C" {

// Appends the plug-in type code 1 to the host's list, whatever it holds.
FELDSTAMM_API void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types);

// Sets the plug-in's product and file versions and adds the field-info
// service extension (sub-case types, their periods and the factory's export
// name). `plugin` must be a KovaPluginV1. Returns true; a failure leaves by
// an exception.
FELDSTAMM_API bool kova_plugin_initialize(KovaPlugin* plugin);

// The factory export: the one field-info service of the process, built on
// the first call (safe when several threads make that call at once) and
// destroyed when the library is unloaded. Every call returns the same address.
FELDSTAMM_API kova::service::FeldInfoDatenService* PLUGIN_NAMESPACE_get_feldinfo_service_instance();
}

// The types a host resolves the exports as.
using kova_plugin_get_types_fn = decltype(&kova_plugin_get_types);
using kova_plugin_initialize_fn = decltype(&kova_plugin_initialize);
using kova_service_factory_fn = decltype(&PLUGIN_NAMESPACE_get_feldinfo_service_instance);

inline constexpr const char* kovaPluginGetTypesName = "kova_plugin_get_types";
inline constexpr const char* kovaPluginInitializeName = "kova_plugin_initialize";
// The factory's export name, which the registration hands to the host in the
// extension (getServiceFactoryName).
inline constexpr const char* kovaServiceFactoryName = "PLUGIN_NAMESPACE_get_feldinfo_service_instance";
