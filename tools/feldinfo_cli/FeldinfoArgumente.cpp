/*
 * Translates the command line into an Aufruf, or into a Hilfe when help is to be printed instead.
 * The options are first declared and bound to local variables, parsing fills those, and only then
 * is the command determined and the text of a query's arguments converted and checked. Faults
 * found here are thrown as Bedienfehler, which the run reports as usage errors before it loads the
 * plug-in. Field ids stay as typed, since a separate source reads them, from standard input too;
 * leseFelder drains such a source into one list.
 */
#include "tools/feldinfo_cli/FeldinfoArgumente.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "tools/feldinfo_cli/Dateirechte.h"
#include "tools/feldinfo_cli/FeldinfoAblauf.h"
#include "tools/feldinfo_cli/Feldquelle.h"
#include "tools/kommandozeile/Hinweise.h"
#include "tools/kommandozeile/Optionsleser.h"
#include "tools/kommandozeile/Zahlen.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

// Converts an argument from UTF-8 to CP1252. A failed conversion becomes a usage error that starts
// with the argument's name, so the user sees which one is meant.
std::string inCp1252(const std::string& text, std::string_view name) {
  try {
    return utf8ZuCp1252(text);
  } catch (const Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string(name) + ": " + fehler.what());
  }
}

// The end of --help: one example per command and what the exit status says.
std::string hilfeSchluss() {
  // The qualified name reaches the shared helper that takes the examples and the statuses;
  // unqualified, the function of the same name in this unnamed namespace would hide it.
  return cli::hilfeSchluss(
      {"feldinfo register", "feldinfo --json forms 57 2010", "feldinfo form 58 2010 09 21",
       "feldinfo format 58 2010 09 - < field-ids.txt", "feldinfo meta --lfdnr 1 --zeile 1 58 2010 09",
       "feldinfo dump > build.jsonl", "feldinfo diff shipped.jsonl build.jsonl", "feldinfo --version"},
      {{statusBeantwortet, "every query answered, found or not"},
       {statusPluginFehler, "the plug-in threw for at least one query; diff: the dumps differ"},
       {statusBedienfehler,
        "usage error, unusable plug-in file or dump, failed registration, or output that could not be "
        "written"}});
}

// The positional arguments that every query command takes.
struct Positionsargumente {
  std::string unterfallart;         // UNTERFALLART
  std::string jahr;                 // JAHR, checked after parsing
  std::vector<std::string> felder;  // FELD..., not for "forms"
};

// Declares the positional arguments in the order they are typed: UNTERFALLART, JAHR, then FELD if
// the command takes fields. CLI11 keeps references to the members of ziel and writes to them while
// parsing, so ziel must outlive the parse.
void fuegeAbfrageHinzu(CLI::App& befehl, Positionsargumente& ziel, bool mitFeldern) {
  befehl
      .add_option("UNTERFALLART", ziel.unterfallart,
                  "sub-case type, a number such as 57 (a name is passed on as the host does, and matches no form)")
      ->required();
  befehl.add_option("JAHR", ziel.jahr, std::string("assessment year, ") + jahrHilfe)->required();
  if (mitFeldern) {
    befehl.add_option("FELD", ziel.felder, "field ids; - reads them from standard input, one a line")->required();
  }
}

}  // namespace

