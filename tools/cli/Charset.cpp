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
    const char32_t character = windows1252Range80to9F[i];
    if (character < 0x100 && character != windows1252RangeStart + i) {
      return false;
    }
    for (std::size_t j = i + 1; j < windows1252Range80to9F.size(); ++j) {
      if (windows1252Range80to9F[j] == character) {
        return false;
      }
    }
  }
  return true;
}
static_assert(rangeIsUnique());

std::optional<unsigned char> byteOf(char32_t character) {
  if (character < windows1252RangeStart || (character > windows1252RangeEnd && character < 0x100)) {
    return static_cast<unsigned char>(character);
  }
  const auto* fund = std::find(windows1252Range80to9F.begin(), windows1252Range80to9F.end(), character);
  if (fund == windows1252Range80to9F.end()) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(windows1252RangeStart + (fund - windows1252Range80to9F.begin()));
}

std::string hex(char32_t value) {
  constexpr const char* digits_ = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), digits_[value & 0xF]);
    value >>= 4;
  } while (value != 0);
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
  const std::size_t length = utf8SequenceLength(text, position);
  if (length == 0) {
    invalidUtf8(position);
  }
  const auto first_ = static_cast<unsigned char>(text[position]);
  // The bits of the first byte below its length marks.
  constexpr unsigned char firstBitmask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t character = first_ & firstBitmask[length];
  for (std::size_t i = 1; i < length; ++i) {
    character = (character << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
  }
  position += length;
  return character;
}

}  // namespace

void checkUtf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t length = utf8SequenceLength(text, position);
    if (length == 0) {
      invalidUtf8(position);
    }
    position += length;
  }
}

std::string utf8ToCp1252(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start_ = position;
    const char32_t character = readUtf8(text, position);
    const auto byte = byteOf(character);
    if (!byte) {
      throw ConversionError("character U+" + hex(character) + " at byte " + std::to_string(start_) +
                            " has no Windows-1252 code");
    }
    result.push_back(static_cast<char>(*byte));
  }
  return result;
}

}  // namespace feldstamm::cli
