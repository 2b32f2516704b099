#pragma once

// The command-line kit's escaping of control characters in text that reaches a
// terminal, and the one-line message of both programs.

#include <string>
#include <string_view>

#include "host/loader/EscapedText.h"

namespace feldstamm::cli {

// Text that reaches a terminal with every control character and every byte
// that is no part of valid UTF-8 escaped, one line staying one line: the
// loader's escaping (host/loader/EscapedText.h), which its messages use too.
using loader::escapeControlCharacters;

// The same for JSON text as nlohmann::json writes it, which escapes the C0
// controls itself but not DEL and the C1 controls: these become \u007f and
// \u00nn, the JSON escapes of the same characters, in lower case as the
// library writes its own. Such characters occur only inside strings, so the
// document keeps its meaning.
std::string escapeJsonControlCharacters(std::string_view json);

// A program's message as the one line it writes to standard error:
// "PROGRAMM: TEXT" and a newline, the text escaped as above.
std::string messageLine(std::string_view program_, std::string_view text);

// The end of a JSON document that trouble cut short inside its list of
// results: `],"complete":false,"error":"TEXT"}` and a newline, TEXT the
// message escaped as messageLine escapes it.
std::string incompleteJsonEnd(std::string_view text);

}  // namespace feldstamm::cli
