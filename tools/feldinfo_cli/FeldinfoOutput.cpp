#include "tools/feldinfo_cli/FeldinfoOutput.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/interface/KovaErweiterung.h"
#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"

namespace feldstamm::feldinfo_cli {

using cli::escapeControlCharacters;
using cli::tabelle;
using dump::ErweiterungDetails;
using dump::erweiterungenOf;
using dump::formatValues;
using dump::formValues;
using dump::metaValues;
using dump::utf8;
using dump::Values;
namespace {

using nlohmann::ordered_json;

std::string asCell(const ordered_json& wert) { return wert.is_string() ? wert.get<std::string>() : wert.dump(); }

std::vector<std::string> namen(const Values& werte) {
  std::vector<std::string> cells;
  for (const auto& eintrag : werte) {
    cells.emplace_back(eintrag.first);
  }
  return cells;
}

std::vector<std::string> cells(const Values& werte) {
  std::vector<std::string> cells;
  for (const auto& eintrag : werte) {
    cells.push_back(asCell(eintrag.second));
  }
  return cells;
}

ordered_json queryHead(const Abfrage& abfrage) {
  ordered_json objekt = ordered_json::object();
  objekt["unterfallart"] = abfrage.unterfallartUtf8;
  objekt["jahr"] = abfrage.jahr;
  return objekt;
}

// Each result {"field":..., "found":true, <schluessel>: <value>},
// {"field":..., "found":false} or {"field":..., "error":...}.
template <typename Wert, typename Umwandlung>
ordered_json resultsJson(const std::vector<Answer<Wert>>& antworten, const char* schluessel, Umwandlung umwandlung) {
  ordered_json ergebnisse = ordered_json::array();
  for (const auto& antwort : antworten) {
    ordered_json ergebnis = ordered_json::object();
    ergebnis["field"] = antwort.feld;
    if (antwort.fehler) {
      ergebnis["error"] = *antwort.fehler;
    } else {
      ergebnis["found"] = antwort.wert.has_value();
      if (antwort.wert) {
        ergebnis[schluessel] = umwandlung(*antwort.wert);
      }
    }
    ergebnisse.push_back(std::move(ergebnis));
  }
  return ergebnisse;
}

// {"unterfallart":..., "jahr":..., "results":[...]}.
ordered_json answersJson(const Abfrage& abfrage, ordered_json ergebnisse) {
  ordered_json objekt = queryHead(abfrage);
  objekt["results"] = std::move(ergebnisse);
  return objekt;
}

// The header "field found <names>".
std::vector<std::string> answersHeader(const Values& muster) {
  std::vector<std::string> kopf = {"field", "found"};
  const auto spalten = namen(muster);
  kopf.insert(kopf.end(), spalten.begin(), spalten.end());
  return kopf;
}

// One row per field: its values, "no", or "error" and the message.
template <typename Wert, typename WerteVon>
std::vector<std::vector<std::string>> answersRows(const std::vector<Answer<Wert>>& antworten, WerteVon werteVon) {
  std::vector<std::vector<std::string>> zeilen;
  for (const auto& antwort : antworten) {
    std::vector<std::string> zeile = {antwort.feld};
    if (antwort.fehler) {
      zeile.insert(zeile.end(), {"error", *antwort.fehler});
    } else if (antwort.wert) {
      zeile.emplace_back("yes");
      const auto werte = cells(werteVon(*antwort.wert));
      zeile.insert(zeile.end(), werte.begin(), werte.end());
    } else {
      zeile.emplace_back("no");
    }
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

// The header and the rows as one table.
std::string answersText(std::vector<std::string> kopf, std::vector<std::vector<std::string>> zeilen) {
  zeilen.insert(zeilen.begin(), std::move(kopf));
  return tabelle(zeilen);
}

}  // namespace

ordered_json formsJson(const Abfrage& abfrage, const FormsAnswer& antwort) {
  ordered_json objekt = queryHead(abfrage);
  if (antwort.fehler) {
    objekt["error"] = *antwort.fehler;
    return objekt;
  }
  ordered_json formulare = ordered_json::array();
  for (const auto& formular : antwort.formulare) {
    formulare.push_back(formJson(formular));
  }
  objekt["forms"] = std::move(formulare);
  return objekt;
}

ordered_json queryJson(const Abfrage& abfrage) { return queryHead(abfrage); }

ordered_json formResultsJson(const std::vector<Answer<kova::common::Formular>>& antworten) {
  return resultsJson(antworten, "form", formJson);
}

ordered_json formatResultsJson(const std::vector<Answer<FeldFormat>>& antworten) {
  return resultsJson(antworten, "format", formatCode);
}

ordered_json metaResultsJson(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& antworten) {
  return resultsJson(antworten, "meta", [](const kova::data::KennzahlMetaInformation& info) { return metaJson(info); });
}

ordered_json formAnswersJson(const Abfrage& abfrage, const std::vector<Answer<kova::common::Formular>>& antworten) {
  return answersJson(abfrage, formResultsJson(antworten));
}

ordered_json formatAnswersJson(const Abfrage& abfrage, const std::vector<Answer<FeldFormat>>& antworten) {
  return answersJson(abfrage, formatResultsJson(antworten));
}

ordered_json metaAnswersJson(const Abfrage& abfrage,
                             const std::vector<Answer<kova::data::KennzahlMetaInformation>>& antworten) {
  return answersJson(abfrage, metaResultsJson(antworten));
}

ordered_json versionJson(const std::string& programVersion, const RegistrationResult& registration) {
  ordered_json objekt = ordered_json::object();
  objekt["feldinfo"] = programVersion;
  objekt["produktVersion"] = utf8(registration.produktVersion);
  objekt["fileVersion"] = utf8(registration.fileVersion);
  return objekt;
}

std::string versionText(const std::string& programVersion, const RegistrationResult& registration) {
  // The first line as help2man and other tools read a version.
  return "feldinfo " + programVersion + "\n" +
         tabelle(
             {{"produktVersion", utf8(registration.produktVersion)}, {"fileVersion", utf8(registration.fileVersion)}});
}

std::string registrationText(const RegistrationResult& registration) {
  std::vector<std::vector<std::string>> zeilen;
  std::string typen;
  for (const kova_plugin_typ_t typ : registration.typen) {
    typen += (typen.empty() ? "" : " ") + std::to_string(static_cast<std::int32_t>(typ));
  }
  zeilen.push_back({"types", typen});
  zeilen.push_back({"produktVersion", utf8(registration.produktVersion)});
  zeilen.push_back({"fileVersion", utf8(registration.fileVersion)});
  std::size_t nummer = 0;
  for (const ErweiterungDetails& angaben : erweiterungenOf(registration)) {
    zeilen.push_back({"extension " + std::to_string(++nummer), angaben.fabrik.value_or("(no service)")});
    for (const auto& [unterfallart, jahre] : angaben.unterfallarten) {
      std::string text;
      for (const std::string& jahr : jahre) {
        text += (text.empty() ? "" : " ") + jahr;
      }
      zeilen.push_back({"  unterfallart " + unterfallart, text});
    }
  }
  return tabelle(zeilen);
}

std::string formsText(const FormsAnswer& antwort) {
  if (antwort.fehler) {
    return "error: " + escapeControlCharacters(*antwort.fehler) + "\n";
  }
  std::vector<std::vector<std::string>> zeilen = {namen(formValues(kova::common::Formular()))};
  for (const auto& formular : antwort.formulare) {
    zeilen.push_back(cells(formValues(formular)));
  }
  return tabelle(zeilen);
}

std::vector<std::string> formHeader() { return answersHeader(formValues(kova::common::Formular())); }
std::vector<std::string> formatHeader() { return answersHeader(formatValues(FeldFormat('\0'))); }
std::vector<std::string> metaHeader() { return answersHeader(metaValues(kova::data::KennzahlMetaInformation())); }

std::vector<std::vector<std::string>> formRows(const std::vector<Answer<kova::common::Formular>>& antworten) {
  return answersRows(antworten, formValues);
}

std::vector<std::vector<std::string>> formatRows(const std::vector<Answer<FeldFormat>>& antworten) {
  return answersRows(antworten, formatValues);
}

std::vector<std::vector<std::string>> metaRows(
    const std::vector<Answer<kova::data::KennzahlMetaInformation>>& antworten) {
  return answersRows(antworten, metaValues);
}

std::string formText(const std::vector<Answer<kova::common::Formular>>& antworten) {
  return answersText(formHeader(), formRows(antworten));
}

std::string formatText(const std::vector<Answer<FeldFormat>>& antworten) {
  return answersText(formatHeader(), formatRows(antworten));
}

std::string metaText(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& antworten) {
  return answersText(metaHeader(), metaRows(antworten));
}

}  // namespace feldstamm::feldinfo_cli
