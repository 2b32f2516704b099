/*
 * Writes what the plug-in answered as JSON objects and as text tables. Records pass through a list
 * of name and value pairs, from which the JSON keys and values, the table headers and the cells
 * are all taken, so both forms agree in names and order. Templates add what the per-field queries
 * have in common: the field id, whether it was found, and the error. Texts from the plug-in arrive
 * in Windows-1252 and are converted to UTF-8 on the way into these structures. The functions hold
 * no state and only return values; writing them out is left to the caller.
 */
#include "tools/feldinfo_cli/FeldinfoAusgabe.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/schnittstelle/KovaErweiterung.h"
#include "tools/kommandozeile/Steuerzeichen.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

using nlohmann::ordered_json;

// A record's values under their output names, in output order. The JSON
// object and the table columns are both made from it, so that the names are
// written once.
using Werte = std::vector<std::pair<const char*, ordered_json>>;

// Texts of the plug-in's types must pass through here before they enter a JSON value: nlohmann's
// dump() throws on a string that is not valid UTF-8, and a Windows-1252 umlaut is such a string.
std::string utf8(const KovaString& text) { return cp1252ZuUtf8(text.str()); }

// The order of the pairs is the order of the JSON keys and of the table columns. A pair added,
// renamed or moved here changes both outputs at once. Numbers stay numbers, so JSON shows them
// without quotes.
Werte formularWerte(const kova::common::Formular& formular) {
  return {
      {"veranlagungszeitraum", utf8(formular.getVeranlagungszeitraum().getText())},
      {"unterfallart", utf8(formular.getUnterfallart().getText())},
      {"name", utf8(formular.getName())},
      {"sortId", formular.getSortId()},
      {"wert1", formular.getWert1()},
      {"wert2", formular.getWert2()},
  };
}

// Follows the same rule as formularWerte: one list for both outputs. Flags and numbers keep their
// JSON type; the format is reduced to its code by formatCode, as in the answers of the format
// query.
Werte metaWerte(const kova::data::KennzahlMetaInformation& info) {
  return {
      {"feldName", utf8(info.getFeldName())},
      {"veranlagungszeitraum", utf8(info.getVeranlagungszeitraum().getText())},
      {"sonderDruck", utf8(info.getSonderDruck())},
      {"sachbereich", utf8(info.getSachbereich())},
      {"untersachbereich", utf8(info.getUntersachbereich())},
      {"kennzahl", utf8(info.getKennzahl())},
      {"zeilenindex", info.getZeilenindex()},
      {"hatFuehrende0", info.getHatFuehrende0()},
      {"lfdNrVordruck", info.getLfdNrVordruck()},
      {"maxLaenge", info.getMaxLaenge()},
      {"maxMZI", info.getMaxMZI()},
      {"eingefKZ", static_cast<int>(info.getEingefKZ())},
      {"format", formatCode(info.getFormat())},
  };
}

// A list of one pair, so that the format query can use the same header and row functions as the
// larger records.
Werte formatWerte(const FeldFormat& format) { return {{"format", formatCode(format)}}; }

// ordered_json keeps the keys in the order of insertion, which makes the order of `werte` the
// order in the output; nlohmann's plain json would sort them by name.
ordered_json alsObjekt(const Werte& werte) {
  ordered_json objekt = ordered_json::object();
  for (const auto& [name, wert] : werte) {
    objekt[name] = wert;
  }
  return objekt;
}

// A string is taken as it is, because dump() would put it in quotes and escape it. Other values
// use their JSON spelling: the number 21 becomes "21", a flag becomes "true" or "false".
std::string alsZelle(const ordered_json& wert) { return wert.is_string() ? wert.get<std::string>() : wert.dump(); }

// Walks the list in the same order as zellen below, so the nth name always heads the nth cell.
std::vector<std::string> namen(const Werte& werte) {
  std::vector<std::string> zellen;
  for (const auto& eintrag : werte) {
    zellen.emplace_back(eintrag.first);
  }
  return zellen;
}

std::vector<std::string> zellen(const Werte& werte) {
  std::vector<std::string> zellen;
  for (const auto& eintrag : werte) {
    zellen.push_back(alsZelle(eintrag.second));
  }
  return zellen;
}

// Uses the sub-case type as the user typed it in UTF-8, not the Windows-1252 copy meant for the
// plug-in, which could make the JSON unwritable.
ordered_json abfrageKopf(const Abfrage& abfrage) {
  ordered_json objekt = ordered_json::object();
  objekt["unterfallart"] = abfrage.unterfallartUtf8;
  objekt["jahr"] = abfrage.jahr;
  return objekt;
}

