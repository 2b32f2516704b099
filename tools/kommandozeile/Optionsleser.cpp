/*
 * Sets up a CLI11 parser for programs with commands, runs it, and rewords its failures as one-line
 * Bedienfehler texts. leseBefehlszeile drives this: a help request returns text, while a parse
 * error or leftover words go through the helpers above it, from the most specific explanation to
 * CLI11's own message. The helpers read the command and the option counts that the parse left in
 * the app, so they give sensible answers only after it. richteBefehlszeileEin has to come before
 * fuegeBefehlHinzu, because CLI11 commands copy the app's settings when they are added.
 */
#include "tools/kommandozeile/Optionsleser.h"

#include <algorithm>
#include <utility>

namespace feldstamm::cli {
namespace {

std::string aufgezaehlt(const std::vector<std::string>& namen) {
  std::string text;
  for (const std::string& name : namen) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

std::string befehlsliste(const CLI::App& app) {
  std::vector<std::string> namen;
  // The filter that accepts everything yields the defined commands; without a filter CLI11 returns
  // only those given on the command line.
  for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
    namen.push_back(befehl->get_name());
  }
  return aufgezaehlt(namen);
}

// The options of the program, and of the command when one is given, by their
// long names.
std::string optionsliste(const CLI::App& app, const CLI::App* befehl) {
  std::vector<std::string> namen;
  const auto sammle = [&namen](const CLI::App& von) {
    for (const CLI::Option* option : von.get_options()) {
      // Positionals and options with only a short name are left out; of several long names the
      // first stands for the option.
      if (option->nonpositional() && !option->get_lnames().empty()) {
        const std::string name = "--" + option->get_lnames().front();
        // An option such as --help can exist in both the program and the command, but is listed
        // once, at its first place.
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
  return aufgezaehlt(namen);
}

// "list takes UNTERFALLART JAHR": the positional arguments of a command.
std::string nimmt(const CLI::App& befehl) {
  std::string text = befehl.get_name() + " takes";
  bool keine = true;
  for (const CLI::Option* option : befehl.get_options()) {
    if (option->get_positional()) {
      // The dots mark a positional that accepts more than one value.
      text += " " + option->get_name() + (option->get_items_expected_max() > 1 ? "..." : "");
      keine = false;
    }
  }
  return keine ? befehl.get_name() + " takes no arguments" : text;
}

std::string zitiert(const std::vector<std::string>& woerter) {
  std::string text;
  for (const std::string& wort : woerter) {
    text += (text.empty() ? "'" : ", '") + wort + "'";
  }
  return text;
}

// What CLI11 left over: an unknown option, wherever it stands, is named as
// such; otherwise a word where the command was expected (none came, or it
// came later) is an unknown command, and the words after the command are
// too many for it, named in the order given.
Bedienfehler uebrigeWoerter(const CLI::App& app, const std::vector<std::string>& argumente,
                            const std::vector<std::string>& uebrig) {
  const CLI::App* befehl = gegebenerBefehl(app);
  // A lone "-" is too short to count as an option and is treated as a word. The caller makes sure
  // that uebrig is not empty, which the front() calls below rely on.
  const auto option = std::find_if(uebrig.begin(), uebrig.end(),
                                   [](const std::string& wort) { return wort.size() > 1 && wort.front() == '-'; });
  if (option != uebrig.end()) {
    return Bedienfehler("unknown option '" + *option + "' (options: " + optionsliste(app, befehl) + ")");
  }
  const auto stelle = [&argumente](const std::string& wort) {
    return std::find(argumente.begin(), argumente.end(), wort);
  };
  // Positions are those of the first equal word in the original order. For "foo list", foo stands
  // at 0 and list at 1, so foo is an unknown command; for "list foo" the comparison fails and foo
  // is a surplus argument.
  if (befehl == nullptr || stelle(uebrig.front()) < stelle(befehl->get_name())) {
    // "help" is asked for as an option.
    const std::string hilfe = uebrig.front() == "help" ? "; did you mean --help?" : "";
    return Bedienfehler("unknown command '" + uebrig.front() + "' (commands: " + befehlsliste(app) + ")" + hilfe);
  }
  return Bedienfehler(std::string(uebrig.size() == 1 ? "unexpected argument " : "unexpected arguments ") +
                      zitiert(uebrig) + " for " + befehl->get_name() + " (" + nimmt(*befehl) + ")");
}

// An option given last, without its value: CLI11 says "--lfdnr: 1 required N
// missing".
std::optional<std::string> optionOhneWert(const CLI::App& app, const CLI::App* befehl, const std::string& text) {
  // Takes what stands before the first colon, here "--lfdnr", which leads to "missing N after
  // --lfdnr". A message without a colon is kept whole, and when no option has that name the result
  // is empty.
  const std::string name = text.substr(0, text.find(':'));
  // The command comes first, so its option wins over one of the same name in the program.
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
std::optional<std::string> fehlendesArgument(const CLI::App* befehl) {
  if (befehl == nullptr) {
    return std::nullopt;
  }
  // Positionals are checked before required options, and the first gap found ends the search, so
  // one message names one missing item.
  for (const CLI::Option* option : befehl->get_options()) {
    if (option->get_positional() && option->get_required() && option->count() == 0) {
      return "missing " + option->get_name() + " for " + befehl->get_name() + " (" + nimmt(*befehl) + ")";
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

const char* const jahrHilfe = "a year of four digits, such as 2010 (no two-digit years, no sign)";

std::string einzeilig(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

void richteBefehlszeileEin(CLI::App& app) {
  // The minimum of 0 lets a line without a command parse; the maximum of 1 is why gegebenerBefehl
  // can simply take the front.
  app.require_subcommand(0, 1);
  app.fallthrough();
  app.allow_extras();
}

CLI::App* fuegeBefehlHinzu(CLI::App& app, const std::string& name, const std::string& beschreibung,
                           const std::vector<std::string>& beispiele) {
  CLI::App* befehl = app.add_subcommand(name, beschreibung);
  befehl->group("Commands");
  // The leading newline sets the examples apart from the option list above them.
  std::string schluss = "\nExamples:\n";
  for (const std::string& beispiel : beispiele) {
    schluss += "  " + beispiel + "\n";
  }
  befehl->footer(schluss);
  return befehl;
}

std::string hilfeSchluss(const std::vector<std::string>& beispiele, const std::vector<Statusbedeutung>& status) {
  std::string text = "\nExamples:\n";
  for (const std::string& beispiel : beispiele) {
    text += "  " + beispiel + "\n";
  }
  text += std::string("\nJAHR is ") + jahrHilfe + ".\n\nExit status:\n";
  for (const auto& [wert, bedeutung] : status) {
    text += "  " + std::to_string(wert) + "  " + bedeutung + "\n";
  }
  return text;
}

std::string nutzungszeile(const CLI::App& app) { return "Usage: " + app.get_name() + " [OPTIONS] COMMAND [ARGS]..."; }

const CLI::App* gegebenerBefehl(const CLI::App& app) {
  // Without a filter this holds only the commands that were parsed, so it is empty before the
  // parse.
  const std::vector<CLI::App*> befehle = app.get_subcommands();
  return befehle.empty() ? nullptr : befehle.front();
}

Bedienfehler fehlenderBefehl(const CLI::App& app) {
  return Bedienfehler("a command is required (commands: " + befehlsliste(app) + "); '" + app.get_name() +
                      " --help' shows them with examples");
}

std::optional<Hilfe> leseBefehlszeile(CLI::App& app, const std::vector<std::string>& argumente) {
  if (argumente.empty()) {
    // The message is taken from fehlenderBefehl and wrapped again, because that one carries no
    // usage line.
    throw Bedienfehler(fehlenderBefehl(app).what(), nutzungszeile(app));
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
    // Only the first occurrence is replaced; a help text without the placeholder stays as it is.
    if (const auto stelle = text.find(optional); stelle != std::string::npos) {
      text.replace(stelle, optional.size(), "COMMAND [ARGS]...");
    }
    return Hilfe{text};
  } catch (const CLI::CallForAllHelp&) {
    // Mode All writes out the help of the commands too, not just their names.
    return Hilfe{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& fehler) {
    // An unknown word explains a missing one that follows from it.
    if (!app.remaining().empty()) {
      throw uebrigeWoerter(app, argumente, app.remaining());
    }
    const CLI::App* befehl = gegebenerBefehl(app);
    // Asked before fehlendesArgument, since the message names the very option that failed, while
    // the other only looks for something that did not come. CLI11's wording is the last resort,
    // put on one line.
    if (auto text = optionOhneWert(app, befehl, fehler.what())) {
      throw Bedienfehler(*text);
    }
    if (auto text = fehlendesArgument(befehl)) {
      throw Bedienfehler(*text);
    }
    throw Bedienfehler(einzeilig(fehler.what()));
  }
  // Because extras are allowed, a parse with surplus words succeeds, so they have to be turned
  // into an error here as well as in the handler above.
  if (!app.remaining().empty()) {
    throw uebrigeWoerter(app, argumente, app.remaining());
  }
  return std::nullopt;
}

}  // namespace feldstamm::cli
