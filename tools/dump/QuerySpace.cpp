#include "tools/dump/QuerySpace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>

#include "host/interface/KovaErweiterung.h"
#include "host/loader/LoadError.h"
#include "tools/cli/Charset.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpReader.h"

namespace feldstamm::dump {

using cli::ConversionError;
using cli::UsageError;
using cli::utf8ToCp1252;
using loader::LoadError;
namespace {

using nlohmann::ordered_json;

// The running form numbers and line indexes of the Kennzahl lookup: 0, which
// counts as 1, and the first two.
constexpr std::uint32_t hoechsteLfdNr = 2;
constexpr std::uint32_t hoechsteZeile = 2;

}  // namespace

std::vector<std::string> wrongFieldIds(std::span<const std::string_view> feldkennungen) {
  std::vector<std::string> falsche;
  const auto erste = [&](auto bedingung) {
    return std::find_if(feldkennungen.begin(), feldkennungen.end(), bedingung);
  };
  const auto mitGrossbuchstabe = erste([](std::string_view id) {
    return std::any_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  });
  if (mitGrossbuchstabe != feldkennungen.end()) {
    std::string klein(*mitGrossbuchstabe);
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    falsche.push_back(std::move(klein));
  }
  const auto mitNull = erste([](std::string_view id) { return id.size() > 1 && id.front() == '0'; });
  if (mitNull != feldkennungen.end()) {
    falsche.emplace_back(mitNull->substr(1));
  }
  if (!feldkennungen.empty()) {
    falsche.push_back(std::string(feldkennungen.front()) + "0");
  }
  falsche.emplace_back();
  return falsche;
}

QuerySpace querySpaceOf(const RegistrationResult& registration, std::span<const std::string_view> dataFieldIds,
                        const std::vector<std::string>& weitere) {
  QuerySpace raum;
  std::set<std::int32_t> nummern;
  std::set<std::int32_t> jahre;
  for (const auto& erweiterung : registration.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      for (const auto& [unterfallart, zeitraeume] : uaVz->getVeranlagungszeitraumUnterfallartMap()) {
        if (unterfallart.getNummer() != Unterfallart::keineNummer) {
          nummern.insert(unterfallart.getNummer());
        }
        for (const Veranlagungszeitraum& zeitraum : zeitraeume) {
          jahre.insert(zeitraum.getJahr());
        }
      }
    }
  }
  if (nummern.empty() || jahre.empty()) {
    throw LoadError(LoadError::Reason::registrationFailed,
                    "the plug-in registered no sub-case type with a number and a period to dump");
  }
  for (const std::int32_t nummer : nummern) {
    raum.unterfaelle.push_back({false, nummer, {}});
  }
  if (*nummern.rbegin() < std::numeric_limits<std::int32_t>::max()) {
    raum.unterfaelle.push_back({false, *nummern.rbegin() + 1, {}});
  }
  raum.unterfaelle.push_back({true, 0, std::string(subCaseName)});
  const std::int32_t vonJahr = *jahre.begin() - (*jahre.begin() > std::numeric_limits<std::int32_t>::min() ? 1 : 0);
  const std::int32_t bisJahr = *jahre.rbegin() + (*jahre.rbegin() < std::numeric_limits<std::int32_t>::max() ? 1 : 0);
  for (std::int32_t jahr = vonJahr;; ++jahr) {
    raum.jahre.push_back(jahr);
    if (jahr == bisJahr) {
      break;
    }
  }

  std::set<std::string> felder(dataFieldIds.begin(), dataFieldIds.end());
  for (std::string& falsch : wrongFieldIds(dataFieldIds)) {
    felder.insert(std::move(falsch));
  }
  felder.insert(weitere.begin(), weitere.end());
  for (const std::string& feld : felder) {
    raum.felder.push_back({feld, utf8ToCp1252(feld)});
  }
  for (std::uint32_t n = 0; n <= hoechsteLfdNr; ++n) {
    raum.lfdNrn.push_back(n);
  }
  for (std::uint32_t n = 0; n <= hoechsteZeile; ++n) {
    raum.zeilen.push_back(n);
  }
  return raum;
}

namespace {

// An argument of a query read back: an integer within the limits of T.
template <typename T>
T integerOf(const ordered_json& query, const char* name, const DumpReader& dump) {
  const ordered_json& wert = query[name];
  if (wert.is_number_integer()) {
    const auto zahl = wert.get<std::int64_t>();
    if (zahl >= std::numeric_limits<T>::min() && zahl <= static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
      return static_cast<T>(zahl);
    }
  }
  throw UsageError(dump.place() + ": the query's " + name + " is not a number that a dump asks");
}

// A text argument read back: UTF-8 that Windows-1252 can hold.
std::string textOf(const ordered_json& query, const char* name, const DumpReader& dump) {
  const ordered_json& wert = query[name];
  if (!wert.is_string()) {
    throw UsageError(dump.place() + ": the query's " + name + " is not a text");
  }
  try {
    utf8ToCp1252(wert.get<std::string>());
  } catch (const ConversionError& fehler) {
    throw UsageError(dump.place() + ": the query's " + name + ": " + fehler.what());
  }
  return wert.get<std::string>();
}

}  // namespace

QuerySpace querySpaceOfDump(const std::string& path, const std::vector<std::string>& weitere) {
  DumpReader dump("--queries-of", path);
  std::set<std::int32_t> nummern;
  std::set<std::string> namen;
  std::set<std::int32_t> jahre;
  std::set<std::string> felder(weitere.begin(), weitere.end());
  std::set<std::uint32_t> lfdNrn;
  std::set<std::uint32_t> zeilen;
  bool registriert = false;
  for (; !dump.atEnd(); dump.advance()) {
    const ordered_json& query = dump.line().query;
    registriert = registriert || query["op"] == "register";
    if (query.contains("unterfallart")) {
      if (query["unterfallart"].is_string()) {
        namen.insert(textOf(query, "unterfallart", dump));
      } else {
        nummern.insert(integerOf<std::int32_t>(query, "unterfallart", dump));
      }
    }
    if (query.contains("jahr")) {
      jahre.insert(integerOf<std::int32_t>(query, "jahr", dump));
    }
    if (query.contains("field")) {
      felder.insert(textOf(query, "field", dump));
    }
    if (query.contains("lfdNr")) {
      lfdNrn.insert(integerOf<std::uint32_t>(query, "lfdNr", dump));
    }
    if (query.contains("zeile")) {
      zeilen.insert(integerOf<std::uint32_t>(query, "zeile", dump));
    }
  }
  if (!registriert) {
    throw UsageError("--queries-of '" + path +
                     "' holds no dump: it has no register line (write it with feldinfo dump)");
  }
  QuerySpace raum;
  for (const std::int32_t nummer : nummern) {
    raum.unterfaelle.push_back({false, nummer, {}});
  }
  for (const std::string& name : namen) {
    raum.unterfaelle.push_back({true, 0, name});
  }
  raum.jahre.assign(jahre.begin(), jahre.end());
  for (const std::string& feld : felder) {
    raum.felder.push_back({feld, utf8ToCp1252(feld)});
  }
  raum.lfdNrn.assign(lfdNrn.begin(), lfdNrn.end());
  raum.zeilen.assign(zeilen.begin(), zeilen.end());
  return raum;
}

}  // namespace feldstamm::dump
