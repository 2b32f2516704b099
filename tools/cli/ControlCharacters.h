#pragma once

// The command-line kit's escaping of control characters in text that reaches a
// terminal, and the one-line message of both programs.

#include <string>
#include <string_view>

namespace feldstamm::cli {

// Text that reaches a terminal (messages, echoed field ids, the plug-in's
// texts) with every control character written as an escape, so that one
// line stays one line and no byte can steer the terminal: newline, CR and
// tab as \n, \r and \t, the other C0 controls and DEL as \xNN, the C1
// controls U+0080 to U+009F as \u00NN, and a byte that is no part of valid
// UTF-8 as \xNN.
// Everything else, the backslash included, is kept as it is; text without
// such characters comes back unchanged.
std::string escapeControlCharacters(std::string_view utf8);

// The same for JSON text as nlohmann::json writes it, which escapes the C0
// controls itself but not DEL and the C1 controls: these become \u007f and
// \u00nn, the JSON escapes of the same characters, in lower case as the
// library writes its own. Such characters occur only inside strings, so the
// document keeps its meaning.
std::string escapeJsonControlCharacters(std::string_view json);

// A program's message as the one line it writes to standard error:
// "PROGRAMM: TEXT" and a newline, the text escaped as above.
std::string messageLine(std::string_view program_, std::string_view text);

}  // namespace feldstamm::cli
