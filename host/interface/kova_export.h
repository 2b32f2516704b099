#pragma once

// Export attributes of the host's libraries and of the plug-in.
//
// Each shared library is built with hidden symbols by default; only what is
// marked here is exported. On Windows the same mark turns into dllexport while
// the library itself is built and into dllimport for its users.
//
// Libraries and the define that their build sets, for themselves only:
//   kovautil    KOVAUTIL_BUILD
//   kovabasis   KOVABASIS_BUILD
//   kovaplugin  KOVAPLUGIN_BUILD
//   feldstamm   FELDSTAMM_BUILD (the plug-in and the static libraries its code
//               lives in)
// and what the users of the plug-in's static libraries are told:
//   KOVAWERTE_STATIC  the value classes are linked in from those libraries

#include "host/interface/LanguageVersion.h"

#if defined(_WIN32)
#  define KOVA_EXPORT __declspec(dllexport)
#  define KOVA_IMPORT __declspec(dllimport)
#else
#  define KOVA_EXPORT __attribute__((visibility("default")))
#  define KOVA_IMPORT __attribute__((visibility("default")))
#endif

#if defined(KOVAUTIL_BUILD)
#  define KOVAUTIL_API KOVA_EXPORT
#else
#  define KOVAUTIL_API KOVA_IMPORT
#endif

#if defined(KOVABASIS_BUILD)
#  define KOVABASIS_API KOVA_EXPORT
#else
#  define KOVABASIS_API KOVA_IMPORT
#endif

// The plug-in and extension classes: kovaplugin implements them and the
// plug-in carries and exports their inline members, so both export them.
#if defined(KOVAPLUGIN_BUILD) || defined(FELDSTAMM_BUILD)
#  define KOVAPLUGIN_API KOVA_EXPORT
#else
#  define KOVAPLUGIN_API KOVA_IMPORT
#endif

// The inline members of the plug-in and extension classes, which every
// library that includes their headers emits. ELF exports them with their
// class; GCC for Windows exports an inline member only when the member itself
// carries the mark, so the libraries that export the classes mark each one.
#if defined(_WIN32) && (defined(KOVAPLUGIN_BUILD) || defined(FELDSTAMM_BUILD))
#  define KOVAPLUGIN_INLINE [[gnu::used, gnu::dllexport]]
#else
#  define KOVAPLUGIN_INLINE [[gnu::used]]
#endif

// The value classes (periods, sub-case types, the field key, the period
// parser's exception). kovabasis exports them to the host's programs; the
// plug-in carries its own copy, which it links in privately and never exports,
// and so does whatever links the plug-in's static libraries.
#if defined(KOVABASIS_BUILD)
#  define KOVAWERTE_API KOVA_EXPORT
#elif defined(KOVAWERTE_STATIC) && defined(_WIN32)
#  define KOVAWERTE_API
#else
#  define KOVAWERTE_API KOVA_IMPORT
#endif

// The plug-in's own exports: its entry points and its service factory.
#if defined(FELDSTAMM_BUILD)
#  define FELDSTAMM_API KOVA_EXPORT
#else
#  define FELDSTAMM_API KOVA_IMPORT
#endif