// Each result {"field":..., "found":true, <schluessel>: <value>},
// {"field":..., "found":false} or {"field":..., "error":...}.
template <typename Wert, typename Umwandlung>
ordered_json ergebnisseJson(const std::vector<Antwort<Wert>>& antworten, const char* schluessel,
                            Umwandlung umwandlung) {
  ordered_json ergebnisse = ordered_json::array();
  for (const auto& antwort : antworten) {
    ordered_json ergebnis = ordered_json::object();
    ergebnis["field"] = antwort.feld;
    // The error is looked at first: such a result has no "found" key at all, since the query gave
    // neither a yes nor a no.
    if (antwort.fehler) {
      ergebnis["error"] = *antwort.fehler;
    } else {
      ergebnis["found"] = antwort.wert.has_value();
      if (antwort.wert) {
        // Written only for a found value, so a reader must test "found" before using the key. With
        // the key "format" and the code x, field 09 gives
        // {"field":"09","found":true,"format":"x"}.
        ergebnis[schluessel] = umwandlung(*antwort.wert);
      }
    }
    ergebnisse.push_back(std::move(ergebnis));
  }
  return ergebnisse;
}

// {"unterfallart":..., "jahr":..., "results":[...]}.
ordered_json antwortenJson(const Abfrage& abfrage, ordered_json ergebnisse) {
  ordered_json objekt = abfrageKopf(abfrage);
  objekt["results"] = std::move(ergebnisse);
  return objekt;
}

// The header "field found <names>".
std::vector<std::string> antwortenKopf(const Werte& muster) {
  // For the format query this gives "field found format"; a form, with its six values, gets eight
  // columns.
  std::vector<std::string> kopf = {"field", "found"};
  const auto spalten = namen(muster);
  kopf.insert(kopf.end(), spalten.begin(), spalten.end());
  return kopf;
}

// One row per field: its values, "no", or "error" and the message.
template <typename Wert, typename WerteVon>
std::vector<std::vector<std::string>> antwortenZeilen(const std::vector<Antwort<Wert>>& antworten, WerteVon werteVon) {
  std::vector<std::vector<std::string>> zeilen;
  for (const auto& antwort : antworten) {
    // The rows differ in length: a found field has two cells plus its values, an error three, a
    // field not found two. The table function therefore gets rows shorter than the header, and an
    // error message stands in the column of the first value.
    std::vector<std::string> zeile = {antwort.feld};
    if (antwort.fehler) {
      zeile.insert(zeile.end(), {"error", *antwort.fehler});
    } else if (antwort.wert) {
      zeile.emplace_back("yes");
      // `werteVon` must be the function that also made the header, or the values would stand under
      // the wrong names.
      const auto werte = zellen(werteVon(*antwort.wert));
      zeile.insert(zeile.end(), werte.begin(), werte.end());
    } else {
      zeile.emplace_back("no");
    }
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

// The header and the rows as one table.
std::string antwortenText(std::vector<std::string> kopf, std::vector<std::vector<std::string>> zeilen) {
  // The header becomes the first row, so tabelle sees it together with the values. With no answers
  // the table still has its header.
  zeilen.insert(zeilen.begin(), std::move(kopf));
  return tabelle(zeilen);
}

// What the host learnt of one extension, in UTF-8: the factory's name (none
// for an extension that offers no service) and, for each sub-case type of its
// map, the texts of the periods.
struct ErweiterungsAngaben {
  std::optional<std::string> fabrik;
  std::vector<std::pair<std::string, std::vector<std::string>>> unterfallarten;
};

// Gathers the extensions once for both the JSON and the text form. Each extension gets an entry,
// even if neither cast succeeds, so the entries match the order and number of the registered
// extensions.
std::vector<ErweiterungsAngaben> erweiterungenVon(const Registrierungsergebnis& registrierung) {
  std::vector<ErweiterungsAngaben> angaben;
  for (const auto& erweiterung : registrierung.erweiterungen) {
    // The reference stays valid because the vector grows only once per round, before the entry is
    // filled.
    ErweiterungsAngaben& eintrag = angaben.emplace_back();
    if (const auto* dienst = dynamic_cast<const KovaServiceErweiterung*>(erweiterung.get())) {
      eintrag.fabrik = utf8(dienst->getServiceFactoryName());
    }
    // Tested apart from the first cast: the name and the map are filled in independently, and an
    // extension without this interface keeps an empty list.
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      for (const auto& [unterfallart, zeitraeume] : uaVz->getVeranlagungszeitraumUnterfallartMap()) {
        std::vector<std::string> jahre;
        for (const Veranlagungszeitraum& zeitraum : zeitraeume) {
          jahre.push_back(utf8(zeitraum.getText()));
        }
        eintrag.unterfallarten.emplace_back(utf8(unterfallart.getText()), std::move(jahre));
      }
    }
  }
  return angaben;
}

}  // namespace

