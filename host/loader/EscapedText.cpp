/*
 * Reads UTF-8 one sequence at a time and builds escaped or quoted text. escapeControlCharacters
 * asks utf8SequenceLength at each position and then either copies the whole sequence or writes an
 * escape. A length of 0 uses up exactly one byte, so the loop moves on even through garbage.
 * shellQuoted works on plain bytes and needs no decoding.
 */
#include "host/loader/EscapedText.h"

namespace feldstamm::loader {
namespace {

constexpr const char* hexDigits = "0123456789ABCDEF";

void writeHex(std::string& ziel, const char* praefix, unsigned char wert) {
  ziel += praefix;
  ziel.push_back(hexDigits[wert >> 4]);
  ziel.push_back(hexDigits[wert & 0xF]);
}

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// The bounds test comes first, so the last byte of the text may be asked about. C2 A0 is refused
// because U+00A0 is no control.
bool isC1Control(std::string_view text, std::size_t stelle) {
  return stelle + 1 < text.size() && static_cast<unsigned char>(text[stelle]) == 0xC2 &&
         static_cast<unsigned char>(text[stelle + 1]) <= 0x9F &&
         isContinuationByte(static_cast<unsigned char>(text[stelle + 1]));
}

// `stelle` must lie inside the text, since the first byte is read without a test.
std::size_t utf8SequenceLength(std::string_view text, std::size_t stelle) {
  const auto erstes = static_cast<unsigned char>(text[stelle]);
  std::size_t laenge = 0;
  unsigned char folgeMin = 0x80;  // the range of the second byte, narrowed where
  unsigned char folgeMax = 0xBF;  // the first alone would allow an invalid form
  if (erstes < 0x80) {
    return 1;
  } else if (erstes >= 0xC2 && erstes <= 0xDF) {
    laenge = 2;
  } else if (erstes >= 0xE0 && erstes <= 0xEF) {
    laenge = 3;
    // E0 with a second byte below A0 would be overlong; ED with one above 9F would be a surrogate.
    folgeMin = erstes == 0xE0 ? 0xA0 : 0x80;
    folgeMax = erstes == 0xED ? 0x9F : 0xBF;
  } else if (erstes >= 0xF0 && erstes <= 0xF4) {
    laenge = 4;
    folgeMin = erstes == 0xF0 ? 0x90 : 0x80;
    folgeMax = erstes == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() - stelle < laenge) {
    return 0;
  }
  const auto zweites = static_cast<unsigned char>(text[stelle + 1]);
  if (zweites < folgeMin || zweites > folgeMax) {
    return 0;
  }
  for (std::size_t i = 2; i < laenge; ++i) {
    if (!isContinuationByte(static_cast<unsigned char>(text[stelle + i]))) {
      return 0;
    }
  }
  return laenge;
}

std::string escapeControlCharacters(std::string_view utf8) {
  std::string ergebnis;
  ergebnis.reserve(utf8.size());
  std::size_t stelle = 0;
  while (stelle < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[stelle]);
    // Asked before the branches, but newline, CR and tab are taken first, or the C0 branch would
    // write them as hex.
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
      ++stelle;
    } else if (isC1Control(utf8, stelle)) {
      writeHex(ergebnis, "\\u00", static_cast<unsigned char>(utf8[stelle + 1]));
      stelle += 2;
    } else {
      ergebnis.append(utf8.substr(stelle, laenge));
      stelle += laenge;
    }
  }
  return ergebnis;
}

std::string shellQuoted(std::string_view text) {
  std::string ergebnis = "'";
  for (const char zeichen : text) {
    if (zeichen == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      ergebnis += "'\\''";
    } else {
      ergebnis.push_back(zeichen);
    }
  }
  ergebnis += "'";
  return ergebnis;
}

}  // namespace feldstamm::loader
