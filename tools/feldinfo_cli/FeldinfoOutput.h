#pragma once

// feldinfo's output: the plug-in's answers as aligned columns and as JSON.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/cli/TextTable.h"
#include "tools/dump/HostValues.h"
#include "tools/feldinfo_cli/PluginHost.h"
#include "tools/feldinfo_cli/Queries.h"

namespace feldstamm::feldinfo_cli {

// The host's values as JSON, the dump's way (tools/dump/HostValues.h).
using dump::formatCode;
using dump::formJson;
using dump::metaJson;
using dump::registrationJson;

// Everything written here is UTF-8: text from the plug-in is converted from
// Windows-1252; the query's sub-case type and field ids are written as given,
// control characters escaped in the tables.

// The answer of each command as one JSON object.
nlohmann::ordered_json formsJson(const Query& query, const FormsAnswer& answer);
nlohmann::ordered_json formAnswersJson(const Query& query, const std::vector<Answer<kova::common::Formular>>& answers);
nlohmann::ordered_json formatAnswersJson(const Query& query, const std::vector<Answer<FeldFormat>>& answers);
nlohmann::ordered_json metaAnswersJson(const Query& query,
                                       const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers);

// The parts of the field queries' answers, for writing them as they come:
// {"unterfallart":..., "jahr":...}, and the array of the "results" of the
// answers given (each {"field":..., "found":true, <"form"|"format"|"meta">:
// <value>}, {"field":..., "found":false} or {"field":..., "error":...}).
nlohmann::ordered_json queryJson(const Query& query);
nlohmann::ordered_json formResultsJson(const std::vector<Answer<kova::common::Formular>>& answers);
nlohmann::ordered_json formatResultsJson(const std::vector<Answer<FeldFormat>>& answers);
nlohmann::ordered_json metaResultsJson(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers);
// The table's header row "field found <names>", and one row per answer.
std::vector<std::string> formHeader();
std::vector<std::string> formatHeader();
std::vector<std::string> metaHeader();
std::vector<std::vector<std::string>> formRows(const std::vector<Answer<kova::common::Formular>>& answers);
std::vector<std::vector<std::string>> formatRows(const std::vector<Answer<FeldFormat>>& answers);
std::vector<std::vector<std::string>> metaRows(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers);

// --version: {"feldinfo": <this program's version>, "produktVersion": ...,
// "fileVersion": ...}, and the same as a table.
nlohmann::ordered_json versionJson(const std::string& programVersion, const RegistrationResult& registration);
std::string versionText(const std::string& programVersion, const RegistrationResult& registration);

// What the plug-in registered for a person: one row per item, one per
// extension and one per sub-case type with its periods.
std::string registrationText(const RegistrationResult& registration);
// The answer of each query for a person: a header row, then one row per form
// (forms) or per field (the other queries); a query for which the plug-in
// threw shows "error" and the message.
std::string formsText(const FormsAnswer& answer);
std::string formText(const std::vector<Answer<kova::common::Formular>>& answers);
std::string formatText(const std::vector<Answer<FeldFormat>>& answers);
std::string metaText(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers);

}  // namespace feldstamm::feldinfo_cli
