/*
 * Converts Windows-1252 text to UTF-8 byte by byte: the header's table gives the code point, which
 * writeUtf8 appends as one to three bytes.
 */
#include "host/loader/Windows1252.h"

namespace feldstamm::loader {
namespace {

void writeUtf8(char32_t character, std::string& target) {
  // Every character of Windows-1252 lies in the Basic Multilingual Plane.
  if (character < 0x80) {
    target.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    target.push_back(static_cast<char>(0xC0 | (character >> 6)));
    target.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    // The euro sign, byte 0x80, is U+20AC and becomes E2 82 AC.
    target.push_back(static_cast<char>(0xE0 | (character >> 12)));
    target.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    target.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
}

}  // namespace

std::string cp1252ToUtf8(std::string_view text) {
  std::string result;
  // Only a lower bound: bytes from 0x80 up grow to two or three.
  result.reserve(text.size());
  for (const char byte : text) {
    writeUtf8(windows1252Character(static_cast<unsigned char>(byte)), result);
  }
  return result;
}

}  // namespace feldstamm::loader
