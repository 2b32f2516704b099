#include "tools/feldinfo_cli/Argumente.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>

#include "tools/feldinfo_cli/Optionsleser.h"
#include "tools/feldinfo_cli/Programm.h"
#include "tools/feldinfo_cli/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

// Reads decimal digits into an unsigned value no larger than `hoechstens`;
// nullopt for anything else (empty, a sign, another character, too large).
std::optional<std::uint64_t> leseZiffern(std::string_view ziffern, std::uint64_t hoechstens) {
  if (ziffern.empty() || !std::all_of(ziffern.begin(), ziffern.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t wert = 0;
  const auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), wert);
  if (fehler != std::errc() || ende != ziffern.data() + ziffern.size() || wert > hoechstens) {
    return std::nullopt;
  }
  return wert;
}

std::string inCp1252(const std::string& text, std::string_view name) {
  try {
    return utf8ZuCp1252(text);
  } catch (const Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string(name) + ": " + fehler.what());
  }
}

// The names of the commands, for the message when none is given.
constexpr const char* befehlsliste = "register, forms, form, format, meta, dump, diff";

// What CLI11 left over: an unknown option, wherever it stands, is named as
// such; otherwise a word where the command was expected (none came, or it
// came later) is an unknown command, and a word after the command is one too
// many for it.
std::string uebrigesArgument(const std::vector<std::string>& argumente, const std::vector<std::string>& uebrig,
                             const CLI::App* befehl) {
  const auto option = std::find_if(uebrig.begin(), uebrig.end(),
                                   [](const std::string& wort) { return wort.size() > 1 && wort.front() == '-'; });
  if (option != uebrig.end()) {
    return "unknown option '" + *option + "'";
  }
  const auto stelle = [&argumente](const std::string& wort) {
    return std::find(argumente.begin(), argumente.end(), wort);
  };
  if (befehl == nullptr || stelle(uebrig.front()) < stelle(befehl->get_name())) {
    return "unknown command '" + uebrig.front() + "' (commands: " + befehlsliste + ")";
  }
  return "unexpected argument '" + uebrig.front() + "' for " + befehl->get_name();
}

// The command that the command line named, or null; known also when parsing
// failed after it.
const CLI::App* gegebenerBefehl(const CLI::App& app) {
  const std::vector<CLI::App*> befehle = app.get_subcommands();
  return befehle.empty() ? nullptr : befehle.front();
}

// The end of --help: one example per command and what the exit status says.
std::string hilfeSchluss() {
  return "\nExamples:\n"
         "  feldinfo register\n"
         "  feldinfo --json forms 57 2010\n"
         "  feldinfo form 58 2010 09 21\n"
         "  feldinfo format 58 2010 09 - < field-ids.txt\n"
         "  feldinfo meta --lfdnr 1 --zeile 1 58 2010 09\n"
         "  feldinfo dump > build.jsonl\n"
         "  feldinfo diff shipped.jsonl build.jsonl\n"
         "  feldinfo --version\n"
         "\nExit status:\n"
         "  " +
         std::to_string(statusBeantwortet) +
         "  every query answered, found or not\n"
         "  " +
         std::to_string(statusPluginFehler) +
         "  the plug-in threw for at least one query; diff: the dumps differ\n"
         "  " +
         std::to_string(statusBedienfehler) +
         "  usage error, unusable plug-in file, failed registration, or output that could not be written\n";
}

// The positional arguments that every query command takes.
struct Positionsargumente {
  std::string unterfallart;         // UNTERFALLART
  std::string jahr;                 // JAHR, checked after parsing
  std::vector<std::string> felder;  // FELD..., not for "forms"
};

void fuegeAbfrageHinzu(CLI::App& befehl, Positionsargumente& ziel, bool mitFeldern) {
  befehl.add_option("UNTERFALLART", ziel.unterfallart, "sub-case type, a number such as 57 or a name")->required();
  befehl.add_option("JAHR", ziel.jahr, "assessment year, a decimal integer such as 2010")->required();
  if (mitFeldern) {
    befehl.add_option("FELD", ziel.felder, "field ids; - reads them from standard input, one a line")->required();
  }
}

}  // namespace

int leseJahr(std::string_view text, std::string_view name) {
  const bool negativ = !text.empty() && text.front() == '-';
  const std::string_view ziffern = negativ ? text.substr(1) : text;
  // The magnitude of INT_MIN is one more than INT_MAX.
  const std::uint64_t grenze = static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negativ ? 1u : 0u);
  const auto betrag = leseZiffern(ziffern, grenze);
  if (!betrag) {
    throw Bedienfehler(std::string(name) + " must be a decimal integer that fits int, not '" + std::string(text) + "'");
  }
  const auto wert = static_cast<std::int64_t>(*betrag);
  return static_cast<int>(negativ ? -wert : wert);
}

std::uint32_t leseUint32(std::string_view text, std::string_view name) {
  const auto wert = leseZiffern(text, std::numeric_limits<std::uint32_t>::max());
  if (!wert) {
    throw Bedienfehler(std::string(name) + " must be an unsigned 32-bit decimal number, not '" + std::string(text) +
                       "'");
  }
  return static_cast<std::uint32_t>(*wert);
}

