#include "tools/cli/OptionReader.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include "tools/cli/Hints.h"

namespace feldstamm::cli {
namespace {

std::string enumerated(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

std::vector<std::string> commandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  return names;
}

std::string commandList(const CLI::App& app) { return enumerated(commandNames(app)); }

// The long name of an option, "--lfdnr".
std::optional<std::string> longName(const CLI::Option& option) {
  if (!option.nonpositional() || option.get_lnames().empty()) {
    return std::nullopt;
  }
  return "--" + option.get_lnames().front();
}

// Whether the option takes a value (--lfdnr N), not a flag.
bool takesValue(const CLI::Option& option) { return option.get_items_expected_max() > 0; }

// The options accepted where a word stands, by their long names: before the
// command (or without one) the program's; after it the program's but
// --version, which takes no command, and then the command's own.
std::vector<std::string> optionNames(const CLI::App& app, const CLI::App* command) {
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
  return names;
}

// The required positional arguments of a command, in order.
std::vector<const CLI::Option*> requiredPositionals(const CLI::App& command) {
  return command.get_options(
      [](const CLI::Option* option) { return option->get_positional() && option->get_required(); });
}

// "meta [--lfdnr N] [--zeile N] UNTERFALLART JAHR FELD...": a command with
// all of its options and arguments, for the program's --help.
std::string commandUsage(const CLI::App& command) {
  std::string text = command.get_name();
  for (const CLI::Option* option : command.get_options()) {
    const std::optional<std::string> name = longName(*option);
    if (!name || option == command.get_help_ptr()) {
      continue;
    }
    const std::string word = *name + (takesValue(*option) ? " " + option->get_type_name() : "");
    text +=
        " " + (option->get_required() ? word : "[" + word + "]") + (option->get_items_expected_max() > 1 ? "..." : "");
  }
  for (const CLI::Option* position : command.get_options()) {
    if (position->get_positional()) {
      const std::string word = position->get_name() + (position->get_items_expected_max() > 1 ? "..." : "");
      text += " " + (position->get_required() ? word : "[" + word + "]");
    }
  }
  return text;
}

// The program's --help lists each command with its options and arguments.
class CommandFormatter : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* sub) const override {
    std::ostringstream out;
    CLI::detail::format_help(out, commandUsage(*sub), sub->get_description(), get_column_width());
    return out.str();
  }
};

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

// What the program guesses a word was meant to be: "; did you mean meta?",
// or nothing.
std::string guessed(const std::string& word, const std::vector<std::string>& known) {
  const std::vector<std::string> meant = meantWords(word, known);
  return meant.empty() ? "" : "; " + didYouMean(meant);
}

// A word too many for a command that lacks the value of a required option,
// such as a file name given without its option: "; did you mean report
// --html x.html?".
std::string optionMeant(const CLI::App& command, const std::vector<std::string>& left) {
  if (left.size() != 1 || left.front().rfind('-', 0) == 0) {
    return "";
  }
  const std::vector<const CLI::Option*> unset = command.get_options([](const CLI::Option* option) {
    return option->nonpositional() && option->get_required() && takesValue(*option) && option->count() == 0;
  });
  if (unset.size() != 1 || !longName(*unset.front())) {
    return "";
  }
  return "; " + didYouMean(command.get_name() + " " + *longName(*unset.front()) + " " + left.front());
}

// What CLI11 left over: an option not accepted where it stands is named as
// another command's, or as unknown with the options accepted there;
// otherwise a word where the command was expected (none came, or it came
// later) is an unknown command, and the words after the command are too
// many for it, named in the order given. An unknown option or command is
// followed by the closest of those accepted, when one is close.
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
    const std::vector<std::string> accepted = optionNames(app, there);
    return UsageError("unknown option '" + *option + "' (options: " + enumerated(accepted) + ")" +
                      guessed(option->substr(0, option->find('=')), accepted));
  }
  if (command == nullptr || place(left.front()) < place(command->get_name())) {
    // "help" is asked for as an option.
    const std::string hint =
        left.front() == "help" ? "; did you mean --help?" : guessed(left.front(), commandNames(app));
    return UsageError("unknown command '" + left.front() + "' (commands: " + commandList(app) + ")" + hint);
  }
  return UsageError(std::string(left.size() == 1 ? "unexpected argument " : "unexpected arguments ") + quoted(left) +
                    " for " + command->get_name() + " (" + positionalUsage(*command) + ")" +
                    optionMeant(*command, left));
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

