#include "tools/dump/FieldFile.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "tools/cli/Charset.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpReader.h"

namespace feldstamm::dump {

using cli::ConversionError;
using cli::UsageError;
using cli::utf8ToCp1252;
using nlohmann::ordered_json;

std::vector<std::string> readFieldFile(const std::string& path) {
  LineReader file("--fields '" + path + "'", path, dumpLineLimit);
  return readFieldFile(file);
}

void addFieldId(FieldIds& ids, std::string id, const std::string& place) {
  if (ids.ids.count(id) != 0) {
    return;
  }
  if (id.size() > mostFieldIdBytes - ids.bytes) {
    throw UsageError(place + ": the field ids come to more than " + std::to_string(mostFieldIdBytes) +
                     " bytes in all, more than a dump can ask about (give fewer ids)");
  }
  ids.bytes += id.size();
  ids.ids.insert(std::move(id));
}

std::vector<std::string> readFieldFile(LineReader& file) {
  FieldIds ids;
  readFieldFile(file, ids);
  std::vector<std::string> fields;
  fields.reserve(ids.ids.size());
  while (!ids.ids.empty()) {
    fields.push_back(std::move(ids.ids.extract(ids.ids.begin()).value()));
  }
  return fields;
}

void readFieldFile(LineReader& file, FieldIds& ids) {
  // Each id once: a dump names each of its ids on many lines.
  std::string text;
  bool firstLine = true;
  bool isDump = false;
  while (file.next(text)) {
    if (firstLine) {
      isDump = !text.empty() && text.front() == '{';
      firstLine = false;
    }
    if (isDump) {
      const ordered_json object = parseDumpJson(text, file.place());
      if (object.is_discarded() || !object.is_object() || !object.contains("query") || !object["query"].is_object()) {
        throw UsageError(file.place() +
                         " is not a line of a dump (a file whose first line begins with '{' is read as "
                         "one)");
      }
      const ordered_json& query = object["query"];
      if (!query.contains("field")) {
        continue;
      }
      if (!query["field"].is_string()) {
        throw UsageError(file.place() + ": the query's field is not a text");
      }
      text = query["field"].get<std::string>();
    } else if (text.empty()) {
      continue;
    }
    // As on standard input: a longer id would make lines longer than a dump's.
    if (text.size() > longestInputLine) {
      throw UsageError(file.place() + " holds a field id longer than " + std::to_string(longestInputLine) +
                       " bytes; a field id is a few characters");
    }
    try {
      utf8ToCp1252(text);
    } catch (const ConversionError& error) {
      throw UsageError(file.place() + ": " + error.what());
    }
    addFieldId(ids, std::move(text), file.place());
    text = std::string();
  }
}

}  // namespace feldstamm::dump
