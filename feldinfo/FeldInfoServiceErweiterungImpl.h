#pragma once

// The plug-in's field-info service, which answers the host's questions from the
// three tables.

#include <cstdint>
#include <list>

#include "host/interface/FeldInfoDatenService.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace feldstamm::feldinfo {

// The field-info service: a facade over the field, Kennzahl and form tables
// that turns their records into the host's records. It keeps no state besides
// the three tables, which are filled on construction and only read after, so
// any number of threads may call it at once once it is built.
class FeldInfoServiceErweiterungImpl : public kova::service::FeldInfoDatenService {
 public:
  // Builds the three tables, in this order (and destroys them in reverse).
  FeldInfoServiceErweiterungImpl();
  // The same over the given forms instead of the built-in ones.
  explicit FeldInfoServiceErweiterungImpl(const t_formular_daten& formulare);
  FeldInfoServiceErweiterungImpl(const FeldInfoServiceErweiterungImpl&) = delete;
  FeldInfoServiceErweiterungImpl& operator=(const FeldInfoServiceErweiterungImpl&) = delete;
  ~FeldInfoServiceErweiterungImpl() override;

  // Kennzahl metadata does not depend on the sub-case type: these two use
  // only the year. An unsupported year throws std::logic_error.
  bool getFeldFormat(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz, const KovaString& feldkennung,
                     FeldFormat& format) const override;
  bool getKennzahlMetaInformation(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel,
                                  kova::data::KennzahlMetaInformation& info) const override;
  bool hatFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                           const KovaString& feldkennung) const override;
  std::list<kova::common::Formular> getFormulare(const Unterfallart& unterfallArt,
                                                 const Veranlagungszeitraum& vz) const override;
  bool getFormularFuerFeld(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                           const KovaString& feldkennung, kova::common::Formular& formular) const override;

  // Brings a one-character Kennzahl text of the record to two characters
  // ("9" becomes "09"); any other length stays. Returns the same record.
  kova::data::KennzahlMetaInformation& normalizeKennzahl(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz, const KovaString& feldkennung,
                                                         kova::data::KennzahlMetaInformation& info) const;

 private:
  // getKennzahlMetaInformation for the key's field id, running number and
  // line index as the key gives them (0 already counted as 1).
  bool kennzahlMetaInformation(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                               const KovaString& feldkennung, std::uint32_t lfdNr, std::uint32_t zeilenindex,
                               kova::data::KennzahlMetaInformation& info) const;

  FeldTabelle feldTabelle;
  KennzahlTabelle kennzahlTabelle;
  FormularTabelle formularTabelle;
};

}  // namespace feldstamm::feldinfo