// Declares the whole command line, parses it, and then builds the Aufruf in stages: help leaves
// first, then conflicts between --version and a command are refused, then the commands without a
// query return, and last the query is filled in. The options write straight into the locals below,
// so nothing may be read from them before leseBefehlszeile has run.
std::variant<Aufruf, Hilfe> leseArgumente(const std::vector<std::string>& argumente) {
  CLI::App app("Loads the feldstamm master-data plug-in as the Kova host does and asks it.", "feldinfo");
  richteBefehlszeileEin(app);
  app.footer(hilfeSchluss());

  Aufruf aufruf;
  std::string pluginPfad;
  app.add_option("--plugin", pluginPfad, "the plug-in file (default: feldstamm beside this program)")
      ->type_name("PATH");
  app.add_flag("--json", aufruf.json, "write one JSON object instead of a table");
  app.add_flag("--debug", aufruf.debug, "print every log call of the plug-in on standard error");
  app.add_flag(unsicherOption, aufruf.unsicheresPlugin,
               "load the plug-in even if a user other than root or you could change it or a folder on its path "
               "(for tests)");
  bool version = false;
  app.add_flag("--version", version, "print the version of this program and of the plug-in");

  // Shared by the four query commands, so that the query is built in one place below whichever of
  // them was given.
  Positionsargumente positionen;
  // Kept as text so that leseUint32 checks the value and can name the option in its message. The
  // default "0" goes the same way, also for the commands that do not have these options.
  std::string lfdNr = "0";
  std::string zeile = "0";
  auto* registrierung = fuegeBefehlHinzu(app, "register", "the plug-in types, versions and extensions",
                                         {"feldinfo register", "feldinfo --json register"});
  auto* formulare = fuegeBefehlHinzu(app, "forms", "the forms of a sub-case type in a year (getFormulare)",
                                     {"feldinfo forms 57 2010", "feldinfo --json forms 58 2005"});
  auto* formular = fuegeBefehlHinzu(app, "form", "the form that carries each field (getFormularFuerFeld)",
                                    {"feldinfo form 58 2010 38 21", "feldinfo form 57 2005 BERATER_PLZ"});
  auto* format = fuegeBefehlHinzu(app, "format", "the format of each field (getFeldFormat)",
                                  {"feldinfo format 58 2010 09 39", "feldinfo format 58 2010 - < field-ids.txt"});
  auto* meta = fuegeBefehlHinzu(app, "meta", "the Kennzahl metadata of each field (getKennzahlMetaInformation)",
                                {"feldinfo meta 58 2010 09", "feldinfo meta --lfdnr 1 --zeile 1 58 2010 09",
                                 "feldinfo --json meta 57 2002 09 10"});
  fuegeAbfrageHinzu(*formulare, positionen, false);
  fuegeAbfrageHinzu(*formular, positionen, true);
  fuegeAbfrageHinzu(*format, positionen, true);
  meta->add_option("--lfdnr", lfdNr, "running number of the form copy (default 0, counts as 1)")->type_name("N");
  meta->add_option("--zeile", zeile, "line index (default 0, counts as 1)")->type_name("N");
  fuegeAbfrageHinzu(*meta, positionen, true);
  auto* abzug = fuegeBefehlHinzu(app, "dump", "every query of the documented query space, one JSON object a line",
                                 {"feldinfo dump > build.jsonl", "feldinfo dump --fields more-ids.txt > build.jsonl"});
  abzug->add_option("--fields", aufruf.feldDateien, "more field ids: a file of ids, one a line, or a dump")
      ->type_name("FILE");
  auto* vergleich = fuegeBefehlHinzu(app, "diff", "the queries whose answers differ between two dumps",
                                     {"feldinfo diff shipped.jsonl build.jsonl"});
  vergleich->add_option("OLD", aufruf.altPfad, "the dump of the build before")->required()->type_name("FILE");
  vergleich->add_option("NEW", aufruf.neuPfad, "the dump of the new build")->required()->type_name("FILE");

  // Comes before the checks for a missing or surplus command, so that a request for help is
  // answered without them.
  if (std::optional<Hilfe> hilfe = leseBefehlszeile(app, argumente)) {
    return *std::move(hilfe);
  }
  const CLI::App* befehl = gegebenerBefehl(app);
  // After these two checks there is either --version or a command, not both and not neither; the
  // choices below rely on it.
  if (version && befehl != nullptr) {
    throw Bedienfehler("--version takes no command, not '" + befehl->get_name() + "'");
  }
  if (!version && befehl == nullptr) {
    throw fehlenderBefehl(app);
  }

  // The path is set only if the option was given. Left empty, the optional tells the run to use
  // the default path beside the program.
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
  // These two ask no single query, so they return before the conversions below, which would
  // otherwise be given an empty year.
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
    // The only command left: a command was given, and the others have been ruled out above.
    aufruf.befehl = Befehl::meta;
  }
  Abfrage& abfrage = aufruf.abfrage;
  // The sub-case type is kept in both encodings, as typed and in CP1252. It is converted before
  // the year and the numbers are read, so if several arguments are wrong, its fault is the one
  // reported.
  abfrage.unterfallartUtf8 = positionen.unterfallart;
  abfrage.unterfallart = inCp1252(positionen.unterfallart, "UNTERFALLART");
  // Takes the sub-case type as well as the year, so both positional arguments go in as typed.
  abfrage.jahr = leseJahrMitHinweis(positionen.unterfallart, positionen.jahr, "JAHR");
  // Not converted or expanded here: a "-" is still in the list when the run hands it to Feldquelle
  // together with standard input.
  abfrage.felder = positionen.felder;
  abfrage.lfdNr = leseUint32(lfdNr, "--lfdnr");
  abfrage.zeile = leseUint32(zeile, "--zeile");
  return aufruf;
}

// Reads all field ids into memory at once, unlike the run, which takes them in bounded blocks.
// With both limits at the largest size_t, neither the number of ids nor their bytes cuts a block
// short. An empty block marks the end, so the loop asks again until it gets one, and no ids at all
// give an empty list.
std::vector<FeldAngabe> leseFelder(const std::vector<std::string>& argumente, std::istream& eingabe) {
  Feldquelle quelle(argumente, eingabe);
  std::vector<FeldAngabe> felder;
  constexpr std::size_t alle = std::numeric_limits<std::size_t>::max();
  for (auto block = quelle.naechste(alle, alle); !block.empty(); block = quelle.naechste(alle, alle)) {
    // Moves the ids out of the block, which is overwritten by the next read anyway.
    felder.insert(felder.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  }
  return felder;
}

}  // namespace feldstamm::cli
