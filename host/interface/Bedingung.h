#pragma once

// The host's interface: the condition of an extension.

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaPluginTypen.h"
#include "host/interface/kova_export.h"

// A condition of the host's plug-in framework. All members are inline and
// marked used, so that every library that includes this carries them.
class KOVAPLUGIN_API Bedingung {
 public:
  KOVAPLUGIN_INLINE Bedingung(const kova_plugin_bedingung_typ_t& wert) : typ(wert) {}
  KOVAPLUGIN_INLINE Bedingung(const Bedingung& other) : typ(other.typ) {}
  KOVAPLUGIN_INLINE Bedingung& operator=(const Bedingung& other) {
    typ = other.typ;
    return *this;
  }
  KOVAPLUGIN_INLINE virtual ~Bedingung() {}

  KOVAPLUGIN_INLINE kova_plugin_bedingung_typ_t getTyp() const { return typ; }

 private:
  kova_plugin_bedingung_typ_t typ;
};
