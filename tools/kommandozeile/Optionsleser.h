#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/kommandozeile/Bedienfehler.h"

// What the command-line programs share in reading their arguments with
// CLI11. feldpflege uses it too.
namespace feldstamm::cli {

// A CLI11 message on one line: its line breaks become spaces, and the spaces
// at its end go.
std::string einzeilig(std::string text);

// Reads the arguments (without the program name) into `app`. Returns the help
// text that --help or --help-all asks for, or nothing once the arguments are
// read. A parse error becomes a Bedienfehler with the message that `meldung`
// makes of it; `app` then holds what was read up to the error.
std::optional<Hilfe> leseMitCli11(CLI::App& app, const std::vector<std::string>& argumente,
                                  const std::function<std::string(const CLI::ParseError&)>& meldung);

}  // namespace feldstamm::cli