std::string formatCode(const FeldFormat& format) {
  const char code = format.getCode();
  return code == '\0' ? std::string() : cp1252ZuUtf8(std::string(1, code));
}

ordered_json formularJson(const kova::common::Formular& formular) { return alsObjekt(formularWerte(formular)); }

ordered_json metaJson(const kova::data::KennzahlMetaInformation& info) { return alsObjekt(metaWerte(info)); }

ordered_json registrierungJson(const Registrierungsergebnis& registrierung) {
  ordered_json objekt = ordered_json::object();
  ordered_json typen = ordered_json::array();
  for (const kova_plugin_typ_t typ : registrierung.typen) {
    // The cast writes the type as its number.
    typen.push_back(static_cast<std::int32_t>(typ));
  }
  objekt["types"] = std::move(typen);
  objekt["produktVersion"] = utf8(registrierung.produktVersion);
  objekt["fileVersion"] = utf8(registrierung.fileVersion);
  ordered_json erweiterungen = ordered_json::array();
  for (const ErweiterungsAngaben& angaben : erweiterungenVon(registrierung)) {
    ordered_json eintrag = ordered_json::object();
    // The key is present in every entry; an extension that offers no service gets null, which a
    // reader can tell from an empty name.
    eintrag["serviceFactoryName"] = angaben.fabrik ? ordered_json(*angaben.fabrik) : nullptr;
    ordered_json unterfallarten = ordered_json::array();
    for (const auto& [unterfallart, jahre] : angaben.unterfallarten) {
      ordered_json paar = ordered_json::object();
      paar["unterfallart"] = unterfallart;
      // The list of texts becomes a JSON array, an empty one if the map has no periods for this
      // sub-case type.
      paar["veranlagungszeitraeume"] = jahre;
      unterfallarten.push_back(std::move(paar));
    }
    eintrag["unterfallarten"] = std::move(unterfallarten);
    erweiterungen.push_back(std::move(eintrag));
  }
  objekt["extensions"] = std::move(erweiterungen);
  return objekt;
}

// The object has either "error" or "forms", never both. A query that worked but found no form
// gives "forms" with an empty array, so the two outcomes stay distinct.
ordered_json formulareJson(const Abfrage& abfrage, const FormulareAntwort& antwort) {
  ordered_json objekt = abfrageKopf(abfrage);
  if (antwort.fehler) {
    objekt["error"] = *antwort.fehler;
    return objekt;
  }
  ordered_json formulare = ordered_json::array();
  for (const auto& formular : antwort.formulare) {
    formulare.push_back(formularJson(formular));
  }
  objekt["forms"] = std::move(formulare);
  return objekt;
}

// The head alone, with "unterfallart" and "jahr", for a caller that adds the results itself.
ordered_json abfrageJson(const Abfrage& abfrage) { return abfrageKopf(abfrage); }

// This and the two functions below return the bare array of results; the ...AntwortenJson
// functions put the same array under "results" behind the head of the query.
ordered_json formularErgebnisseJson(const std::vector<Antwort<kova::common::Formular>>& antworten) {
  return ergebnisseJson(antworten, "form", formularJson);
}

ordered_json formatErgebnisseJson(const std::vector<Antwort<FeldFormat>>& antworten) {
  // formatCode returns a plain string, so "format" holds the code itself, whereas "form" and
  // "meta" hold an object.
  return ergebnisseJson(antworten, "format", formatCode);
}

ordered_json metaErgebnisseJson(const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten) {
  return ergebnisseJson(antworten, "meta",
                        [](const kova::data::KennzahlMetaInformation& info) { return metaJson(info); });
}

ordered_json formularAntwortenJson(const Abfrage& abfrage,
                                   const std::vector<Antwort<kova::common::Formular>>& antworten) {
  return antwortenJson(abfrage, formularErgebnisseJson(antworten));
}

ordered_json formatAntwortenJson(const Abfrage& abfrage, const std::vector<Antwort<FeldFormat>>& antworten) {
  return antwortenJson(abfrage, formatErgebnisseJson(antworten));
}

ordered_json metaAntwortenJson(const Abfrage& abfrage,
                               const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten) {
  return antwortenJson(abfrage, metaErgebnisseJson(antworten));
}

