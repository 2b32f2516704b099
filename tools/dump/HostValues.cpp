#include "tools/dump/HostValues.h"

#include <cstdint>

#include "host/interface/KovaErweiterung.h"
#include "tools/cli/Charset.h"

namespace feldstamm::dump {

using cli::cp1252ToUtf8;
using nlohmann::ordered_json;

std::string utf8(const KovaString& text) { return cp1252ToUtf8(text.str()); }

Values formValues(const kova::common::Formular& formular) {
  return {
      {"veranlagungszeitraum", utf8(formular.getVeranlagungszeitraum().getText())},
      {"unterfallart", utf8(formular.getUnterfallart().getText())},
      {"name", utf8(formular.getName())},
      {"sortId", formular.getSortId()},
      {"wert1", formular.getWert1()},
      {"wert2", formular.getWert2()},
  };
}

Values metaValues(const kova::data::KennzahlMetaInformation& info) {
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

Values formatValues(const FeldFormat& format) { return {{"format", formatCode(format)}}; }

ordered_json asObject(const Values& werte) {
  ordered_json objekt = ordered_json::object();
  for (const auto& [name, wert] : werte) {
    objekt[name] = wert;
  }
  return objekt;
}

std::vector<ErweiterungDetails> erweiterungenOf(const RegistrationResult& registration) {
  std::vector<ErweiterungDetails> angaben;
  for (const auto& erweiterung : registration.erweiterungen) {
    ErweiterungDetails& eintrag = angaben.emplace_back();
    if (const auto* dienst = dynamic_cast<const KovaServiceErweiterung*>(erweiterung.get())) {
      eintrag.fabrik = utf8(dienst->getServiceFactoryName());
    }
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

std::string formatCode(const FeldFormat& format) {
  const char code = format.getCode();
  return code == '\0' ? std::string() : cp1252ToUtf8(std::string(1, code));
}

ordered_json formJson(const kova::common::Formular& formular) { return asObject(formValues(formular)); }

ordered_json metaJson(const kova::data::KennzahlMetaInformation& info) { return asObject(metaValues(info)); }

ordered_json registrationJson(const RegistrationResult& registration) {
  ordered_json objekt = ordered_json::object();
  ordered_json typen = ordered_json::array();
  for (const kova_plugin_typ_t typ : registration.typen) {
    typen.push_back(static_cast<std::int32_t>(typ));
  }
  objekt["types"] = std::move(typen);
  objekt["produktVersion"] = utf8(registration.produktVersion);
  objekt["fileVersion"] = utf8(registration.fileVersion);
  ordered_json erweiterungen = ordered_json::array();
  for (const ErweiterungDetails& angaben : erweiterungenOf(registration)) {
    ordered_json eintrag = ordered_json::object();
    eintrag["serviceFactoryName"] = angaben.fabrik ? ordered_json(*angaben.fabrik) : nullptr;
    ordered_json unterfallarten = ordered_json::array();
    for (const auto& [unterfallart, jahre] : angaben.unterfallarten) {
      ordered_json paar = ordered_json::object();
      paar["unterfallart"] = unterfallart;
      paar["veranlagungszeitraeume"] = jahre;
      unterfallarten.push_back(std::move(paar));
    }
    eintrag["unterfallarten"] = std::move(unterfallarten);
    erweiterungen.push_back(std::move(eintrag));
  }
  objekt["extensions"] = std::move(erweiterungen);
  return objekt;
}

}  // namespace feldstamm::dump
