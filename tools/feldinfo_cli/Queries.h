#pragma once

// feldinfo's queries: each command's questions put to the plug-in's service, with
// its answers and exceptions kept per field.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "host/interface/FeldFormat.h"
#include "host/interface/FeldInfoDatenService.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "tools/dump/Terms.h"

namespace feldstamm::feldinfo_cli {

using dump::FieldArgument;

// The arguments of a query command, as given and as the plug-in gets them.
struct Query {
  std::string unterfallartUtf8;     // UNTERFALLART as given, for the output
  std::string unterfallart;         // the same in Windows-1252, for Unterfallart(const char*)
  int year = 0;                     // JAHR, for Veranlagungszeitraum(jahr, cli::periodFormat)
  std::vector<std::string> fields;  // FELD... as given (UTF-8); "-" still stands for standard input
  std::uint32_t lfdNr = 0;          // --lfdnr: running number of the form copy (0 counts as 1)
  std::uint32_t line = 0;           // --zeile: line index (0 counts as 1)
};

// The question a query command puts to the plug-in.
enum class Question {
  forms,   // "forms": getFormulare
  form,    // "form": getFormularFuerFeld per field
  format,  // "format": getFeldFormat per field
  meta,    // "meta": getKennzahlMetaInformation per field
};

// The plug-in's answer to the query for one field.
template <typename Value>
struct Answer {
  std::string field;                 // the field id as given (UTF-8)
  std::optional<Value> value;        // what the plug-in found; empty when it answered false or threw
  std::optional<std::string> error;  // what() of the plug-in's exception in UTF-8, when it threw
};

// The plug-in's answer to getFormulare.
struct FormsAnswer {
  std::list<kova::common::Formular> forms;  // the forms, in the plug-in's order; empty when it threw
  std::optional<std::string> error;         // what() of the plug-in's exception in UTF-8, when it threw
};

// Each query asks the service once (per field), with Unterfallart(text) and
// Veranlagungszeitraum(jahr, cli::periodFormat) built from the query. An exception of the
// plug-in is caught and kept in the answer, so that the other fields are still
// asked.
FormsAnswer askForms(const kova::service::FeldInfoDatenService& service, const Query& query);
std::vector<Answer<kova::common::Formular>> askForm(const kova::service::FeldInfoDatenService& service,
                                                    const Query& query, const std::vector<FieldArgument>& fields);
std::vector<Answer<FeldFormat>> askFormat(const kova::service::FeldInfoDatenService& service, const Query& query,
                                          const std::vector<FieldArgument>& fields);
// Asks with the key FeldSchluessel(field, abfrage.lfdNr, abfrage.zeile).
std::vector<Answer<kova::data::KennzahlMetaInformation>> askMeta(const kova::service::FeldInfoDatenService& service,
                                                                 const Query& query,
                                                                 const std::vector<FieldArgument>& fields);

// Whether the plug-in threw for at least one of the answers.
template <typename Value>
bool hasError(const std::vector<Answer<Value>>& answers) {
  for (const auto& answer : answers) {
    if (answer.error) {
      return true;
    }
  }
  return false;
}

}  // namespace feldstamm::feldinfo_cli
