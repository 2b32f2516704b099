#pragma once

#include "KovaPluginTypen.h"
#include "kova_export.h"

// A dependency of an extension. All members are inline and marked used, so
// that every library that includes this carries them.
class KOVAPLUGIN_API Abhaengigkeit {
 public:
  [[gnu::used]] Abhaengigkeit(kova_plugin_abhaengigkeit_typ_t typ) : typ(typ) {}
  [[gnu::used]] Abhaengigkeit(const Abhaengigkeit& other) : typ(other.typ) {}
  [[gnu::used]] Abhaengigkeit& operator=(const Abhaengigkeit& other) {
    typ = other.typ;
    return *this;
  }
  [[gnu::used]] virtual ~Abhaengigkeit() {}

  [[gnu::used]] kova_plugin_abhaengigkeit_typ_t getTyp() const { return typ; }
  // Equal when the types are equal.
  [[gnu::used]] bool operator==(const Abhaengigkeit& other) const { return typ == other.typ; }

 private:
  kova_plugin_abhaengigkeit_typ_t typ;
};
