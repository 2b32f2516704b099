#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/feldinfo_cli/Abfragen.h"
#include "tools/feldinfo_cli/FeldinfoArgumente.h"
#include "tools/feldinfo_cli/PluginWirt.h"
#include "tools/kommandozeile/Tabelle.h"

namespace feldstamm::cli {

// Everything written here is UTF-8: text from the plug-in is converted from
// Windows-1252; the query's sub-case type and field ids are written as given,
// control characters escaped in the tables.

// A host form: veranlagungszeitraum and unterfallart as their text, name,
// sortId, wert1, wert2.
nlohmann::ordered_json formularJson(const kova::common::Formular& formular);
// The thirteen values of the record under the names of their setters, in the
// setters' order; eingefKZ as its number, format as its one-character code.
nlohmann::ordered_json metaJson(const kova::data::KennzahlMetaInformation& info);
// The one-character code of a format; empty for the code NUL, which only a
// format that was never set holds.
std::string formatCode(const FeldFormat& format);

// The answer of each command as one JSON object.
nlohmann::ordered_json registrierungJson(const Registrierungsergebnis& registrierung);
nlohmann::ordered_json formulareJson(const Abfrage& abfrage, const FormulareAntwort& antwort);
nlohmann::ordered_json formularAntwortenJson(const Abfrage& abfrage,
                                             const std::vector<Antwort<kova::common::Formular>>& antworten);
nlohmann::ordered_json formatAntwortenJson(const Abfrage& abfrage, const std::vector<Antwort<FeldFormat>>& antworten);
nlohmann::ordered_json metaAntwortenJson(const Abfrage& abfrage,
                                         const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten);

// The parts of the field queries' answers, for writing them as they come:
// {"unterfallart":..., "jahr":...}, and the array of the "results" of the
// answers given (each {"field":..., "found":true, <"form"|"format"|"meta">:
// <value>}, {"field":..., "found":false} or {"field":..., "error":...}).
nlohmann::ordered_json abfrageJson(const Abfrage& abfrage);
nlohmann::ordered_json formularErgebnisseJson(const std::vector<Antwort<kova::common::Formular>>& antworten);
nlohmann::ordered_json formatErgebnisseJson(const std::vector<Antwort<FeldFormat>>& antworten);
nlohmann::ordered_json metaErgebnisseJson(const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten);
// The table's header row "field found <names>", and one row per answer.
std::vector<std::string> formularKopf();
std::vector<std::string> formatKopf();
std::vector<std::string> metaKopf();
std::vector<std::vector<std::string>> formularZeilen(const std::vector<Antwort<kova::common::Formular>>& antworten);
std::vector<std::vector<std::string>> formatZeilen(const std::vector<Antwort<FeldFormat>>& antworten);
std::vector<std::vector<std::string>> metaZeilen(
    const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten);

// --version: {"feldinfo": <this program's version>, "produktVersion": ...,
// "fileVersion": ...}, and the same as a table.
nlohmann::ordered_json versionJson(const std::string& programmVersion, const Registrierungsergebnis& registrierung);
std::string versionText(const std::string& programmVersion, const Registrierungsergebnis& registrierung);

// What the plug-in registered for a person: one row per item, one per
// extension and one per sub-case type with its periods.
std::string registrierungText(const Registrierungsergebnis& registrierung);
// The answer of each query for a person: a header row, then one row per form
// (forms) or per field (the other queries); a query for which the plug-in
// threw shows "error" and the message.
std::string formulareText(const FormulareAntwort& antwort);
std::string formularText(const std::vector<Antwort<kova::common::Formular>>& antworten);
std::string formatText(const std::vector<Antwort<FeldFormat>>& antworten);
std::string metaText(const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten);

}  // namespace feldstamm::cli
