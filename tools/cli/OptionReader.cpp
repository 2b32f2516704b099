#include "tools/cli/OptionReader.h"

#include <algorithm>
#include <utility>

namespace feldstamm::cli {
namespace {

std::string enumerated(const std::vector<std::string>& namen) {
  std::string text;
  for (const std::string& name : namen) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

std::string commandList(const CLI::App& app) {
  std::vector<std::string> namen;
  for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
    namen.push_back(befehl->get_name());
  }
  return enumerated(namen);
}

// The options of the program, and of the command when one is given, by their
// long names.
std::string optionList(const CLI::App& app, const CLI::App* befehl) {
  std::vector<std::string> namen;
  const auto sammle = [&namen](const CLI::App& von) {
    for (const CLI::Option* option : von.get_options()) {
      if (option->nonpositional() && !option->get_lnames().empty()) {
        const std::string name = "--" + option->get_lnames().front();
        if (std::find(namen.begin(), namen.end(), name) == namen.end()) {
          namen.push_back(name);
        }
      }
    }
  };
  sammle(app);
  if (befehl != nullptr) {
    sammle(*befehl);
  }
  return enumerated(namen);
}

// "list takes UNTERFALLART JAHR": the positional arguments of a command.
std::string positionalUsage(const CLI::App& befehl) {
  std::string text = befehl.get_name() + " takes";
  bool keine = true;
  for (const CLI::Option* option : befehl.get_options()) {
    if (option->get_positional()) {
      text += " " + option->get_name() + (option->get_items_expected_max() > 1 ? "..." : "");
      keine = false;
    }
  }
  return keine ? befehl.get_name() + " takes no arguments" : text;
}

std::string quoted(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& wort : words) {
    text += (text.empty() ? "'" : ", '") + wort + "'";
  }
  return text;
}

// What CLI11 left over: an unknown option, wherever it stands, is named as
// such; otherwise a word where the command was expected (none came, or it
// came later) is an unknown command, and the words after the command are
// too many for it, named in the order given.
UsageError remainingWords(const CLI::App& app, const std::vector<std::string>& argumente,
                          const std::vector<std::string>& uebrig) {
  const CLI::App* befehl = givenCommand(app);
  const auto option = std::find_if(uebrig.begin(), uebrig.end(),
                                   [](const std::string& wort) { return wort.size() > 1 && wort.front() == '-'; });
  if (option != uebrig.end()) {
    return UsageError("unknown option '" + *option + "' (options: " + optionList(app, befehl) + ")");
  }
  const auto stelle = [&argumente](const std::string& wort) {
    return std::find(argumente.begin(), argumente.end(), wort);
  };
  if (befehl == nullptr || stelle(uebrig.front()) < stelle(befehl->get_name())) {
    // "help" is asked for as an option.
    const std::string hilfe = uebrig.front() == "help" ? "; did you mean --help?" : "";
    return UsageError("unknown command '" + uebrig.front() + "' (commands: " + commandList(app) + ")" + hilfe);
  }
  return UsageError(std::string(uebrig.size() == 1 ? "unexpected argument " : "unexpected arguments ") +
                    quoted(uebrig) + " for " + befehl->get_name() + " (" + positionalUsage(*befehl) + ")");
}

// An option given last, without its value: CLI11 says "--lfdnr: 1 required N
// missing".
std::optional<std::string> optionWithoutValue(const CLI::App& app, const CLI::App* befehl, const std::string& text) {
  const std::string name = text.substr(0, text.find(':'));
  for (const CLI::App* von : {befehl, &app}) {
    if (von == nullptr) {
      continue;
    }
    if (const CLI::Option* option = von->get_option_no_throw(name); option != nullptr && option->nonpositional()) {
      return "missing " + option->get_type_name() + " after " + name;
    }
  }
  return std::nullopt;
}

// A required positional argument that did not come.
std::optional<std::string> missingArgument(const CLI::App* befehl) {
  if (befehl == nullptr) {
    return std::nullopt;
  }
  for (const CLI::Option* option : befehl->get_options()) {
    if (option->get_positional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " for " + befehl->get_name() + " (" + positionalUsage(*befehl) + ")";
    }
  }
  for (const CLI::Option* option : befehl->get_options()) {
    if (option->nonpositional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " " + option->get_type_name() + " for " + befehl->get_name();
    }
  }
  return std::nullopt;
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
                     const std::vector<std::string>& beispiele) {
  CLI::App* befehl = app.add_subcommand(name, describe);
  befehl->group("Commands");
  std::string schluss = "\nExamples:\n";
  for (const std::string& beispiel : beispiele) {
    schluss += "  " + beispiel + "\n";
  }
  befehl->footer(schluss);
  return befehl;
}

std::string helpEnding(const std::vector<std::string>& beispiele, const std::vector<StatusMeaning>& status) {
  std::string text = "\nExamples:\n";
  for (const std::string& beispiel : beispiele) {
    text += "  " + beispiel + "\n";
  }
  text += std::string("\nJAHR is ") + yearHelp + ".\n\nExit status:\n";
  for (const auto& [wert, bedeutung] : status) {
    text += "  " + std::to_string(wert) + "  " + bedeutung + "\n";
  }
  return text;
}

std::string usageLine(const CLI::App& app) { return "Usage: " + app.get_name() + " [OPTIONS] COMMAND [ARGS]..."; }

const CLI::App* givenCommand(const CLI::App& app) {
  const std::vector<CLI::App*> befehle = app.get_subcommands();
  return befehle.empty() ? nullptr : befehle.front();
}

UsageError missingCommand(const CLI::App& app) {
  return UsageError("a command is required (commands: " + commandList(app) + "); '" + app.get_name() +
                    " --help' shows them with examples");
}

std::optional<Help> parseCommandLine(CLI::App& app, const std::vector<std::string>& argumente) {
  if (argumente.empty()) {
    throw UsageError(missingCommand(app).what(), usageLine(app));
  }
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> rueckwaerts(argumente.rbegin(), argumente.rend());
    app.parse(std::move(rueckwaerts));
  } catch (const CLI::CallForHelp&) {
    // The help of the command when one is given.
    std::string text = app.help();
    // The command is not optional, whatever CLI11 shows.
    const std::string optional = "[SUBCOMMAND]";
    if (const auto stelle = text.find(optional); stelle != std::string::npos) {
      text.replace(stelle, optional.size(), "COMMAND [ARGS]...");
    }
    return Help{text};
  } catch (const CLI::CallForAllHelp&) {
    return Help{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& fehler) {
    // An unknown word explains a missing one that follows from it.
    if (!app.remaining().empty()) {
      throw remainingWords(app, argumente, app.remaining());
    }
    const CLI::App* befehl = givenCommand(app);
    if (auto text = optionWithoutValue(app, befehl, fehler.what())) {
      throw UsageError(*text);
    }
    if (auto text = missingArgument(befehl)) {
      throw UsageError(*text);
    }
    throw UsageError(oneLine(fehler.what()));
  }
  if (!app.remaining().empty()) {
    throw remainingWords(app, argumente, app.remaining());
  }
  return std::nullopt;
}

}  // namespace feldstamm::cli
