#pragma once

// The host's interface: the field-info service that a master-data plug-in provides.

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
// fields of its forms. Every operation takes the sub-case type and the period
// first and uses only the period's year; an operation that answers false
// leaves the caller's output object as it was.
class FeldInfoDatenService : public Service {
 public:
  FeldInfoDatenService() = default;
  FeldInfoDatenService(const FeldInfoDatenService&) = default;
  FeldInfoDatenService& operator=(const FeldInfoDatenService&) = default;
  ~FeldInfoDatenService() override = default;

  // Whether the field has Kennzahl metadata; on true `format` holds its format.
  virtual bool getFeldFormat(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                             const KovaString& feldkennung, FeldFormat& format) const = 0;
  // Whether metadata was found for the key; on true `info` is filled.
  virtual bool getKennzahlMetaInformation(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                          const FeldSchluessel& schluessel,
                                          kova::data::KennzahlMetaInformation& info) const = 0;
  // Whether a form of the sub-case type carries the field in that year.
  virtual bool hatFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                   const KovaString& feldkennung) const = 0;
  // The forms of the sub-case type in that year, by sort id.
  virtual std::list<kova::common::Formular> getFormulare(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz) const = 0;
  // Whether a form of the sub-case type carries the field; on true `formular`
  // holds it.
  virtual bool getFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                   const KovaString& feldkennung, kova::common::Formular& formular) const = 0;
};

}  // namespace kova::service
