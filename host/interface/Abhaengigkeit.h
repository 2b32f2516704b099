#pragma once

// The host's interface: the dependency of an extension.

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaPluginTypen.h"
#include "host/interface/kova_export.h"

// A dependency of an extension. All members are inline and marked used, so
// that every library that includes this carries them.
class KOVAPLUGIN_API Abhaengigkeit {
 public:
  KOVAPLUGIN_INLINE Abhaengigkeit(kova_plugin_abhaengigkeit_typ_t wert) : typ(wert) {}
  KOVAPLUGIN_INLINE Abhaengigkeit(const Abhaengigkeit& other) : typ(other.typ) {}
  KOVAPLUGIN_INLINE Abhaengigkeit& operator=(const Abhaengigkeit& other) {
    typ = other.typ;
    return *this;
  }
  KOVAPLUGIN_INLINE virtual ~Abhaengigkeit() {}

  KOVAPLUGIN_INLINE kova_plugin_abhaengigkeit_typ_t getTyp() const { return typ; }
  // Equal when the types are equal.
  KOVAPLUGIN_INLINE bool operator==(const Abhaengigkeit& other) const { return typ == other.typ; }

 private:
  kova_plugin_abhaengigkeit_typ_t typ;
};
