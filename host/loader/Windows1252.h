#pragma once

// The character set of the host's texts. Every text that the plug-in and the
// host's records hold (names, ids, versions, the plug-in's exception
// messages) is Windows-1252; a host that prints or logs one in UTF-8 converts
// it here. The table is the one of this project: the command-line programs
// read UTF-8 back into Windows-1252 through it too.

#include "host/interface/LanguageVersion.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(FELDSTAMM_CXX20)

namespace feldstamm::loader {

// Windows-1252 agrees with Latin-1, and so with the first 256 code points,
// everywhere except 0x80 to 0x9F. This is that range, indexed by byte - 0x80.
// The undefined bytes keep their own value (a C1 control).
inline constexpr auto windows1252Range80to9F = std::to_array<char32_t>({
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
});
inline constexpr unsigned char windows1252RangeStart = 0x80;
inline constexpr auto windows1252RangeEnd =
    static_cast<unsigned char>(windows1252RangeStart + windows1252Range80to9F.size() - 1);
static_assert(windows1252RangeEnd == 0x9F, "the table covers exactly 0x80 to 0x9F");

// The character (its code point) of a Windows-1252 byte.
constexpr char32_t windows1252Character(unsigned char byte) {
  if (byte >= windows1252RangeStart && byte <= windows1252RangeEnd) {
    return windows1252Range80to9F[byte - windows1252RangeStart];
  }
  return byte;
}

// Windows-1252 text as UTF-8. Every byte has a character: the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// controls of the same value, as Windows' own conversion and the WHATWG
// encoding standard do, so that every byte string survives the way there and
// back. Control characters stay as they are: a program that echoes the text
// escapes them itself.
std::string cp1252ToUtf8(std::string_view text);

}  // namespace feldstamm::loader

#endif  // FELDSTAMM_CXX20
