#pragma once

#include "host/interface/LanguageVersion.h"

#include <cstdint>

// The 32-bit enumerations of the host's plug-in framework. The plug-in uses
// none of their names: it passes only the plug-in type code 1 and copies the
// others with the objects that hold them.

// Kind of plug-in, as reported by kova_plugin_get_types.
enum kova_plugin_typ_t : std::int32_t {
  KOVA_PLUGIN_TYP_STAMMDATEN = 1,
};

enum kova_plugin_version_t : std::int32_t {
  KOVA_PLUGIN_VERSION_1 = 1,
};

enum kova_plugin_status_t : std::int32_t {
  KOVA_PLUGIN_STATUS_GELADEN = 0,
  KOVA_PLUGIN_STATUS_INITIALISIERT = 1,
};

enum kova_plugin_bedingung_typ_t : std::int32_t {
  KOVA_PLUGIN_BEDINGUNG_KEINE = 0,
  KOVA_PLUGIN_BEDINGUNG_VERANLAGUNGSZEITRAUM = 1,
  KOVA_PLUGIN_BEDINGUNG_UNTERFALLART = 2,
};

enum kova_plugin_abhaengigkeit_typ_t : std::int32_t {
  KOVA_PLUGIN_ABHAENGIGKEIT_KEINE = 0,
  KOVA_PLUGIN_ABHAENGIGKEIT_KOVABASIS = 1,
  KOVA_PLUGIN_ABHAENGIGKEIT_KOVAUTIL = 2,
  KOVA_PLUGIN_ABHAENGIGKEIT_KOVAPLUGIN = 3,
};

// Bit positions of an extension's flags; only 0 to 4 exist.
enum kova_erweiterung_flag_t : std::int32_t {
  KOVA_ERWEITERUNG_FLAG_CLEANUP = 0,
  KOVA_ERWEITERUNG_FLAG_THREADSAFE = 1,
  KOVA_ERWEITERUNG_FLAG_2 = 2,
  KOVA_ERWEITERUNG_FLAG_3 = 3,
  KOVA_ERWEITERUNG_FLAG_4 = 4,
};

// Kind of extension.
enum tag_erweiterung_typ : std::int32_t {
  KOVA_ERWEITERUNG_TYP_UNBEKANNT = 0,
  KOVA_ERWEITERUNG_TYP_SERVICE = 1,
  KOVA_ERWEITERUNG_TYP_UAVZ_SERVICE = 2,
  KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE = 3,
};
