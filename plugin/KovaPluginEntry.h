#pragma once

#include <list>

#include "host/schnittstelle/KovaPlugin.h"
#include "host/schnittstelle/KovaPluginTypen.h"
#include "host/schnittstelle/kova_export.h"

// The plug-in's registration entry points, which the host resolves by name.
extern "C" {

// Appends the plug-in type code 1 to the host's list, whatever it holds.
FELDSTAMM_API void kova_plugin_get_types(std::list<kova_plugin_typ_t>* types);

// Sets the plug-in's product and file versions and adds the field-info
// service extension (sub-case types, their periods and the factory's export
// name). `plugin` must be a KovaPluginV1. Returns true; a failure leaves by
// an exception.
FELDSTAMM_API bool kova_plugin_initialize(KovaPlugin* plugin);
}

// The types a host resolves the entry points as.
using kova_plugin_get_types_fn = void (*)(std::list<kova_plugin_typ_t>*);
using kova_plugin_initialize_fn = bool (*)(KovaPlugin*);

inline constexpr const char* kovaPluginGetTypesName = "kova_plugin_get_types";
inline constexpr const char* kovaPluginInitializeName = "kova_plugin_initialize";
