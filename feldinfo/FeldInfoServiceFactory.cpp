#include "host/interface/PluginContract.h"

#include "feldinfo/FeldInfoServiceErweiterungImpl.h"

// The service lives in static storage of the library. Its construction runs
// once, on the first call; the language's one-time initialisation makes
// simultaneous first calls wait for it, and registers the destructor with the
// library's exit list, so the service goes when the library is unloaded. A
// construction that throws is tried again on the next call.
extern "C" FELDSTAMM_API kova::service::FeldInfoDatenService* PLUGIN_NAMESPACE_get_feldinfo_service_instance() {
  static feldstamm::feldinfo::FeldInfoServiceErweiterungImpl service;
  return &service;
}
