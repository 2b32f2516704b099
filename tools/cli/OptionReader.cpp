#include "tools/cli/OptionReader.h"

#include <algorithm>
#include <utility>

namespace feldstamm::cli {
namespace {

std::string enumerated(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

std::string commandList(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  return enumerated(names);
}

// The long name of an option, "--lfdnr".
std::optional<std::string> longName(const CLI::Option& option) {
  if (!option.nonpositional() || option.get_lnames().empty()) {
    return std::nullopt;
  }
  return "--" + option.get_lnames().front();
}

// The options accepted where a word stands, by their long names: before the
// command (or without one) the program's; after it the program's but
// --version, which takes no command, and then the command's own.
std::string optionList(const CLI::App& app, const CLI::App* command) {
  std::vector<std::string> names;
  const auto collect = [&names](const CLI::App& from_, bool withoutVersion) {
    for (const CLI::Option* option : from_.get_options()) {
      const std::optional<std::string> name = longName(*option);
      if (name && !(withoutVersion && *name == "--version") &&
          std::find(names.begin(), names.end(), *name) == names.end()) {
        names.push_back(*name);
      }
    }
  };
  collect(app, command != nullptr);
  if (command != nullptr) {
    collect(*command, false);
  }
  return enumerated(names);
}

// "list takes UNTERFALLART JAHR": the positional arguments of a command.
std::string positionalUsage(const CLI::App& command) {
  std::string text = command.get_name() + " takes";
  bool none_ = true;
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional()) {
      text += " " + option->get_name() + (option->get_items_expected_max() > 1 ? "..." : "");
      none_ = false;
    }
  }
  return none_ ? command.get_name() + " takes no arguments" : text;
}

std::string quoted(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "'" : ", '") + word + "'";
  }
  return text;
}

// "feldinfo meta --lfdnr N UNTERFALLART JAHR FELD...": the command with the
// option where it belongs, its other required options and its positional
// arguments.
std::string usageWith(const CLI::App& app, const CLI::App& command, const CLI::Option& option) {
  const auto withValue = [](const CLI::Option& o) {
    const std::string type = o.get_type_name();
    return *longName(o) + (o.get_items_expected_max() > 0 && !type.empty() ? " " + type : "");
  };
  std::string text = app.get_name() + " " + command.get_name() + " " + withValue(option);
  for (const CLI::Option* others : command.get_options()) {
    if (others != &option && others->get_required() && longName(*others)) {
      text += " " + withValue(*others);
    }
  }
  for (const CLI::Option* position : command.get_options()) {
    if (position->get_positional()) {
      text += " " + position->get_name() + (position->get_items_expected_max() > 1 ? "..." : "");
    }
  }
  return text;
}

// An option given where it is not accepted that another command takes:
// "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR
// FELD...".
std::optional<std::string> misplacedOption(const CLI::App& app, const CLI::App* command, const std::string& word) {
  const std::string name = word.substr(0, word.find('='));
  if (name.rfind("--", 0) != 0) {
    return std::nullopt;
  }
  std::vector<std::string> owner;
  std::string usage;
  for (const CLI::App* other_ : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (other_ == command) {
      continue;
    }
    const CLI::Option* option = other_->get_option_no_throw(name);
    if (option == nullptr || !longName(*option)) {
      continue;
    }
    owner.push_back(other_->get_name());
    if (usage.empty()) {
      usage = usageWith(app, *other_, *option);
    }
  }
  if (owner.empty()) {
    return std::nullopt;
  }
  return name + " belongs to " + enumerated(owner) + ": " + usage;
}

// What CLI11 left over: an option not accepted where it stands is named as
// another command's, or as unknown with the options accepted there; otherwise a word where the command was expected (none came, or it
// came later) is an unknown command, and the words after the command are
// too many for it, named in the order given.
UsageError remainingWords(const CLI::App& app, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& left) {
  const CLI::App* command = givenCommand(app);
  const auto option = std::find_if(left.begin(), left.end(),
                                   [](const std::string& word) { return word.size() > 1 && word.front() == '-'; });
  const auto place = [&arguments](const std::string& word) {
    return std::find(arguments.begin(), arguments.end(), word);
  };
  if (option != left.end()) {
    // Given before the command, or after it.
    const CLI::App* there = command != nullptr && place(*option) > place(command->get_name()) ? command : nullptr;
    if (auto text = misplacedOption(app, there, *option)) {
      return UsageError(*text);
    }
    return UsageError("unknown option '" + *option + "' (options: " + optionList(app, there) + ")");
  }
  if (command == nullptr || place(left.front()) < place(command->get_name())) {
    // "help" is asked for as an option.
    const std::string help_ = left.front() == "help" ? "; did you mean --help?" : "";
    return UsageError("unknown command '" + left.front() + "' (commands: " + commandList(app) + ")" + help_);
  }
  return UsageError(std::string(left.size() == 1 ? "unexpected argument " : "unexpected arguments ") + quoted(left) +
                    " for " + command->get_name() + " (" + positionalUsage(*command) + ")");
}

