#include "tools/dump/HostValues.h"

#include <cstdint>

#include "host/interface/KovaErweiterung.h"
#include "tools/cli/Charset.h"

namespace feldstamm::dump {

using cli::cp1252ToUtf8;
using nlohmann::ordered_json;

std::string utf8(const KovaString& text) { return cp1252ToUtf8(text.str()); }

Values formValues(const kova::common::Formular& form) {
  return {
      {"veranlagungszeitraum", utf8(form.getVeranlagungszeitraum().getText())},
      {"unterfallart", utf8(form.getUnterfallart().getText())},
      {"name", utf8(form.getName())},
      {"sortId", form.getSortId()},
      {"wert1", form.getWert1()},
      {"wert2", form.getWert2()},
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

ordered_json asObject(const Values& values) {
  ordered_json object = ordered_json::object();
  for (const auto& [name, value] : values) {
    object[name] = value;
  }
  return object;
}

std::vector<ExtensionDetails> extensionsOf(const RegistrationResult& registration) {
  std::vector<ExtensionDetails> details;
  for (const auto& extension : registration.erweiterungen) {
    ExtensionDetails& entry = details.emplace_back();
    if (const auto* serviceExtension = dynamic_cast<const KovaServiceErweiterung*>(extension.get())) {
      entry.factory = utf8(serviceExtension->getServiceFactoryName());
    }
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(extension.get())) {
      for (const auto& [unterfallart, periods] : uaVz->getVeranlagungszeitraumUnterfallartMap()) {
        std::vector<std::string> years;
        for (const Veranlagungszeitraum& period : periods) {
          years.push_back(utf8(period.getText()));
        }
        entry.unterfallarten.emplace_back(utf8(unterfallart.getText()), std::move(years));
      }
    }
  }
  return details;
}

std::string formatCode(const FeldFormat& format) {
  const char code = format.getCode();
  return code == '\0' ? std::string() : cp1252ToUtf8(std::string(1, code));
}

ordered_json formJson(const kova::common::Formular& form) { return asObject(formValues(form)); }

ordered_json metaJson(const kova::data::KennzahlMetaInformation& info) { return asObject(metaValues(info)); }

ordered_json registrationJson(const RegistrationResult& registration) {
  ordered_json object = ordered_json::object();
  ordered_json typen = ordered_json::array();
  for (const kova_plugin_typ_t type : registration.typen) {
    typen.push_back(static_cast<std::int32_t>(type));
  }
  object["types"] = std::move(typen);
  object["produktVersion"] = utf8(registration.produktVersion);
  object["fileVersion"] = utf8(registration.fileVersion);
  ordered_json erweiterungen = ordered_json::array();
  for (const ExtensionDetails& details : extensionsOf(registration)) {
    ordered_json entry = ordered_json::object();
    entry["serviceFactoryName"] = details.factory ? ordered_json(*details.factory) : nullptr;
    ordered_json unterfallarten = ordered_json::array();
    for (const auto& [unterfallart, years] : details.unterfallarten) {
      ordered_json pair_ = ordered_json::object();
      pair_["unterfallart"] = unterfallart;
      pair_["veranlagungszeitraeume"] = years;
      unterfallarten.push_back(std::move(pair_));
    }
    entry["unterfallarten"] = std::move(unterfallarten);
    erweiterungen.push_back(std::move(entry));
  }
  object["extensions"] = std::move(erweiterungen);
  return object;
}

}  // namespace feldstamm::dump
