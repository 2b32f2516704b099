#pragma once

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "host/schnittstelle/FeldFormat.h"
#include "host/schnittstelle/FeldInfoDatenService.h"
#include "host/schnittstelle/KennzahlMetaInformation.h"
#include "host/schnittstelle/KovaFormular.h"
#include "tools/feldinfo_cli/FeldinfoArgumente.h"

namespace feldstamm::cli {

// The plug-in's answer to the query for one field.
template <typename Wert>
struct Antwort {
  std::string feld;                   // the field id as given (UTF-8)
  std::optional<Wert> wert;           // what the plug-in found; empty when it answered false or threw
  std::optional<std::string> fehler;  // what() of the plug-in's exception in UTF-8, when it threw
};

// The plug-in's answer to getFormulare.
struct FormulareAntwort {
  std::list<kova::common::Formular> formulare;  // the forms, in the plug-in's order; empty when it threw
  std::optional<std::string> fehler;            // what() of the plug-in's exception in UTF-8, when it threw
};

// Each query asks the service once (per field), with Unterfallart(text) and
// Veranlagungszeitraum(jahr, "YYYY") built from the query. An exception of the
// plug-in is caught and kept in the answer, so that the other fields are still
// asked.
FormulareAntwort frageFormulare(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage);
std::vector<Antwort<kova::common::Formular>> frageFormular(const kova::service::FeldInfoDatenService& service,
                                                           const Abfrage& abfrage,
                                                           const std::vector<FeldAngabe>& felder);
std::vector<Antwort<FeldFormat>> frageFormat(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage,
                                             const std::vector<FeldAngabe>& felder);
// Asks with the key FeldSchluessel(field, abfrage.lfdNr, abfrage.zeile).
std::vector<Antwort<kova::data::KennzahlMetaInformation>> frageMeta(const kova::service::FeldInfoDatenService& service,
                                                                    const Abfrage& abfrage,
                                                                    const std::vector<FeldAngabe>& felder);

// Whether the plug-in threw for at least one of the answers.
template <typename Wert>
bool hatFehler(const std::vector<Antwort<Wert>>& antworten) {
  for (const auto& antwort : antworten) {
    if (antwort.fehler) {
      return true;
    }
  }
  return false;
}

}  // namespace feldstamm::cli