std::variant<Aufruf, Hilfe> leseArgumente(const std::vector<std::string>& argumente) {
  CLI::App app("Loads the feldstamm master-data plug-in as the Kova host does and asks it.", "feldinfo");
  // At most one command; whether one is missing is decided after --version
  // is known.
  app.require_subcommand(0, 1);
  // Global options are accepted after the command as well.
  app.fallthrough();
  // Unknown words are collected instead of thrown, so that they can be
  // named alike with or without a command.
  app.allow_extras();
  app.footer(hilfeSchluss());

  Aufruf aufruf;
  std::string pluginPfad;
  app.add_option("--plugin", pluginPfad, "the plug-in file (default: feldstamm beside this program)")
      ->type_name("PATH");
  app.add_flag("--json", aufruf.json, "write one JSON object instead of a table");
  app.add_flag("--debug", aufruf.debug, "print every log call of the plug-in on standard error");
  bool version = false;
  app.add_flag("--version", version, "print the version of this program and of the plug-in");

  Positionsargumente positionen;
  std::string lfdNr = "0";
  std::string zeile = "0";
  auto* registrierung = app.add_subcommand("register", "the plug-in types, versions and extensions");
  auto* formulare = app.add_subcommand("forms", "the forms of a sub-case type in a year (getFormulare)");
  auto* formular = app.add_subcommand("form", "the form that carries each field (getFormularFuerFeld)");
  auto* format = app.add_subcommand("format", "the format of each field (getFeldFormat)");
  auto* meta = app.add_subcommand("meta", "the Kennzahl metadata of each field (getKennzahlMetaInformation)");
  fuegeAbfrageHinzu(*formulare, positionen, false);
  fuegeAbfrageHinzu(*formular, positionen, true);
  fuegeAbfrageHinzu(*format, positionen, true);
  meta->add_option("--lfdnr", lfdNr, "running number of the form copy (default 0, counts as 1)")->type_name("N");
  meta->add_option("--zeile", zeile, "line index (default 0, counts as 1)")->type_name("N");
  fuegeAbfrageHinzu(*meta, positionen, true);
  auto* abzug = app.add_subcommand("dump", "every query of the documented query space, one JSON object a line");
  abzug->add_option("--fields", aufruf.feldDateien, "more field ids: a file of ids, one a line, or a dump")
      ->type_name("FILE");
  auto* vergleich = app.add_subcommand("diff", "the queries whose answers differ between two dumps");
  vergleich->add_option("OLD", aufruf.altPfad, "the dump of the build before")->required();
  vergleich->add_option("NEW", aufruf.neuPfad, "the dump of the new build")->required();

  if (std::optional<Hilfe> hilfe = leseMitCli11(app, argumente, [&](const CLI::ParseError& fehler) {
        // An unknown word explains a missing one that follows from it.
        if (!app.remaining().empty()) {
          return uebrigesArgument(argumente, app.remaining(), gegebenerBefehl(app));
        }
        return einzeilig(fehler.what());
      })) {
    return *std::move(hilfe);
  }
  const CLI::App* befehl = gegebenerBefehl(app);
  if (!app.remaining().empty()) {
    throw Bedienfehler(uebrigesArgument(argumente, app.remaining(), befehl));
  }
  if (version && befehl != nullptr) {
    throw Bedienfehler("--version takes no command, not '" + befehl->get_name() + "'");
  }
  if (!version && befehl == nullptr) {
    throw Bedienfehler(std::string("a command is required: ") + befehlsliste);
  }

  if (!app.get_option("--plugin")->empty()) {
    aufruf.pluginPfad = pluginPfad;
  }
  if (version) {
    aufruf.befehl = Befehl::version;
    return aufruf;
  }
  if (registrierung->parsed()) {
    aufruf.befehl = Befehl::registrierung;
    return aufruf;
  }
  if (abzug->parsed() || vergleich->parsed()) {
    aufruf.befehl = abzug->parsed() ? Befehl::abzug : Befehl::vergleich;
    return aufruf;
  }
  if (formulare->parsed()) {
    aufruf.befehl = Befehl::formulare;
  } else if (formular->parsed()) {
    aufruf.befehl = Befehl::formular;
  } else if (format->parsed()) {
    aufruf.befehl = Befehl::format;
  } else {
    aufruf.befehl = Befehl::meta;
  }
  Abfrage& abfrage = aufruf.abfrage;
  abfrage.unterfallartUtf8 = positionen.unterfallart;
  abfrage.unterfallart = inCp1252(positionen.unterfallart, "UNTERFALLART");
  abfrage.jahr = leseJahr(positionen.jahr, "JAHR");
  abfrage.felder = positionen.felder;
  abfrage.lfdNr = leseUint32(lfdNr, "--lfdnr");
  abfrage.zeile = leseUint32(zeile, "--zeile");
  return aufruf;
}

std::vector<FeldAngabe> leseFelder(const std::vector<std::string>& argumente, std::istream& eingabe) {
  std::vector<FeldAngabe> felder;
  const auto hinzu = [&felder](const std::string& text, std::string_view herkunft) {
    felder.push_back({text, inCp1252(text, herkunft)});
  };
  std::size_t zeilennummer = 0;
  std::size_t argumentnummer = 0;
  for (const std::string& argument : argumente) {
    ++argumentnummer;
    if (argument != "-") {
      hinzu(argument, "FELD " + std::to_string(argumentnummer));
      continue;
    }
    std::string zeile;
    while (std::getline(eingabe, zeile)) {
      ++zeilennummer;
      if (!zeile.empty() && zeile.back() == '\r') {
        zeile.pop_back();
      }
      if (!zeile.empty()) {
        hinzu(zeile, "standard input line " + std::to_string(zeilennummer));
      }
    }
  }
  return felder;
}

}  // namespace feldstamm::cli
