#pragma once

// The field ids of the built-in data, which feldinfo dump asks about.

#include <span>
#include <string_view>

namespace feldstamm::feldinfo_cli {

// Every field id of the field list this program was built with, in byte
// order, once each. The host interface cannot list field ids, so the build
// takes them from the data's field list (GenerateFieldIds.cmake writes
// the definition into the build tree).
std::span<const std::string_view> fieldIdsOfTheData();

}  // namespace feldstamm::feldinfo_cli
