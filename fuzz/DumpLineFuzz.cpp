// Two lines of a dump as "diff" reads them, on any bytes. Checked: a line is
// taken or refused with a one-line UsageError, never by a crash or a deep
// recursion; a line taken is nested and wide within the limits; the changes
// between two answers are none exactly when the answers are equal, and each
// has a path of its own; an answer has no change against itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpDiff.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/JsonDiff.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::answerChanges;
using feldstamm::dump::deepestDumpNesting;
using feldstamm::dump::DumpReader;
using feldstamm::dump::Shape;
using feldstamm::dump::shapeOf;
using feldstamm::dump::widestDumpObject;
using nlohmann::ordered_json;

bool oneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

// The answer of the first line of `text`, or null when it is refused.
std::optional<ordered_json> answerOf(const std::string& text) {
  std::istringstream input(text);
  try {
    const DumpReader reader("OLD", "fuzz", input);
    if (reader.atEnd()) {
      return std::nullopt;
    }
    const std::string first = text.substr(0, text.find('\n'));
    FUZZ_CHECK(shapeOf(first, deepestDumpNesting, widestDumpObject) == Shape::fits);
    return reader.line().answer;
  } catch (const UsageError& e) {
    FUZZ_CHECK(*e.what() != '\0' && oneLine(e.what()));
    return std::nullopt;
  }
}

void checkChanges(const ordered_json& old, const ordered_json& newer) {
  const auto changes = answerChanges(old, newer);
  FUZZ_CHECK(changes.empty() == (old == newer));
  std::set<std::string> paths;
  for (const auto& change : changes) {
    FUZZ_CHECK(change.old != nullptr || change.newer != nullptr);
    FUZZ_CHECK(paths.insert(change.member).second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The bytes as two lines, split at the first 0xFF or else in the middle.
  std::size_t split = text.find('\xFF');
  if (split == std::string::npos) {
    split = text.size() / 2;
  }
  const std::string first = text.substr(0, split);
  const std::string second = split < text.size() ? text.substr(split + 1) : std::string();
  // Each alone, and as the answers of two lines of one query.
  const auto old = answerOf(first);
  const auto newer = answerOf(second);
  const auto asAnswer = [](const std::string& json) {
    return answerOf(R"({"query":{"op":"x"},"answer":)" + json + "}");
  };
  const auto oldAnswer = asAnswer(first);
  const auto newAnswer = asAnswer(second);
  for (const auto* value : {&old, &newer, &oldAnswer, &newAnswer}) {
    if (*value) {
      checkChanges(**value, **value);
    }
  }
  if (old && newer) {
    checkChanges(*old, *newer);
  }
  if (oldAnswer && newAnswer) {
    checkChanges(*oldAnswer, *newAnswer);
  }
  return 0;
}
