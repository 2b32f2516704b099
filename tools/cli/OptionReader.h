#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/UsageError.h"

// How the command-line programs read their arguments with CLI11, and how
// they word what is wrong with them: both alike, one line naming what was
// given and what is accepted.
namespace feldstamm::cli {

// A CLI11 message on one line: its line breaks become spaces, and the spaces
// at its end go.
std::string oneLine(std::string text);

// Sets up `app` for a program with commands: at most one command (whether
// one is missing is decided by the program, --version needs none), the
// program's options accepted after the command as well, and unknown words
// collected, so that they are named alike wherever they stand.
void setUpCommandLine(CLI::App& app);

// Adds a command whose help ends with its own examples, written as
// helpEnding writes them.
CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& describe,
                     const std::vector<std::string>& examples);

// An exit status and what it means, for the end of --help.
using StatusMeaning = std::pair<int, std::string>;

// The end of the program's --help: how a year is written, what each exit
// status says and, last, its examples. Each example is a line of its own
// after "$ ", as help2man keeps it in the manual page's EXAMPLES, which holds
// only them.
std::string helpEnding(const std::vector<std::string>& examples, const std::vector<StatusMeaning>& status);

// How JAHR is written, for the help of an argument.
extern const char* const yearHelp;

// Reads the arguments (without the program name) into `app`, set up by
// setUpCommandLine. Returns the help text that --help or --help-all asks
// for, or nothing once the arguments are read. Throws UsageError for an
// option not accepted where it stands (named as the command's it belongs to,
// else as unknown, with the options accepted there: before the command the
// program's, after it the program's but --version and the command's), an
// unknown command, a missing or surplus argument, an option without its
// value; with no arguments at all, the usage line comes with it. Whether
// a command was given is left to the caller (givenCommand), since
// --version needs none.
std::optional<Help> parseCommandLine(CLI::App& app, const std::vector<std::string>& arguments);

// The command that the command line named, or null.
const CLI::App* givenCommand(const CLI::App& app);

// The UsageError for a command line without a command.
UsageError missingCommand(const CLI::App& app);

// The usage line of the program: "Usage: NAME [OPTIONS] COMMAND [ARGS]...".
std::string usageLine(const CLI::App& app);

}  // namespace feldstamm::cli
