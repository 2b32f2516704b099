// The header paths and the target name of the last release, which still
// build for one more: a host that has not moved to host/interface/ yet.
#include "host/schnittstelle/KovaPluginVertrag.h"
#include "host/schnittstelle/KovaString.h"

namespace {
[[maybe_unused]] const kova::KovaString oldName("schnittstelle");
}  // namespace
