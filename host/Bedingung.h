#pragma once

#include "KovaPluginTypen.h"
#include "kova_export.h"

// A condition of the host's plug-in framework. All members are inline and
// marked used, so that every library that includes this carries them.
class KOVAPLUGIN_API Bedingung {
 public:
  [[gnu::used]] Bedingung(const kova_plugin_bedingung_typ_t& typ) : typ(typ) {}
  [[gnu::used]] Bedingung(const Bedingung& other) : typ(other.typ) {}
  [[gnu::used]] Bedingung& operator=(const Bedingung& other) {
    typ = other.typ;
    return *this;
  }
  [[gnu::used]] virtual ~Bedingung() {}

  [[gnu::used]] kova_plugin_bedingung_typ_t getTyp() const { return typ; }

 private:
  kova_plugin_bedingung_typ_t typ;
};
