#pragma once

// The host's values as feldinfo writes them: a form, a field format, the
// Kennzahl metadata and what the plug-in registered, under the names that
// both its tables and its JSON (the dump's among them) use.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/interface/FeldFormat.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "host/interface/KovaString.h"
#include "host/loader/LoadedPlugin.h"

namespace feldstamm::dump {

using loader::RegistrationResult;

// Everything written here is UTF-8: text from the plug-in is converted from
// Windows-1252.

// A record's values under their output names, in output order. The JSON
// object and the table columns are both made from it, so that the names are
// written once.
using Values = std::vector<std::pair<const char*, nlohmann::ordered_json>>;

// A text of the plug-in in UTF-8.
std::string utf8(const KovaString& text);

// A host form: veranlagungszeitraum and unterfallart as their text, name,
// sortId, wert1, wert2.
Values formValues(const kova::common::Formular& form);
// The thirteen values of the record under the names of their setters, in the
// setters' order; eingefKZ as its number, format as its one-character code.
Values metaValues(const kova::data::KennzahlMetaInformation& info);
// {"format": its one-character code}.
Values formatValues(const FeldFormat& format);

// The values as one JSON object, in their order.
nlohmann::ordered_json asObject(const Values& values);

// The one-character code of a format; empty for the code NUL, which only a
// format that was never set holds.
std::string formatCode(const FeldFormat& format);

nlohmann::ordered_json formJson(const kova::common::Formular& form);
nlohmann::ordered_json metaJson(const kova::data::KennzahlMetaInformation& info);

// What the host learnt of one extension, in UTF-8: the factory's name (none
// for an extension that offers no service) and, for each sub-case type of its
// map, the texts of the periods.
struct ExtensionDetails {
  std::optional<std::string> factory;
  std::vector<std::pair<std::string, std::vector<std::string>>> unterfallarten;
};
std::vector<ExtensionDetails> extensionsOf(const RegistrationResult& registration);

// What the plug-in registered: {"types":[...],"produktVersion":...,
// "fileVersion":...,"extensions":[{"serviceFactoryName":...,
// "unterfallarten":[{"unterfallart":...,"veranlagungszeitraeume":[...]}]}]}.
nlohmann::ordered_json registrationJson(const RegistrationResult& registration);

}  // namespace feldstamm::dump
