#pragma once

// The table of a program's commands: one row per command, with its name, its
// summary, its examples, how it reads its own options and arguments into its
// own option values, and how it runs with them. The program adds the table
// to its command line and, once the line is read, looks the command given up
// by its name. A new command is a row of its own; nothing else changes.

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/OptionReader.h"

namespace feldstamm::cli {

// A command ready to run: its options read, its values checked.
template <typename Signature>
using CommandRun = std::function<Signature>;

// One row of the table. `Signature` is how the program calls a command, the
// same for all of its commands, such as std::string(const Data&).
template <typename Signature>
struct CommandRow {
  // What the command's options are bound to while the line is read: a check
  // of the values once it is read (throws UsageError), and the run with them.
  struct Bound {
    std::function<void()> check;
    CommandRun<Signature> run;
  };

  std::string name;                          // as given on the command line
  std::string summary;                       // one line, for the program's --help
  std::vector<std::string> examples;         // the end of the command's own --help
  std::vector<std::string> programExamples;  // its lines among the examples of the program's --help
  // Adds the command's options and arguments to its CLI11 command, bound to
  // option values of their own.
  std::function<Bound(CLI::App&)> bind;
};

// The row of a command whose option values are an `Options`: `read` adds its
// options and arguments to the command, bound to the members of an
// `Options`; `check`, when given, checks and converts them once the command
// line is read (throwing UsageError); `run` runs the command with them.
template <typename Options, typename Result, typename... Args>
CommandRow<Result(Args...)> commandRow(std::string name, std::string summary, std::vector<std::string> examples,
                                       std::vector<std::string> programExamples, void (*read)(CLI::App&, Options&),
                                       Result (*run)(const Options&, Args...), void (*check)(Options&) = nullptr) {
  using Row = CommandRow<Result(Args...)>;
  return Row{std::move(name), std::move(summary), std::move(examples), std::move(programExamples),
             [read, run, check](CLI::App& command) {
               // Shared by the check and the run, which outlive the reading.
               auto options = std::make_shared<Options>();
               read(command, *options);
               typename Row::Bound bound;
               if (check != nullptr) {
                 bound.check = [options, check] { check(*options); };
               }
               bound.run = [options, run](Args... args) { return run(*options, std::forward<Args>(args)...); };
               return bound;
             }};
}

// The commands of one program, in the order --help lists them.
template <typename Signature>
class CommandTable {
 public:
  using Row = CommandRow<Signature>;

  explicit CommandTable(std::vector<Row> commands) : rows(std::move(commands)) {}

  // Adds every command to `app` (set up by setUpCommandLine) with its
  // summary and examples, its options bound to values of its own.
  void addTo(CLI::App& app) {
    bound.clear();
    for (const Row& row : rows) {
      CLI::App* command = addCommand(app, row.name, row.summary, row.examples);
      bound.push_back(row.bind(*command));
    }
  }

  // Once `app` has read the command line: the command it names, its values
  // checked (a fault throws UsageError), or an empty function when it names
  // none.
  CommandRun<Signature> given(const CLI::App& app) const {
    const CLI::App* command = givenCommand(app);
    if (command == nullptr) {
      return {};
    }
    for (std::size_t i = 0; i < rows.size() && i < bound.size(); ++i) {
      if (rows[i].name == command->get_name()) {
        if (bound[i].check) {
          bound[i].check();
        }
        return bound[i].run;
      }
    }
    return {};
  }

  // The examples of the program's --help, row by row.
  std::vector<std::string> programExamples() const {
    std::vector<std::string> lines;
    for (const Row& row : rows) {
      lines.insert(lines.end(), row.programExamples.begin(), row.programExamples.end());
    }
    return lines;
  }

 private:
  std::vector<Row> rows;
  std::vector<typename Row::Bound> bound;  // after addTo, one per row
};

}  // namespace feldstamm::cli
