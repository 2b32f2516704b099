#pragma once

// feldinfo's hints after an answer: what the query probably meant.

#include <string>
#include <vector>

#include "host/interface/FeldInfoDatenService.h"
#include "tools/feldinfo_cli/PluginHost.h"
#include "tools/feldinfo_cli/Queries.h"

namespace feldstamm::feldinfo_cli {

// Hints for a query that was answered but probably not as meant, each one
// line without the program's name: a sub-case type that the plug-in did not
// register, or a year outside the periods it registered for it, naming
// those registered; and for each field id that was not found, but would be
// with a leading zero or in upper case, "field '9' not found; did you mean
// 09?". `notFound` are the field ids that the query did not find. The
// plug-in is asked again only for those candidates; nothing of the answer
// changes.
std::vector<std::string> queryHints(const RegistrationResult& registration,
                                    const kova::service::FeldInfoDatenService& service, Question question,
                                    const Query& query, const std::vector<std::string>& notFound);

}  // namespace feldstamm::feldinfo_cli