// An option given last, without its value: CLI11 says "--lfdnr: 1 required N
// missing".
std::optional<std::string> optionWithoutValue(const CLI::App& app, const CLI::App* command, const std::string& text) {
  const std::string name = text.substr(0, text.find(':'));
  for (const CLI::App* from_ : {command, &app}) {
    if (from_ == nullptr) {
      continue;
    }
    if (const CLI::Option* option = from_->get_option_no_throw(name); option != nullptr && option->nonpositional()) {
      return "missing " + option->get_type_name() + " after " + name;
    }
  }
  return std::nullopt;
}

// A required positional argument that did not come.
std::optional<std::string> missingArgument(const CLI::App* command) {
  if (command == nullptr) {
    return std::nullopt;
  }
  for (const CLI::Option* option : command->get_options()) {
    if (option->get_positional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " for " + command->get_name() + " (" + positionalUsage(*command) + ")";
    }
  }
  for (const CLI::Option* option : command->get_options()) {
    if (option->nonpositional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " " + option->get_type_name() + " for " + command->get_name();
    }
  }
  return std::nullopt;
}

// "Examples:" and a line "  $ EXAMPLE" each: help2man sets a line that
// begins with "$ " apart, where it would join others into one paragraph.
std::string exampleLines(const std::vector<std::string>& examples) {
  std::string text = "\nExamples:\n";
  for (const std::string& example : examples) {
    text += "  $ " + example + "\n";
  }
  return text;
}

}  // namespace

const char* const yearHelp = "a year of four digits, such as 2010 (no two-digit years, no sign)";

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

void setUpCommandLine(CLI::App& app) {
  app.require_subcommand(0, 1);
  app.fallthrough();
  app.allow_extras();
}

CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& describe,
                     const std::vector<std::string>& examples) {
  CLI::App* command = app.add_subcommand(name, describe);
  command->group("Commands");
  command->footer(exampleLines(examples));
  return command;
}

std::string helpEnding(const std::vector<std::string>& examples, const std::vector<StatusMeaning>& status) {
  std::string text = std::string("\nJAHR is ") + yearHelp + ".\n\nExit status:\n";
  for (const auto& [value, meaning] : status) {
    text += "  " + std::to_string(value) + "  " + meaning + "\n";
  }
  return text + exampleLines(examples);
}

std::string usageLine(const CLI::App& app) { return "Usage: " + app.get_name() + " [OPTIONS] COMMAND [ARGS]..."; }

const CLI::App* givenCommand(const CLI::App& app) {
  const std::vector<CLI::App*> commands = app.get_subcommands();
  return commands.empty() ? nullptr : commands.front();
}

UsageError missingCommand(const CLI::App& app) {
  return UsageError("a command is required (commands: " + commandList(app) + "); '" + app.get_name() +
                    " --help' shows them with examples");
}

std::optional<Help> parseCommandLine(CLI::App& app, const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    throw UsageError(missingCommand(app).what(), usageLine(app));
  }
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> backwards(arguments.rbegin(), arguments.rend());
    app.parse(std::move(backwards));
  } catch (const CLI::CallForHelp&) {
    // The help of the command when one is given.
    std::string text = app.help();
    // The command is not optional, whatever CLI11 shows.
    const std::string optional = "[SUBCOMMAND]";
    if (const auto place = text.find(optional); place != std::string::npos) {
      text.replace(place, optional.size(), "COMMAND [ARGS]...");
    }
    return Help{text};
  } catch (const CLI::CallForAllHelp&) {
    return Help{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& error) {
    // An unknown word explains a missing one that follows from it.
    if (!app.remaining().empty()) {
      throw remainingWords(app, arguments, app.remaining());
    }
    const CLI::App* command = givenCommand(app);
    if (auto text = optionWithoutValue(app, command, error.what())) {
      throw UsageError(*text);
    }
    if (auto text = missingArgument(command)) {
      throw UsageError(*text);
    }
    throw UsageError(oneLine(error.what()));
  }
  if (!app.remaining().empty()) {
    throw remainingWords(app, arguments, app.remaining());
  }
  return std::nullopt;
}

}  // namespace feldstamm::cli
