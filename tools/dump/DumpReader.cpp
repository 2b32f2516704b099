#include "tools/dump/DumpReader.h"

#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::dump {

using cli::escapeJsonControlCharacters;
using cli::UsageError;
using nlohmann::ordered_json;

Shape shapeOf(std::string_view text, std::size_t deepest, std::size_t widest) {
  // Per open array or object: whether it is an object, and its members so far.
  std::vector<std::pair<bool, std::size_t>> open;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
      if (!open.empty() && open.back().first && open.back().second == 0) {
        open.back().second = 1;
      }
    } else if (c == '[' || c == '{') {
      if (open.size() == deepest) {
        return Shape::tooDeep;
      }
      open.emplace_back(c == '{', 0);
    } else if ((c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
    } else if (c == ',' && !open.empty() && open.back().first && ++open.back().second > widest) {
      return Shape::tooWide;
    }
  }
  return Shape::fits;
}

ordered_json parseDumpJson(const std::string& text, const std::string& place) {
  switch (shapeOf(text, deepestDumpNesting, widestDumpObject)) {
    case Shape::tooDeep:
      throw UsageError(place + " is nested deeper than " + std::to_string(deepestDumpNesting) +
                       " levels of arrays and objects (no line of a dump is)");
    case Shape::tooWide:
      throw UsageError(place + " has an object of more than " + std::to_string(widestDumpObject) +
                       " members (no line of a dump has)");
    case Shape::fits: break;
  }
  return ordered_json::parse(text, nullptr, false);
}

DumpReader::DumpReader(const std::string& role, const std::string& path)
    : file(role + " '" + path + "'", path, dumpLineLimit) {
  advance();
}

DumpReader::DumpReader(const std::string& role, const std::string& path, std::istream& input)
    : file(role + " '" + path + "'", input, dumpLineLimit) {
  advance();
}

void DumpReader::advance() {
  std::string text;
  if (!file.next(text)) {
    current.reset();
    return;
  }
  ordered_json object = parseDumpJson(text, file.place());
  if (object.is_discarded() || !object.is_object() || object.size() != 2 || !object.contains("query") ||
      !object["query"].is_object() || !object["query"].contains("op") || !object.contains("answer")) {
    throw UsageError(file.place() + " is not a line of a dump ({\"query\":{\"op\":...},\"answer\":...})");
  }
  DumpLine next{escapeJsonControlCharacters(object["query"].dump()), std::move(object["query"]),
                std::move(object["answer"])};
  if (current && !(current->key < next.key)) {
    throw UsageError(file.place() + (current->key == next.key ? " asks the query of the line before again"
                                                              : " sorts before the line before (a dump's lines are "
                                                                "sorted; write it with feldinfo dump)"));
  }
  current = std::move(next);
}

}  // namespace feldstamm::dump
