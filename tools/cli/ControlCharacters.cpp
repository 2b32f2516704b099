#include "tools/cli/ControlCharacters.h"

#include <cstddef>

#include "tools/cli/Charset.h"

namespace feldstamm::cli {
namespace {

constexpr const char* hexDigits = "0123456789ABCDEF";
// nlohmann::json writes its escapes in lower case; these match them.
constexpr const char* jsonHexDigits = "0123456789abcdef";

void writeHex(std::string& ziel, const char* praefix, unsigned char wert, const char* ziffern = hexDigits) {
  ziel += praefix;
  ziel.push_back(ziffern[wert >> 4]);
  ziel.push_back(ziffern[wert & 0xF]);
}

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// U+0080 to U+009F in UTF-8: 0xC2 followed by 0x80 to 0x9F.
bool isC1(std::string_view text, std::size_t stelle) {
  return stelle + 1 < text.size() && static_cast<unsigned char>(text[stelle]) == 0xC2 &&
         static_cast<unsigned char>(text[stelle + 1]) <= 0x9F &&
         isContinuationByte(static_cast<unsigned char>(text[stelle + 1]));
}

}  // namespace

std::string escapeJsonControlCharacters(std::string_view json) {
  std::string ergebnis;
  ergebnis.reserve(json.size());
  std::size_t stelle = 0;
  while (stelle < json.size()) {
    if (static_cast<unsigned char>(json[stelle]) == 0x7F) {
      writeHex(ergebnis, "\\u00", 0x7F, jsonHexDigits);
      ++stelle;
    } else if (isC1(json, stelle)) {
      writeHex(ergebnis, "\\u00", static_cast<unsigned char>(json[stelle + 1]), jsonHexDigits);
      stelle += 2;
    } else {
      ergebnis.push_back(json[stelle]);
      ++stelle;
    }
  }
  return ergebnis;
}

std::string messageLine(std::string_view programm, std::string_view text) {
  return std::string(programm) + ": " + escapeControlCharacters(text) + "\n";
}

}  // namespace feldstamm::cli
