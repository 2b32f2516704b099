#pragma once

// feldinfo's queries: each command's questions put to the plug-in's service, with
// its answers and exceptions kept per field.

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "host/interface/FeldFormat.h"
#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"

namespace feldstamm::feldinfo_cli {

// The plug-in's answer to the query for one field.
template <typename Wert>
struct Answer {
  std::string feld;                   // the field id as given (UTF-8)
  std::optional<Wert> wert;           // what the plug-in found; empty when it answered false or threw
  std::optional<std::string> fehler;  // what() of the plug-in's exception in UTF-8, when it threw
};

// The plug-in's answer to getFormulare.
struct FormsAnswer {
  std::list<kova::common::Formular> formulare;  // the forms, in the plug-in's order; empty when it threw
  std::optional<std::string> fehler;            // what() of the plug-in's exception in UTF-8, when it threw
};

// Each query asks the service once (per field), with Unterfallart(text) and
// Veranlagungszeitraum(jahr, "YYYY") built from the query. An exception of the
// plug-in is caught and kept in the answer, so that the other fields are still
// asked.
FormsAnswer askForms(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage);
std::vector<Answer<kova::common::Formular>> askForm(const kova::service::FeldInfoDatenService& service,
                                                    const Abfrage& abfrage, const std::vector<FieldArgument>& felder);
std::vector<Answer<FeldFormat>> askFormat(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage,
                                          const std::vector<FieldArgument>& felder);
// Asks with the key FeldSchluessel(field, abfrage.lfdNr, abfrage.zeile).
std::vector<Answer<kova::data::KennzahlMetaInformation>> askMeta(const kova::service::FeldInfoDatenService& service,
                                                                 const Abfrage& abfrage,
                                                                 const std::vector<FieldArgument>& felder);

// Whether the plug-in threw for at least one of the answers.
template <typename Wert>
bool hasError(const std::vector<Answer<Wert>>& antworten) {
  for (const auto& antwort : antworten) {
    if (antwort.fehler) {
      return true;
    }
  }
  return false;
}

}  // namespace feldstamm::feldinfo_cli
