#include "tools/cli/Charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace feldstamm::cli {
namespace {

using loader::windows1252Range80to9F;
using loader::windows1252RangeEnd;
using loader::windows1252RangeStart;

// Each character of the range belongs to one byte only, so the way back is
// unique; and each is either a C1 control of its own byte or lies outside
// Latin-1, so it cannot clash with a byte outside the range.
constexpr bool rangeIsUnique() {
  for (std::size_t i = 0; i < windows1252Range80to9F.size(); ++i) {
    const char32_t zeichen = windows1252Range80to9F[i];
    if (zeichen < 0x100 && zeichen != windows1252RangeStart + i) {
      return false;
    }
    for (std::size_t j = i + 1; j < windows1252Range80to9F.size(); ++j) {
      if (windows1252Range80to9F[j] == zeichen) {
        return false;
      }
    }
  }
  return true;
}
static_assert(rangeIsUnique());

std::optional<unsigned char> byteOf(char32_t zeichen) {
  if (zeichen < windows1252RangeStart || (zeichen > windows1252RangeEnd && zeichen < 0x100)) {
    return static_cast<unsigned char>(zeichen);
  }
  const auto* fund = std::find(windows1252Range80to9F.begin(), windows1252Range80to9F.end(), zeichen);
  if (fund == windows1252Range80to9F.end()) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(windows1252RangeStart + (fund - windows1252Range80to9F.begin()));
}

std::string hex(char32_t wert) {
  constexpr const char* ziffern = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), ziffern[wert & 0xF]);
    wert >>= 4;
  } while (wert != 0);
  while (text.size() < 4) {
    text.insert(text.begin(), '0');
  }
  return text;
}

[[noreturn]] void invalidUtf8(std::size_t position) {
  throw ConversionError("invalid UTF-8 at byte " + std::to_string(position));
}

// One UTF-8 sequence starting at `position`; advances `position` past it.
char32_t readUtf8(std::string_view text, std::size_t& position) {
  const std::size_t laenge = utf8SequenceLength(text, position);
  if (laenge == 0) {
    invalidUtf8(position);
  }
  const auto erstes = static_cast<unsigned char>(text[position]);
  // The bits of the first byte below its length marks.
  constexpr unsigned char erstesBitmaske[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t zeichen = erstes & erstesBitmaske[laenge];
  for (std::size_t i = 1; i < laenge; ++i) {
    zeichen = (zeichen << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
  }
  position += laenge;
  return zeichen;
}

}  // namespace

void checkUtf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t laenge = utf8SequenceLength(text, position);
    if (laenge == 0) {
      invalidUtf8(position);
    }
    position += laenge;
  }
}

std::string utf8ToCp1252(std::string_view text) {
  std::string ergebnis;
  ergebnis.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t anfang = position;
    const char32_t zeichen = readUtf8(text, position);
    const auto byte = byteOf(zeichen);
    if (!byte) {
      throw ConversionError("character U+" + hex(zeichen) + " at byte " + std::to_string(anfang) +
                            " has no Windows-1252 code");
    }
    ergebnis.push_back(static_cast<char>(*byte));
  }
  return ergebnis;
}

}  // namespace feldstamm::cli
