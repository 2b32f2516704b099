// feldinfo's conversion between Windows-1252 and UTF-8 on any bytes.
// Checked: every byte string goes to valid UTF-8 and back unchanged; UTF-8
// that converts comes back as itself; a text that does not convert fails
// with ConversionError only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/Charset.h"

namespace {

using feldstamm::cli::ConversionError;
using feldstamm::cli::cp1252ToUtf8;
using feldstamm::cli::utf8ToCp1252;

// Well-formed UTF-8 by the standard's table: no overlong form, no surrogate,
// nothing beyond U+10FFFF, no stray or missing continuation byte.
bool validUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char min2 = 0x80;
    unsigned char max2 = 0xBF;
    if (b < 0x80) {
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      min2 = b == 0xE0 ? 0xA0 : 0x80;
      max2 = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      min2 = b == 0xF0 ? 0x90 : 0x80;
      max2 = b == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto f = static_cast<unsigned char>(text[i + k]);
      const unsigned char lo = k == 1 ? min2 : 0x80;
      const unsigned char hi = k == 1 ? max2 : 0xBF;
      if (f < lo || f > hi) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t size_) {
  const std::string bytes(reinterpret_cast<const char*>(daten), size_);

  // Windows-1252 to UTF-8: always, valid, and back unchanged.
  const std::string utf8 = cp1252ToUtf8(bytes);
  FUZZ_CHECK(validUtf8(utf8));
  FUZZ_CHECK(utf8.size() >= bytes.size() && utf8.size() <= 3 * bytes.size());
  FUZZ_CHECK(utf8ToCp1252(utf8) == bytes);

  // The same bytes read as UTF-8: what converts comes back as itself; only
  // malformed UTF-8 or characters without a Windows-1252 byte fail.
  try {
    const std::string cp1252 = utf8ToCp1252(bytes);
    FUZZ_CHECK(validUtf8(bytes));
    FUZZ_CHECK(cp1252ToUtf8(cp1252) == bytes);
    FUZZ_CHECK(cp1252.size() <= bytes.size());
  } catch (const ConversionError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
  }
  return 0;
}