// The words of the command line after the command, as CLI11 reads them: the
// positional arguments in order, and the words that options took as their
// values.
struct CommandWords {
  struct Taken {
    const CLI::Option* option;
    std::string name;    // as given, "--lfdnr"
    std::string value;   // the word it took
    std::size_t before;  // the number of positional words before it
  };
  std::vector<std::string> positionals;
  std::vector<Taken> taken;
};

CommandWords commandWords(const CLI::App& app, const CLI::App& command, const std::vector<std::string>& arguments) {
  CommandWords words;
  bool inCommand = false;
  bool onlyPositionals = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (onlyPositionals || word.size() < 2 || word.front() != '-') {
      if (inCommand) {
        words.positionals.push_back(word);
      } else if (word == command.get_name()) {
        inCommand = true;
      }
      continue;
    }
    if (word == "--") {
      onlyPositionals = inCommand;
      continue;
    }
    const CLI::Option* option = inCommand ? command.get_option_no_throw(word) : nullptr;
    if (option == nullptr) {
      option = app.get_option_no_throw(word);
    }
    if (option != nullptr && takesValue(*option) && i + 1 < arguments.size()) {
      ++i;
      if (inCommand) {
        words.taken.push_back({option, word, arguments[i], words.positionals.size()});
      }
    }
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

// Whether each of `words` could be the required positional argument it
// stands for, the one at `skipped` left out.
bool fitsWithout(const std::vector<const CLI::Option*>& required, const std::vector<std::string>& words,
                 std::size_t skipped) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t at = i < skipped ? i : i + 1;
    if (at >= required.size() || !fitsArgument(required[at]->get_name(), words[i])) {
      return false;
    }
  }
  return true;
}

// The positional arguments one short, where the word that an option took
// would complete them: "; --lfdnr took '58' as its value (meta takes ...):
// give --lfdnr its own, as in meta --lfdnr N 58 2010 09".
std::optional<std::string> valueTaken(const CLI::App& command, const std::vector<const CLI::Option*>& required,
                                      const CommandWords& words) {
  for (const CommandWords::Taken& taken : words.taken) {
    std::vector<std::string> filled = words.positionals;
    filled.insert(filled.begin() + static_cast<std::ptrdiff_t>(taken.before), taken.value);
    if (fitsWithout(required, filled, required.size())) {
      return "; " + taken.name + " took '" + taken.value + "' as its value (" + positionalUsage(command) + "): give " +
             taken.name + " its own, as in " + command.get_name() + " " + taken.name + " " +
             taken.option->get_type_name() + " " + joined(filled);
    }
  }
  return std::nullopt;
}

// A required positional argument that did not come: the last of them, as
// CLI11 fills them in order, unless the words given fit only with an
// earlier one left out ("missing UNTERFALLART for diff (...), as in diff 58
// 2009 2010"), or unless an option took the word that would complete them.
std::optional<std::string> missingArgument(const CLI::App& app, const CLI::App* command,
                                           const std::vector<std::string>& arguments) {
  if (command == nullptr) {
    return std::nullopt;
  }
  const std::string for_ = " for " + command->get_name();
  const std::string takes = " (" + positionalUsage(*command) + ")";
  const std::vector<const CLI::Option*> required = requiredPositionals(*command);
  const auto missing =
      std::find_if(required.begin(), required.end(), [](const CLI::Option* option) { return option->count() == 0; });
  if (missing != required.end()) {
    const std::string text = "missing " + (*missing)->get_name() + for_;
    const CommandWords words = commandWords(app, *command, arguments);
    if (words.positionals.size() + 1 != required.size()) {
      return text + takes;
    }
    if (std::optional<std::string> taken = valueTaken(*command, required, words)) {
      return text + *taken;
    }
    if (fitsWithout(required, words.positionals, required.size() - 1)) {
      return text + takes;
    }
    for (std::size_t skipped = 0; skipped + 1 < required.size(); ++skipped) {
      const std::string_view example = exampleOf(required[skipped]->get_name());
      if (!example.empty() && fitsWithout(required, words.positionals, skipped)) {
        std::vector<std::string> filled = words.positionals;
        filled.insert(filled.begin() + static_cast<std::ptrdiff_t>(skipped), std::string(example));
        std::string hint = "missing " + required[skipped]->get_name();
        hint += for_ + takes + ", as in " + command->get_name() + " " + joined(filled);
        return hint;
      }
    }
    return text + takes;
  }
  for (const CLI::Option* option : command->get_options()) {
    if (option->nonpositional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " " + option->get_type_name() + for_;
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
  app.formatter(std::make_shared<CommandFormatter>());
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
    if (auto text = missingArgument(app, command, arguments)) {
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
