#pragma once

#include <cstdint>

#include "host/schnittstelle/KovaHash.h"
#include "host/schnittstelle/KovaString.h"

// Hash functor of the form table's name index: the string hash of the text.
struct StringKey {
  std::uint32_t operator()(const KovaString& text) const { return kova::common::stringHash(text.str()); }
};
