#pragma once

// The host's interface: the field-info service that a master-data plug-in provides.

#include "host/interface/LanguageVersion.h"

#include <list>

#include "host/interface/FeldFormat.h"
#include "host/interface/FeldSchluessel.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "host/interface/KovaString.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"

// The root of the host's services.
class Service {
 public:
  Service() : serviceFlag(1) {}
  Service(const Service&) = default;
  Service& operator=(const Service&) = default;
  virtual ~Service() = default;

  unsigned char getServiceFlag() const { return serviceFlag; }

 private:
  unsigned char serviceFlag;  // 1 from construction on; only copied
};

namespace kova::service {

// The field-info service through which the host asks a plug-in about the
// fields of its forms. The host gets it from the factory export
// (host/interface/PluginContract.h) and never owns or destroys it; it lives
// until the library is unloaded.
//
// Every operation takes the sub-case type and the period first and uses only
// the period's year; every text in and out is Windows-1252. The operations
// change nothing in the service: after the factory has returned, any number
// of threads may call them at once (the one thing they share is the host's
// logger). Each may throw std::bad_alloc; only getFeldFormat and
// getKennzahlMetaInformation throw anything else: std::logic_error whose text
// is "Jahr: ", the year and " wird nicht unterst\xFCtzt!" (as a C++ literal:
// the byte 0xFC is the u with umlaut), for a year the Kennzahl data does not
// hold (the years the registration names). An operation that throws, or answers false, leaves
// the caller's output object as it was; what it fills or returns belongs to
// the caller.
class FeldInfoDatenService : public Service {
 public:
  FeldInfoDatenService() = default;
  FeldInfoDatenService(const FeldInfoDatenService&) = default;
  FeldInfoDatenService& operator=(const FeldInfoDatenService&) = default;
  ~FeldInfoDatenService() override = default;

  // Whether the field has Kennzahl metadata in the year; on true `format`
  // holds its format (that of running form number 1, first line). The
  // sub-case type plays no part: the metadata is kept per year. Throws
  // std::logic_error for a year that the data lacks.
  virtual bool getFeldFormat(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                             const KovaString& feldkennung, FeldFormat& format) const = 0;
  // Whether metadata was found for the key in the year; on true `info` is
  // filled. The key's running form number and line index count 0 as 1; when
  // no record has the line index asked for, the first record of the running
  // number answers. A one-character Kennzahl comes back with a leading 0
  // ("9" as "09"). The sub-case type plays no part. Throws std::logic_error
  // for a year that the data lacks.
  virtual bool getKennzahlMetaInformation(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                          const FeldSchluessel& schluessel,
                                          kova::data::KennzahlMetaInformation& info) const = 0;
  // Whether a form of the sub-case type carries the field in that year (what
  // getFormularFuerFeld answers); false for a year that the data lacks.
  virtual bool hatFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                   const KovaString& feldkennung) const = 0;
  // The forms of the sub-case type in that year, by sort id; empty when none
  // matches (a year that the data lacks, a sub-case type given by a name).
  virtual std::list<kova::common::Formular> getFormulare(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz) const = 0;
  // Whether a form of the sub-case type carries the field in that year; on
  // true `formular` holds it. A sub-case type given by a name matches no
  // form; false for a year that the data lacks.
  virtual bool getFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                   const KovaString& feldkennung, kova::common::Formular& formular) const = 0;
};

}  // namespace kova::service
