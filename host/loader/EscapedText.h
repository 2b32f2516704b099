#pragma once

// Text that the loader and the programs write for a person to read, one line
// of it: the one reading of UTF-8, the escaping of every byte that is not
// printable UTF-8, and a path quoted for a POSIX shell.

#include "host/interface/LanguageVersion.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace feldstamm::loader {

// The length of the valid UTF-8 sequence at `stelle` (1 to 4), or 0 when
// none starts there: a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF or cut short. The one reading of UTF-8 of the
// loader and both programs.
std::size_t utf8SequenceLength(std::string_view text, std::size_t stelle);

// Whether a C1 control, U+0080 to U+009F, starts at `stelle`: in UTF-8 the
// byte 0xC2 followed by 0x80 to 0x9F.
bool isC1Control(std::string_view text, std::size_t stelle);

// Text that reaches a terminal (messages, echoed paths and field ids, the
// plug-in's texts) with every control character written as an escape, so
// that one line stays one line and no byte can steer the terminal: newline,
// CR and tab as \n, \r and \t, the other C0 controls and DEL as \xNN, the C1
// controls U+0080 to U+009F as \u00NN, and a byte that is no part of valid
// UTF-8 as \xNN.
// Everything else, the backslash included, is kept as it is; text without
// such characters comes back unchanged.
std::string escapeControlCharacters(std::string_view utf8);

// `text` as one word of a POSIX shell that means exactly it: in single
// quotes, each single quote written as '\''. Pasted into a shell it runs
// nothing, whatever it holds ($(...), `...`, ;, &).
std::string shellQuoted(std::string_view text);

}  // namespace feldstamm::loader
