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
std::string optionList(const CLI::App& app, const CLI::App* befehl) {
  std::vector<std::string> namen;
  const auto sammle = [&namen](const CLI::App& von, bool ohneVersion) {
    for (const CLI::Option* option : von.get_options()) {
      const std::optional<std::string> name = longName(*option);
      if (name && !(ohneVersion && *name == "--version") &&
          std::find(namen.begin(), namen.end(), *name) == namen.end()) {
        namen.push_back(*name);
      }
    }
  };
  sammle(app, befehl != nullptr);
  if (befehl != nullptr) {
    sammle(*befehl, false);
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

// "feldinfo meta --lfdnr N UNTERFALLART JAHR FELD...": the command with the
// option where it belongs, its other required options and its positional
// arguments.
std::string usageWith(const CLI::App& app, const CLI::App& befehl, const CLI::Option& option) {
  const auto mitWert = [](const CLI::Option& o) {
    const std::string typ = o.get_type_name();
    return *longName(o) + (o.get_items_expected_max() > 0 && !typ.empty() ? " " + typ : "");
  };
  std::string text = app.get_name() + " " + befehl.get_name() + " " + mitWert(option);
  for (const CLI::Option* andere : befehl.get_options()) {
    if (andere != &option && andere->get_required() && longName(*andere)) {
      text += " " + mitWert(*andere);
    }
  }
  for (const CLI::Option* position : befehl.get_options()) {
    if (position->get_positional()) {
      text += " " + position->get_name() + (position->get_items_expected_max() > 1 ? "..." : "");
    }
  }
  return text;
}

// An option given where it is not accepted that another command takes:
// "--lfdnr belongs to meta: feldinfo meta --lfdnr N UNTERFALLART JAHR
// FELD...".
std::optional<std::string> misplacedOption(const CLI::App& app, const CLI::App* befehl, const std::string& wort) {
  const std::string name = wort.substr(0, wort.find('='));
  if (name.rfind("--", 0) != 0) {
    return std::nullopt;
  }
  std::vector<std::string> eigner;
  std::string nutzung;
  for (const CLI::App* anderer : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (anderer == befehl) {
      continue;
    }
    const CLI::Option* option = anderer->get_option_no_throw(name);
    if (option == nullptr || !longName(*option)) {
      continue;
    }
    eigner.push_back(anderer->get_name());
    if (nutzung.empty()) {
      nutzung = usageWith(app, *anderer, *option);
    }
  }
  if (eigner.empty()) {
    return std::nullopt;
  }
  return name + " belongs to " + enumerated(eigner) + ": " + nutzung;
}

// What CLI11 left over: an option not accepted where it stands is named as
// another command's, or as unknown with the options accepted there; otherwise a word where the command was expected (none came, or it
// came later) is an unknown command, and the words after the command are
// too many for it, named in the order given.
UsageError remainingWords(const CLI::App& app, const std::vector<std::string>& argumente,
                          const std::vector<std::string>& uebrig) {
  const CLI::App* befehl = givenCommand(app);
  const auto option = std::find_if(uebrig.begin(), uebrig.end(),
                                   [](const std::string& wort) { return wort.size() > 1 && wort.front() == '-'; });
  const auto stelle = [&argumente](const std::string& wort) {
    return std::find(argumente.begin(), argumente.end(), wort);
  };
  if (option != uebrig.end()) {
    // Given before the command, or after it.
    const CLI::App* dort = befehl != nullptr && stelle(*option) > stelle(befehl->get_name()) ? befehl : nullptr;
    if (auto text = misplacedOption(app, dort, *option)) {
      return UsageError(*text);
    }
    return UsageError("unknown option '" + *option + "' (options: " + optionList(app, dort) + ")");
  }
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

// "Examples:" and a line "  $ EXAMPLE" each: help2man sets a line that
// begins with "$ " apart, where it would join others into one paragraph.
std::string exampleLines(const std::vector<std::string>& beispiele) {
  std::string text = "\nExamples:\n";
  for (const std::string& beispiel : beispiele) {
    text += "  $ " + beispiel + "\n";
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
                     const std::vector<std::string>& beispiele) {
  CLI::App* befehl = app.add_subcommand(name, describe);
  befehl->group("Commands");
  befehl->footer(exampleLines(beispiele));
  return befehl;
}

std::string helpEnding(const std::vector<std::string>& beispiele, const std::vector<StatusMeaning>& status) {
  std::string text = std::string("\nJAHR is ") + yearHelp + ".\n\nExit status:\n";
  for (const auto& [wert, bedeutung] : status) {
    text += "  " + std::to_string(wert) + "  " + bedeutung + "\n";
  }
  return text + exampleLines(beispiele);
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
