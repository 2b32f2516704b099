#pragma once

#include "host/schnittstelle/FeldInfoDatenService.h"
#include "host/schnittstelle/kova_export.h"

// The plug-in's factory export: the one field-info service of the process,
// built on the first call (safe when several threads make that call at once)
// and destroyed when the library is unloaded. Every call returns the same
// address.
extern "C" FELDSTAMM_API kova::service::FeldInfoDatenService* PLUGIN_NAMESPACE_get_feldinfo_service_instance();

namespace feldstamm::feldinfo {

// The export name under which the host finds the factory; the registration
// hands it to the host.
inline constexpr const char* serviceFactoryName = "PLUGIN_NAMESPACE_get_feldinfo_service_instance";

using ServiceFactoryFn = kova::service::FeldInfoDatenService* (*)();

}  // namespace feldstamm::feldinfo
