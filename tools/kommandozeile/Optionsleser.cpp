#include "tools/kommandozeile/Optionsleser.h"

#include <algorithm>
#include <utility>

namespace feldstamm::cli {

std::string einzeilig(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

std::optional<Hilfe> leseMitCli11(CLI::App& app, const std::vector<std::string>& argumente,
                                  const std::function<std::string(const CLI::ParseError&)>& meldung) {
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> rueckwaerts(argumente.rbegin(), argumente.rend());
    app.parse(std::move(rueckwaerts));
  } catch (const CLI::CallForHelp&) {
    return Hilfe{app.help()};
  } catch (const CLI::CallForAllHelp&) {
    return Hilfe{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& fehler) {
    throw Bedienfehler(meldung(fehler));
  }
  return std::nullopt;
}

}  // namespace feldstamm::cli
