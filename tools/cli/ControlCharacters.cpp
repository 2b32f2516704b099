#include "tools/cli/ControlCharacters.h"

#include <cstddef>

#include "host/loader/EscapedText.h"
#include "tools/cli/Charset.h"

namespace feldstamm::cli {
namespace {

constexpr const char* hexDigits = "0123456789ABCDEF";
// nlohmann::json writes its escapes in lower case; these match them.
constexpr const char* jsonHexDigits = "0123456789abcdef";

void writeHex(std::string& target_, const char* prefix, unsigned char value, const char* digits_ = hexDigits) {
  target_ += prefix;
  target_.push_back(digits_[value >> 4]);
  target_.push_back(digits_[value & 0xF]);
}

}  // namespace

std::string escapeJsonControlCharacters(std::string_view json) {
  std::string result;
  result.reserve(json.size());
  std::size_t place = 0;
  while (place < json.size()) {
    if (static_cast<unsigned char>(json[place]) == 0x7F) {
      writeHex(result, "\\u00", 0x7F, jsonHexDigits);
      ++place;
    } else if (loader::isC1Control(json, place)) {
      writeHex(result, "\\u00", static_cast<unsigned char>(json[place + 1]), jsonHexDigits);
      place += 2;
    } else {
      result.push_back(json[place]);
      ++place;
    }
  }
  return result;
}

std::string messageLine(std::string_view program_, std::string_view text) {
  return std::string(program_) + ": " + escapeControlCharacters(text) + "\n";
}

std::string incompleteJsonEnd(std::string_view text) {
  // Escaped as on standard error, the text is printable UTF-8 in which only
  // the quote and the backslash need an escape of JSON.
  std::string end_ = "],\"complete\":false,\"error\":\"";
  for (const char c : escapeControlCharacters(text)) {
    if (c == '"' || c == '\\') {
      end_.push_back('\\');
    }
    end_.push_back(c);
  }
  return end_ + "\"}\n";
}

}  // namespace feldstamm::cli
