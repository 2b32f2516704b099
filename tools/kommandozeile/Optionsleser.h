#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/kommandozeile/Bedienfehler.h"

// How the command-line programs read their arguments with CLI11, and how
// they word what is wrong with them: both alike, one line naming what was
// given and what is accepted.
namespace feldstamm::cli {

// A CLI11 message on one line: its line breaks become spaces, and the spaces
// at its end go.
std::string einzeilig(std::string text);

// Sets up `app` for a program with commands: at most one command (whether
// one is missing is decided by the program, --version needs none), the
// program's options accepted after the command as well, and unknown words
// collected, so that they are named alike wherever they stand.
void richteBefehlszeileEin(CLI::App& app);

// Adds a command whose help ends with its own examples.
CLI::App* fuegeBefehlHinzu(CLI::App& app, const std::string& name, const std::string& beschreibung,
                           const std::vector<std::string>& beispiele);

// An exit status and what it means, for the end of --help.
using Statusbedeutung = std::pair<int, std::string>;

// The end of the program's --help: its examples, how a year is written and
// what each exit status says.
std::string hilfeSchluss(const std::vector<std::string>& beispiele, const std::vector<Statusbedeutung>& status);

// How JAHR is written, for the help of an argument.
extern const char* const jahrHilfe;

// Reads the arguments (without the program name) into `app`, set up by
// richteBefehlszeileEin. Returns the help text that --help or --help-all asks
// for, or nothing once the arguments are read. Throws Bedienfehler for an
// unknown option or command, a missing or surplus argument, an option without
// its value; with no arguments at all, the usage line comes with it. Whether
// a command was given is left to the caller (gegebenerBefehl), since
// --version needs none.
std::optional<Hilfe> leseBefehlszeile(CLI::App& app, const std::vector<std::string>& argumente);

// The command that the command line named, or null.
const CLI::App* gegebenerBefehl(const CLI::App& app);

// The Bedienfehler for a command line without a command.
Bedienfehler fehlenderBefehl(const CLI::App& app);

// The usage line of the program: "Usage: NAME [OPTIONS] COMMAND [ARGS]...".
std::string nutzungszeile(const CLI::App& app);

}  // namespace feldstamm::cli
