#pragma once

// feldpflege's columns of a field, which every command takes its output from.

#include <nlohmann/json.hpp>

#include <span>
#include <string>

#include "tools/feldpflege_cli/DataSet.h"

namespace feldstamm::feldpflege_cli {

// One column of a field entry: its output name and its value, as UTF-8 JSON
// (null where a field has no Kennzahl record). The list, the diff, the
// history and the report all take their columns from here.
struct Column {
  const char* name;
  nlohmann::ordered_json (*value)(const FieldEntry&);
};

// form, sortId, field, then the metadata columns.
std::span<const Column> listColumns();
// The metadata columns alone: kennzahl, format, maxLaenge, fuehrende0,
// sachbereich, zeilenindex, lfdNrBis.
std::span<const Column> metaColumns();

// A JSON value as a table or CSV cell: strings as they are, null empty,
// true and false as yes and no, numbers in decimal.
std::string asCell(const nlohmann::ordered_json& value);

// Windows-1252 text from the tables as UTF-8.
std::string utf8(const std::string& cp1252);

}  // namespace feldstamm::feldpflege_cli
