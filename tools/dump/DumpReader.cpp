/*
 * Reads a dump one line at a time and lets a line become current only after it has passed a chain
 * of checks. The raw text is first scanned for depth and width, so that the JSON library gets only
 * text within the limits. The parsed line is then checked for repeated members, for the form of a
 * dump line and for the range of its query's arguments. Last, its key is compared with that of the
 * line before, which is why the reader keeps that line until the new one is accepted. A failed
 * check throws UsageError with the line's place.
 */
#include "tools/dump/DumpReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::dump {

using cli::escapeJsonControlCharacters;
using cli::UsageError;
using nlohmann::ordered_json;

// Scans the text once without recursion, counting an object's members by its commas. In
// {"a":1,"b":[2,3]} the first quote sets the count to 1 and the comma after 1 makes it 2; the
// comma in the list is ignored because the innermost open bracket is no object. The total is 2.
Shape shapeOf(std::string_view text, std::size_t deepest, std::size_t widest, std::size_t* members) {
  // Per open array or object: whether it is an object, and its members so far.
  std::vector<std::pair<bool, std::size_t>> open;
  std::size_t allMembers = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string. A backslash at the very
        // end only moves i past the text, which ends the loop.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
      // The first string in an object is its first member's name. Counting it here keeps an empty
      // object at 0, which commas alone could not tell from an object with one member.
      if (!open.empty() && open.back().first && open.back().second == 0) {
        open.back().second = 1;
      }
    } else if (c == '[' || c == '{') {
      // Checked before the push: with a limit of 7, the eighth open bracket is refused.
      if (open.size() == deepest) {
        return Shape::tooDeep;
      }
      open.emplace_back(c == '{', 0);
    } else if ((c == ']' || c == '}') && !open.empty()) {
      allMembers += open.back().first ? open.back().second : 0;
      // The increment comes after the tests for an open object, so other commas leave the counts
      // alone. With a limit of 32, the 32nd comma makes 33 members and is refused; `members` is
      // then left unset.
      open.pop_back();
    } else if (c == ',' && !open.empty() && open.back().first && ++open.back().second > widest) {
      return Shape::tooWide;
    }
  }
  if (members != nullptr) {
    *members = allMembers;
  }
  return Shape::fits;
}

namespace {

// The members of all objects in `value`.
std::size_t membersOf(const ordered_json& value) {
  // Recurses once per level, which stays shallow because parseDumpJson has already limited the
  // nesting.
  std::size_t count = value.is_object() ? value.size() : 0;
  if (value.is_structured()) {
    for (const auto& element : value) {
      count += membersOf(element);
    }
  }
  return count;
}

// A member's name as a message shows it: JSON text in ASCII, cut after 64 bytes.
std::string shownName(const std::string& name) {
  // Written as pure ASCII, so the cut at 64 bytes cannot split a multi-byte character.
  std::string shown = ordered_json(name).dump(-1, ' ', true);
  return shown.size() > 64 ? shown.substr(0, 64) + "..." : shown;
}

}  // namespace

ordered_json parseDumpJson(const std::string& text, const std::string& place) {
  std::size_t members = 0;
  switch (shapeOf(text, deepestDumpNesting, widestDumpObject, &members)) {
    case Shape::tooDeep:
      throw UsageError(place + " is nested deeper than " + std::to_string(deepestDumpNesting) +
                       " levels of arrays and objects (no line of a dump is)");
    case Shape::tooWide:
      throw UsageError(place + " has an object of more than " + std::to_string(widestDumpObject) +
                       " members (no line of a dump has)");
    case Shape::fits: break;
  }
  // The library keeps the last of two members of one name; a dump never
  // writes two, so a second is refused rather than merged. Where the parsed
  // objects hold fewer members than the text, it is read again to name the
  // member. Per open object: its members' names so far (at most
  // widestDumpObject + 1, checked above).
  ordered_json parsed = ordered_json::parse(text, nullptr, false);
  // Text that is no JSON is returned discarded, for the caller to report. For {"a":1,"a":2} the
  // scan counted 2 members and the parsed object holds 1, so the second reading below follows.
  if (parsed.is_discarded() || membersOf(parsed) == members) {
    return parsed;
  }
  std::vector<std::vector<std::string>> open;
  std::optional<std::string> twice;
  parsed = ordered_json::parse(
      text,
      [&](int /*depth*/, ordered_json::parse_event_t event, ordered_json& value) {
        if (event == ordered_json::parse_event_t::object_start) {
          open.emplace_back();
        } else if (event == ordered_json::parse_event_t::object_end && !open.empty()) {
          open.pop_back();
        } else if (event == ordered_json::parse_event_t::key && !open.empty() && !twice) {
          const auto& name = value.get_ref<const std::string&>();
          if (std::find(open.back().begin(), open.back().end(), name) != open.back().end()) {
            twice = name;
          }
          open.back().push_back(name);
        }
        // Keeps each value, so that the second reading gives the same result as the first.
        return true;
      },
      false);
  if (twice && !parsed.is_discarded()) {
    throw UsageError(place + " gives the member " + shownName(*twice) +
                     " twice in one object (no line of a dump does)");
  }
  return parsed;
}

