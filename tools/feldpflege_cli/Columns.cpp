/*
 * Defines the ten columns of a field entry once, in one constant table, so that headers, JSON keys
 * and cells come from the same place and order. A column pairs a name with a function that turns a
 * FieldEntry into a JSON value. Metadata columns go through metaValue, and table texts through
 * utf8. asCell then turns such a value into plain text for rows.
 */
#include "tools/feldpflege_cli/Columns.h"

#include <array>

#include "tools/cli/Charset.h"

namespace feldstamm::feldpflege_cli {
namespace {

using nlohmann::ordered_json;

// Without metadata the value function is not called and the column is null, which asCell shows as
// an empty cell; a real 0 stays "0".
template <typename Value>
ordered_json metaValue(const FieldEntry& e, Value value) {
  return e.meta ? ordered_json(value(*e.meta)) : ordered_json(nullptr);
}

constexpr std::array allColumns = {
    Column{"form", [](const FieldEntry& e) { return ordered_json(utf8(e.form)); }},
    Column{"sortId", [](const FieldEntry& e) { return ordered_json(e.sortId); }},
    Column{"field", [](const FieldEntry& e) { return ordered_json(utf8(e.fieldId)); }},
    Column{"kennzahl",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return utf8(m.kennzahl); }); }},
    Column{"format",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return utf8(m.format); }); }},
    Column{"maxLaenge",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return m.maxLaenge; }); }},
    Column{"fuehrende0",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return m.hatFuehrende0; }); }},
    Column{"sachbereich",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return utf8(m.sachbereich); }); }},
    Column{"zeilenindex",
           [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return m.zeilenindex; }); }},
    Column{"lfdNrBis", [](const FieldEntry& e) { return metaValue(e, [](const Metadata& m) { return m.lfdNrBis; }); }},
};
// Index of kennzahl, after form (0), sortId (1) and field (2). A column inserted before kennzahl
// must raise it, or metaColumns() would start too early.
constexpr std::size_t firstMetaColumn = 3;

}  // namespace

std::span<const Column> listColumns() { return allColumns; }
std::span<const Column> metaColumns() { return std::span(allColumns).subspan(firstMetaColumn); }

std::string asCell(const ordered_json& value) {
  if (value.is_null()) {
    return "";
  }
  if (value.is_boolean()) {
    return value.get<bool>() ? "yes" : "no";
  }
  // dump() would put a string in quotes and escape it, so strings are taken out directly.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string utf8(const std::string& cp1252) { return cli::cp1252ToUtf8(cp1252); }

}  // namespace feldstamm::feldpflege_cli
