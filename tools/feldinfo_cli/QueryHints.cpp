#include "tools/feldinfo_cli/QueryHints.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tools/cli/Charset.h"
#include "tools/cli/Hints.h"
#include "tools/feldinfo_cli/FieldIds.h"
#include "tools/feldinfo_cli/Queries.h"

namespace feldstamm::feldinfo_cli {

using cli::ConversionError;
using cli::cp1252ToUtf8;
using cli::didYouMean;
using cli::meantField;
using cli::unterfallartNotSupported;
using cli::utf8ToCp1252;
using cli::yearNotSupported;
namespace {

using UnterfallartMap = KovaUaVzServiceErweiterung::UnterfallartMap;

// The registration map of the first extension that has one.
const UnterfallartMap* registeredPeriods(const RegistrationResult& registration) {
  for (const auto& erweiterung : registration.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      return &uaVz->getVeranlagungszeitraumUnterfallartMap();
    }
  }
  return nullptr;
}

// Whether the plug-in finds the field for the command; false where it throws.
bool finds(const kova::service::FeldInfoDatenService& service, Question frage, const Abfrage& abfrage,
           const std::string& feld) {
  std::string cp1252;
  try {
    cp1252 = utf8ToCp1252(feld);
  } catch (const ConversionError&) {
    return false;
  }
  const std::vector<FieldArgument> felder{{feld, cp1252}};
  switch (frage) {
    case Question::form: return askForm(service, abfrage, felder).front().wert.has_value();
    case Question::format: return askFormat(service, abfrage, felder).front().wert.has_value();
    case Question::meta: return askMeta(service, abfrage, felder).front().wert.has_value();
    case Question::forms: break;
  }
  return false;
}

// The field id that `feld` may have meant and the plug-in finds for this
// query: the same id with a leading zero or in upper case, or the id of the
// field list this program was built with that is one edit away. The latter
// only for a name longer than a Kennzahl's two digits, each of which is one
// edit away from a dozen others, and not for an id of the list, which is a
// field of other years or forms rather than a typing mistake.
std::optional<std::string> foundSuggestion(const kova::service::FeldInfoDatenService& service, Question frage,
                                           const Abfrage& abfrage, const std::string& feld) {
  const std::span<const std::string_view> kennungen = fieldIdsOfTheData();
  std::vector<std::string> bekannte;
  if (feld.size() > 2 && std::find(kennungen.begin(), kennungen.end(), feld) == kennungen.end()) {
    bekannte.assign(kennungen.begin(), kennungen.end());
  }
  return meantField(feld, bekannte,
                    [&](const std::string& vorschlag) { return finds(service, frage, abfrage, vorschlag); });
}

}  // namespace

std::vector<std::string> queryHints(const RegistrationResult& registration,
                                    const kova::service::FeldInfoDatenService& service, Question frage,
                                    const Abfrage& abfrage, const std::vector<std::string>& nichtGefunden) {
  std::vector<std::string> hinweise;
  const UnterfallartMap* map = registeredPeriods(registration);
  if (map == nullptr) {
    return hinweise;
  }
  const auto registriert = map->find(Unterfallart(abfrage.unterfallart.c_str()));
  if (registriert == map->end()) {
    std::vector<std::string> bekannte;
    for (const auto& eintrag : *map) {
      bekannte.push_back(cp1252ToUtf8(eintrag.first.getText().str()));
    }
    hinweise.push_back(unterfallartNotSupported(abfrage.unterfallartUtf8, bekannte));
    return hinweise;
  }
  std::vector<int> jahre;
  for (const Veranlagungszeitraum& zeitraum : registriert->second) {
    jahre.push_back(zeitraum.getJahr());
  }
  if (std::find(jahre.begin(), jahre.end(), abfrage.jahr) == jahre.end()) {
    hinweise.push_back(yearNotSupported("JAHR", abfrage.jahr, jahre, abfrage.unterfallartUtf8));
    return hinweise;
  }
  for (const std::string& feld : nichtGefunden) {
    if (std::optional<std::string> vorschlag = foundSuggestion(service, frage, abfrage, feld)) {
      hinweise.push_back("field '" + feld + "' not found; " + didYouMean(*vorschlag));
    }
  }
  return hinweise;
}

}  // namespace feldstamm::feldinfo_cli
