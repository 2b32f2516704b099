#pragma once

// The command-line kit's conversion between the plug-in's Windows-1252 and the
// programs' UTF-8, with the one reading of UTF-8 of both programs.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/loader/Windows1252.h"

namespace feldstamm::cli {

// Text that cannot be brought into the other character set: invalid UTF-8,
// or a character that Windows-1252 has no byte for.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Windows-1252 text (everything the plug-in and the host's records hold) as
// UTF-8: the host-side conversion, whose table both directions share.
using loader::cp1252ToUtf8;

// UTF-8 text (the command line, standard input) as Windows-1252. Throws
// ConversionError for a malformed sequence (truncated, overlong, a
// surrogate, beyond U+10FFFF, a stray continuation byte) and for a
// character outside Windows-1252; the message names the byte offset.
std::string utf8ToCp1252(std::string_view text);

// The length of the valid UTF-8 sequence at `place` (1 to 4), or 0 when
// none starts there: a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF or cut short. The one reading of UTF-8 of both
// programs.
std::size_t utf8SequenceLength(std::string_view text, std::size_t place);

// Throws ConversionError "invalid UTF-8 at byte N" unless the text is
// valid UTF-8 (a file name, which need not be Windows-1252).
void checkUtf8(std::string_view text);

}  // namespace feldstamm::cli
