#include "tools/feldinfo_cli/QueryHints.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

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
using cli::meantFields;
using cli::unterfallartNotSupported;
using cli::utf8ToCp1252;
using cli::yearNotSupported;
namespace {

using UnterfallartMap = KovaUaVzServiceErweiterung::UnterfallartMap;

// The registration map of the first extension that has one.
const UnterfallartMap* registeredPeriods(const RegistrationResult& registration) {
  for (const auto& extension : registration.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(extension.get())) {
      return &uaVz->getVeranlagungszeitraumUnterfallartMap();
    }
  }
  return nullptr;
}

// Whether the plug-in finds the field for the command; false where it throws.
bool finds(const kova::service::FeldInfoDatenService& service, Question question, const Query& query,
           const std::string& field) {
  std::string cp1252;
  try {
    cp1252 = utf8ToCp1252(field);
  } catch (const ConversionError&) {
    return false;
  }
  const std::vector<FieldArgument> fields{{field, cp1252}};
  switch (question) {
    case Question::form: return askForm(service, query, fields).front().value.has_value();
    case Question::format: return askFormat(service, query, fields).front().value.has_value();
    case Question::meta: return askMeta(service, query, fields).front().value.has_value();
    case Question::forms: break;
  }
  return false;
}

// The field ids that `field` may have meant and the plug-in finds for this
// query: the same id with a leading zero or in upper case, or every id of
// the field list this program was built with that is one edit away. The latter
// only for a name longer than a Kennzahl's two digits, each of which is one
// edit away from a dozen others, and not for an id of the list, which is a
// field of other years or forms rather than a typing mistake.
std::vector<std::string> foundSuggestions(const kova::service::FeldInfoDatenService& service, Question question,
                                          const Query& query, const std::string& field) {
  const std::span<const std::string_view> dataIds_ = fieldIdsOfTheData();
  std::vector<std::string> known;
  if (field.size() > 2 && std::find(dataIds_.begin(), dataIds_.end(), field) == dataIds_.end()) {
    known.assign(dataIds_.begin(), dataIds_.end());
  }
  return meantFields(field, known,
                     [&](const std::string& suggestion) { return finds(service, question, query, suggestion); });
}

}  // namespace

std::vector<std::string> queryHints(const RegistrationResult& registration,
                                    const kova::service::FeldInfoDatenService& service, Question question,
                                    const Query& query, const std::vector<std::string>& notFound) {
  std::vector<std::string> hints;
  const UnterfallartMap* map = registeredPeriods(registration);
  if (map == nullptr) {
    return hints;
  }
  const auto registered_ = map->find(Unterfallart(query.unterfallart.c_str()));
  if (registered_ == map->end()) {
    std::vector<std::string> known;
    for (const auto& entry : *map) {
      known.push_back(cp1252ToUtf8(entry.first.getText().str()));
    }
    hints.push_back(unterfallartNotSupported(query.unterfallartUtf8, known));
    return hints;
  }
  std::vector<int> years;
  for (const Veranlagungszeitraum& period : registered_->second) {
    years.push_back(period.getJahr());
  }
  if (std::find(years.begin(), years.end(), query.year) == years.end()) {
    hints.push_back(yearNotSupported("JAHR", query.year, years, query.unterfallartUtf8));
    return hints;
  }
  for (const std::string& field : notFound) {
    if (const std::vector<std::string> meant = foundSuggestions(service, question, query, field); !meant.empty()) {
      hints.push_back("field '" + field + "' not found; " + didYouMean(meant));
    }
  }
  return hints;
}

}  // namespace feldstamm::feldinfo_cli