ordered_json versionJson(const std::string& programmVersion, const Registrierungsergebnis& registrierung) {
  ordered_json objekt = ordered_json::object();
  objekt["feldinfo"] = programmVersion;
  objekt["produktVersion"] = utf8(registrierung.produktVersion);
  objekt["fileVersion"] = utf8(registrierung.fileVersion);
  return objekt;
}

// The program's version is put before the table and not into it, so the first line keeps the shape
// "feldinfo <version>" however wide the columns become.
std::string versionText(const std::string& programmVersion, const Registrierungsergebnis& registrierung) {
  // The first line as help2man and other tools read a version.
  return "feldinfo " + programmVersion + "\n" +
         tabelle({{"produktVersion", utf8(registrierung.produktVersion)},
                  {"fileVersion", utf8(registrierung.fileVersion)}});
}

std::string registrierungText(const Registrierungsergebnis& registrierung) {
  std::vector<std::vector<std::string>> zeilen;
  std::string typen;
  for (const kova_plugin_typ_t typ : registrierung.typen) {
    // The space goes before each number but the first: the types 1 and 2 give "1 2". Without types
    // the cell stays empty.
    typen += (typen.empty() ? "" : " ") + std::to_string(static_cast<std::int32_t>(typ));
  }
  zeilen.push_back({"types", typen});
  zeilen.push_back({"produktVersion", utf8(registrierung.produktVersion)});
  zeilen.push_back({"fileVersion", utf8(registrierung.fileVersion)});
  std::size_t nummer = 0;
  for (const ErweiterungsAngaben& angaben : erweiterungenVon(registrierung)) {
    // Counting starts at 1, as the number is raised before it is used. The text form shows "(no
    // service)" where the JSON has null.
    zeilen.push_back({"extension " + std::to_string(++nummer), angaben.fabrik.value_or("(no service)")});
    for (const auto& [unterfallart, jahre] : angaben.unterfallarten) {
      std::string text;
      for (const std::string& jahr : jahre) {
        text += (text.empty() ? "" : " ") + jahr;
      }
      // The two leading spaces set the sub-case types off below their extension, as the rows all
      // belong to one table.
      zeilen.push_back({"  unterfallart " + unterfallart, text});
    }
  }
  return tabelle(zeilen);
}

std::string formulareText(const FormulareAntwort& antwort) {
  if (antwort.fehler) {
    // This line is not built by tabelle, so the message is masked here and given its own line end.
    return "error: " + maskiereSteuerzeichen(*antwort.fehler) + "\n";
  }
  // The names can only be had from a record, so a default-constructed one supplies the header and
  // its values are dropped. The header therefore appears even when there are no forms.
  std::vector<std::vector<std::string>> zeilen = {namen(formularWerte(kova::common::Formular()))};
  for (const auto& formular : antwort.formulare) {
    zeilen.push_back(zellen(formularWerte(formular)));
  }
  return tabelle(zeilen);
}

// The three headers come from empty records in the same way as in formulareText; only the names
// are used, so the values of these records do not matter.
std::vector<std::string> formularKopf() { return antwortenKopf(formularWerte(kova::common::Formular())); }
std::vector<std::string> formatKopf() { return antwortenKopf(formatWerte(FeldFormat('\0'))); }
std::vector<std::string> metaKopf() { return antwortenKopf(metaWerte(kova::data::KennzahlMetaInformation())); }

// Rows without a header. Keeping the two apart lets a caller write the header once and then the
// rows in several portions.
std::vector<std::vector<std::string>> formularZeilen(const std::vector<Antwort<kova::common::Formular>>& antworten) {
  return antwortenZeilen(antworten, formularWerte);
}

std::vector<std::vector<std::string>> formatZeilen(const std::vector<Antwort<FeldFormat>>& antworten) {
  return antwortenZeilen(antworten, formatWerte);
}

std::vector<std::vector<std::string>> metaZeilen(
    const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten) {
  return antwortenZeilen(antworten, metaWerte);
}

// This and the two functions below join header and rows for answers that are all at hand. Each
// pairs the header and the rows of the same record type, which keeps names and cells aligned.
std::string formularText(const std::vector<Antwort<kova::common::Formular>>& antworten) {
  return antwortenText(formularKopf(), formularZeilen(antworten));
}

std::string formatText(const std::vector<Antwort<FeldFormat>>& antworten) {
  return antwortenText(formatKopf(), formatZeilen(antworten));
}

std::string metaText(const std::vector<Antwort<kova::data::KennzahlMetaInformation>>& antworten) {
  return antwortenText(metaKopf(), metaZeilen(antworten));
}

}  // namespace feldstamm::cli
