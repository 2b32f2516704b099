/*
 * Makes control characters visible as escapes, for plain text and for finished JSON. Both
 * functions walk the bytes once and share isC1 and writeHex; the plain version also consults
 * utf8SequenceLength, so that malformed bytes are escaped rather than passed on.
 */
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
  // The size test comes first, so a 0xC2 at the very end is not read past. C2 A0, the no-break
  // space, is no control and fails the 0x9F test.
  return stelle + 1 < text.size() && static_cast<unsigned char>(text[stelle]) == 0xC2 &&
         static_cast<unsigned char>(text[stelle + 1]) <= 0x9F &&
         isContinuationByte(static_cast<unsigned char>(text[stelle + 1]));
}

}  // namespace

std::string escapeControlCharacters(std::string_view utf8) {
  std::string ergebnis;
  ergebnis.reserve(utf8.size());
  std::size_t stelle = 0;
  while (stelle < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[stelle]);
    const std::size_t laenge = utf8SequenceLength(utf8, stelle);
    if (byte == '\n') {
      ergebnis += "\\n";
      ++stelle;
    } else if (byte == '\r') {
      ergebnis += "\\r";
      ++stelle;
    } else if (byte == '\t') {
      ergebnis += "\\t";
      ++stelle;
    } else if (laenge == 0 || byte < 0x20 || byte == 0x7F) {
      // Not UTF-8 at all, or a C0 control or DEL.
      writeHex(ergebnis, "\\x", byte);
      // Steps over one byte only, so the next is judged afresh: E2 82 41 becomes \xE2\x82A, and
      // the A survives.
      ++stelle;
    } else if (isC1(utf8, stelle)) {
      writeHex(ergebnis, "\\u00", static_cast<unsigned char>(utf8[stelle + 1]));
      stelle += 2;
    } else {
      // `laenge` is at least 1 here, as 0 was handled above, so the loop advances.
      ergebnis.append(utf8.substr(stelle, laenge));
      stelle += laenge;
    }
  }
  return ergebnis;
}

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
      // Copying single bytes cannot split a match: inside a multi-byte sequence neither 0x7F nor
      // 0xC2 occurs as a later byte.
      ergebnis.push_back(json[stelle]);
      ++stelle;
    }
  }
  return ergebnis;
}

std::string messageLine(std::string_view programm, std::string_view text) {
  // Newlines within `text` are escaped, so the one added here ends the line; `programm` is written
  // as given.
  return std::string(programm) + ": " + escapeControlCharacters(text) + "\n";
}

}  // namespace feldstamm::cli