// Checks only the arguments that are present; a query that lacks one passes here.
void checkQueryArguments(const ordered_json& query, const std::string& place) {
  const auto refuse = [&place](const char* name, const std::string& accepted) {
    throw UsageError(place + ": the query's " + name + " is not " + accepted + " (as a dump asks)");
  };
  // A number of the range from..to; the library reads a number above the
  // highest signed one as unsigned.
  const auto inRange = [](const ordered_json& value, std::int64_t from, std::int64_t to) {
    if (value.is_number_unsigned()) {
      const auto number_ = value.get<std::uint64_t>();
      // The upper bound is tested first, so that the cast cannot wrap: 18446744073709551615 would
      // become -1, which is a valid sub-case type. `to` must not be negative, since it is
      // converted to unsigned.
      return number_ <= static_cast<std::uint64_t>(to) && static_cast<std::int64_t>(number_) >= from;
    }
    // A number with a fraction part, such as 2023.0, is no integer to the library and is refused.
    return value.is_number_integer() && value.get<std::int64_t>() >= from && value.get<std::int64_t>() <= to;
  };
  if (query.contains("unterfallart")) {
    const ordered_json& value = query["unterfallart"];
    if (!value.is_string() &&
        !inRange(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())) {
      refuse("unterfallart", "a name or a number from " + std::to_string(std::numeric_limits<std::int32_t>::min()) +
                                 " to " + std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
  }
  if (query.contains("jahr") && !inRange(query["jahr"], firstDumpYear, lastDumpYear)) {
    refuse("jahr", "a year from " + std::to_string(firstDumpYear) + " to " + std::to_string(lastDumpYear));
  }
  for (const char* name : {"lfdNr", "zeile"}) {
    if (query.contains(name) && !inRange(query[name], 0, std::numeric_limits<std::uint32_t>::max())) {
      refuse(name, "a number from 0 to " + std::to_string(std::numeric_limits<std::uint32_t>::max()));
    }
  }
  if (query.contains("field")) {
    const ordered_json& value = query["field"];
    if (!value.is_string()) {
      refuse("field", "a text");
    }
    // The size counts bytes of UTF-8, not characters.
    if (value.get_ref<const std::string&>().size() > longestInputLine) {
      refuse("field", "a field id of at most " + std::to_string(longestInputLine) + " bytes");
    }
  }
}

DumpReader::DumpReader(const std::string& role, const std::string& path)
    : file(role + " '" + path + "'", path, dumpLineLimit) {
  // Reads the first line at once, so line() or atEnd() can be used right after construction, and a
  // bad first line throws from the constructor.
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
  // The order matters: each test relies on those before it, as "query" must exist and be an object
  // before "op" is looked up. The type of "op" and of the answer is left open.
  if (object.is_discarded() || !object.is_object() || object.size() != 2 || !object.contains("query") ||
      !object["query"].is_object() || !object["query"].contains("op") || !object.contains("answer")) {
    throw UsageError(file.place() + " is not a line of a dump ({\"query\":{\"op\":...},\"answer\":...})");
  }
  checkQueryArguments(object["query"], file.place());
  // The initialisers in braces run from left to right, so the key is made before the query is
  // moved away. Making it from the parsed query means that spaces in the file do not affect it,
  // though the order of the members does.
  DumpLine next{escapeJsonControlCharacters(object["query"].dump()), std::move(object["query"]),
                std::move(object["answer"])};
  // Keys must rise strictly: an equal key is a repeated query, a smaller one is out of order. The
  // first line has nothing to be compared with.
  if (current && !(current->key < next.key)) {
    throw UsageError(file.place() + (current->key == next.key ? " asks the query of the line before again"
                                                              : " sorts before the line before (a dump's lines are "
                                                                "sorted; write it with feldinfo dump)"));
  }
  current = std::move(next);
}

}  // namespace feldstamm::dump
