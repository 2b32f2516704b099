/*
 * Carries one command line from its arguments to an exit status. fuehreAus has leseArgumente turn
 * the arguments into an Aufruf or a help text, opens a Bestand, lets fuehreBefehlAus run the
 * chosen command and writes the resulting Ergebnis through darstellung. Sub-case types and years
 * stay text until the Bestand is there, because they are checked against what it holds. Mistakes
 * in the input travel as Bedienfehler and get a status of their own, apart from that of other
 * exceptions.
 */
#include "tools/feldpflege/Pflegeprogramm.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "tools/feldinfo_cli/Argumente.h"
#include "tools/feldinfo_cli/Optionsleser.h"
#include "tools/feldinfo_cli/Zeichensatz.h"
#include "tools/feldpflege/Bericht.h"
#include "tools/feldpflege/Bestand.h"
#include "tools/feldpflege/Darstellung.h"
#include "tools/feldpflege/Spalten.h"
#include "tools/feldpflege/Vergleich.h"

namespace feldstamm::pflege {
namespace {

using cli::Bedienfehler;
using cli::Hilfe;

enum class Befehl { liste, diff, aenderungen, historie, bericht };

// Members that the chosen command does not take keep their defaults, so an empty year means "not
// given" only for changes; list and diff require theirs.
struct Aufruf {
  Befehl befehl = Befehl::liste;
  Ausgabeformat format = Ausgabeformat::tabelle;
  std::string unterfallart;     // UNTERFALLART as given (UTF-8)
  std::string jahr1;            // JAHR, or JAHR1 of diff and changes (empty: the first year)
  std::string jahr2;            // JAHR2 of diff and changes (empty: the last year)
  std::string feld;             // FELD of history (UTF-8)
  std::string datei;            // --html FILE of report
  bool nurAenderungen = false;  // --changes-only of report
};

// CLI11 writes straight into aufruf, json and csv through the references bound here, so these
// locals have to outlive the parse and hold nothing useful before it.
std::variant<Aufruf, Hilfe> leseArgumente(const std::vector<std::string>& argumente) {
  CLI::App app("Shows the feldstamm plug-in's built-in fields by year, as its tables answer.", "feldpflege");
  app.require_subcommand(1);
  // Lets --json and --csv stand after the command too, as in "list 57 2010 --json". It has to come
  // before the add_subcommand calls, since a subcommand takes this setting over from its parent
  // when it is created.
  app.fallthrough();
  Aufruf aufruf;
  bool json = false;
  bool csv = false;
  auto* jsonFlag = app.add_flag("--json", json, "write one JSON object instead of a table");
  // Giving both flags is a parse error, so at most one of json and csv is true afterwards.
  app.add_flag("--csv", csv, "write CSV instead of a table")->excludes(jsonFlag);

  auto* liste = app.add_subcommand("list", "every field of the sub-case type's forms in a year");
  liste->add_option("UNTERFALLART", aufruf.unterfallart, "sub-case type, such as 57 or 58")->required();
  liste->add_option("JAHR", aufruf.jahr1, "assessment year, such as 2010")->required();
  auto* diff = app.add_subcommand("diff", "the fields added, removed and changed from one year to another");
  diff->add_option("UNTERFALLART", aufruf.unterfallart, "sub-case type, such as 57 or 58")->required();
  diff->add_option("JAHR1", aufruf.jahr1, "the earlier year")->required();
  diff->add_option("JAHR2", aufruf.jahr2, "the later year")->required();
  auto* aenderungen =
      app.add_subcommand("changes", "every form's fields added, removed and changed from each year to the next");
  // Neither year is required here: a missing one leaves the string empty, and fuehreBefehlAus then
  // puts in the first or last year of the data.
  aenderungen->add_option("JAHR1", aufruf.jahr1, "the first year (default: the first of the data)");
  aenderungen->add_option("JAHR2", aufruf.jahr2, "the last year (default: the last of the data)");
  auto* historie = app.add_subcommand("history", "one field in every year: its forms and metadata");
  historie->add_option("FELD", aufruf.feld, "field id, such as 09 or BERATER_PLZ")->required();
  auto* bericht = app.add_subcommand("report", "writes an HTML page of every form's fields by year");
  bericht->add_option("--html", aufruf.datei, "the HTML file to write")->required()->type_name("FILE");
  bericht->add_flag("--changes-only", aufruf.nurAenderungen, "open the page showing only the fields that change");

  if (std::optional<Hilfe> hilfe = cli::leseMitCli11(app, argumente, [&app](const CLI::ParseError& fehler) {
        // When no command was recognised, this text naming the five commands replaces the
        // library's message; other parse errors keep their own, put on one line.
        if (app.get_subcommands().empty()) {
          return std::string("a command is required: list, diff, changes, history, report");
        }
        return cli::einzeilig(fehler.what());
      })) {
    return *std::move(hilfe);
  }
  aufruf.format = json ? Ausgabeformat::json : csv ? Ausgabeformat::csv : Ausgabeformat::tabelle;
  // require_subcommand(1) lets exactly one command through, so the last branch can take report
  // without asking.
  aufruf.befehl = liste->parsed()         ? Befehl::liste
                  : diff->parsed()        ? Befehl::diff
                  : aenderungen->parsed() ? Befehl::aenderungen
                  : historie->parsed()    ? Befehl::historie
                                          : Befehl::bericht;
  return aufruf;
}

// Arguments arrive as UTF-8 while the tables are searched in Windows-1252. A character that cannot
// be converted becomes a Bedienfehler led by the argument's name, such as "FELD: ...".
std::string inCp1252(const std::string& text, const char* name) {
  try {
    return cli::utf8ZuCp1252(text);
  } catch (const cli::Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string(name) + ": " + fehler.what());
  }
}

// "2002-2010" for consecutive years, else the years one by one.
std::string jahresliste(const std::vector<int>& jahre) {
  if (jahre.empty()) {
    return "none";
  }
  // Relies on ascending years without duplicates: 2002 to 2010 gives 2010 - 2002 + 1 = 9, which
  // matches nine entries. Were 2005 absent, there would be eight entries and the years would be
  // listed singly. One year alone comes out as "2010-2010".
  if (jahre.back() - jahre.front() + 1 == static_cast<int>(jahre.size())) {
    return std::to_string(jahre.front()) + "-" + std::to_string(jahre.back());
  }
  std::string text;
  for (const int jahr : jahre) {
    text += (text.empty() ? "" : ", ") + std::to_string(jahr);
  }
  return text;
}

// Reads the year and accepts it only if the data has it; the name, JAHR, JAHR1 or JAHR2, tells the
// user which argument was refused.
int pruefeJahr(const Bestand& bestand, const std::string& text, const char* name) {
  const int jahr = cli::leseJahr(text, name);
  const auto jahre = bestand.getJahre();
  if (std::find(jahre.begin(), jahre.end(), jahr) == jahre.end()) {
    throw Bedienfehler(std::string(name) + " " + std::to_string(jahr) + " is not supported (years " +
                       jahresliste(jahre) + ")");
  }
  return jahr;
}

// Returns the Bestand's own value for the type. An unknown one is answered with the list of known
// types, converted to UTF-8 to match the quoted argument.
Unterfallart pruefeUnterfallart(const Bestand& bestand, const std::string& text) {
  if (auto unterfallart = bestand.findUnterfallart(inCp1252(text, "UNTERFALLART"))) {
    return *unterfallart;
  }
  std::string bekannt;
  for (const Unterfallart& u : bestand.getUnterfallArten()) {
    bekannt += (bekannt.empty() ? "" : ", ") + utf8(u.getText().str());
  }
  throw Bedienfehler("unknown UNTERFALLART '" + text + "' (known: " + bekannt + ")");
}

// The commands that only query return from within the switch; report alone breaks out of it,
// because it has a file to write first.
Ergebnis fuehreBefehlAus(const Aufruf& aufruf, const Bestand& bestand) {
  switch (aufruf.befehl) {
    case Befehl::liste: {
      const Unterfallart unterfallart = pruefeUnterfallart(bestand, aufruf.unterfallart);
      const int jahr = pruefeJahr(bestand, aufruf.jahr1, "JAHR");
      return listeErgebnis(aufruf.unterfallart, jahr, bestand.findFelder(unterfallart, jahr));
    }
    case Befehl::diff: {
      const Unterfallart unterfallart = pruefeUnterfallart(bestand, aufruf.unterfallart);
      const int jahr1 = pruefeJahr(bestand, aufruf.jahr1, "JAHR1");
      const int jahr2 = pruefeJahr(bestand, aufruf.jahr2, "JAHR2");
      return diffErgebnis(aufruf.unterfallart, jahr1, jahr2,
                          vergleiche(bestand.findFelder(unterfallart, jahr1), bestand.findFelder(unterfallart, jahr2)));
    }
    case Befehl::aenderungen: {
      const auto jahre = bestand.getJahre();
      // Without any year, front() and back() below would be undefined, so the answer is an empty
      // one with both years 0.
      if (jahre.empty()) {
        return aenderungenErgebnis(0, 0, {});
      }
      const int jahr1 = aufruf.jahr1.empty() ? jahre.front() : pruefeJahr(bestand, aufruf.jahr1, "JAHR1");
      const int jahr2 = aufruf.jahr2.empty() ? jahre.back() : pruefeJahr(bestand, aufruf.jahr2, "JAHR2");
      // Equal years pass: the range then holds one year, which gives no step and so no changes.
      if (jahr1 > jahr2) {
        throw Bedienfehler("JAHR1 " + std::to_string(jahr1) + " is after JAHR2 " + std::to_string(jahr2) +
                           " (give the earlier year first)");
      }
      std::vector<int> bereich;
      // Keeps the years the data really has, in their order. If 2003 were absent, 2002 and 2004
      // would become neighbours and be compared directly.
      std::copy_if(jahre.begin(), jahre.end(), std::back_inserter(bereich),
                   [&](int jahr) { return jahr >= jahr1 && jahr <= jahr2; });
      return aenderungenErgebnis(jahr1, jahr2, jahreswechsel(bestand, bereich));
    }
    case Befehl::historie: {
      const auto jahre = bestand.getJahre();
      const auto verlauf = historie(bestand, inCp1252(aufruf.feld, "FELD"), jahre);
      // The history has an item for each year even where the field is absent, so an unknown id
      // shows only in all items being empty. One year with an entry is enough for an answer.
      if (std::all_of(verlauf.begin(), verlauf.end(), [](const Historienjahr& j) { return j.eintraege.empty(); })) {
        throw Bedienfehler("field '" + aufruf.feld + "' is on no form in " + jahresliste(jahre));
      }
      return historieErgebnis(aufruf.feld, verlauf);
    }
    case Befehl::bericht: break;
  }
  // Collected before the file is opened, since opening empties an existing file: an exception from
  // the tables at this point leaves the old report as it was.
  const Berichtsdaten daten = sammleBericht(bestand);
  // Binary mode keeps the line ends as LF on Windows too.
  std::ofstream datei(aufruf.datei, std::ios::binary | std::ios::trunc);
  datei << berichtHtml(daten, aufruf.nurAenderungen ? Berichtsansicht::aenderungen : Berichtsansicht::alle);
  // Closing flushes what is still buffered and sets the fail state if that does not work, so the
  // one test below covers opening, writing and flushing. Without it a full disk could go
  // unnoticed.
  datei.close();
  if (!datei) {
    throw Bedienfehler("cannot write '" + aufruf.datei + "'");
  }
  return zaehlungErgebnis(aufruf.datei, daten);
}

}  // namespace

// The answer goes to ausgabe and messages go to fehler, each led by the program's name. The whole
// answer is built as a string before it is written, so a command that throws leaves ausgabe empty.
int fuehreAus(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler) {
  const auto melde = [&fehler](const std::string& text, int status) {
    fehler << "feldpflege: " << text << '\n';
    return status;
  };
  try {
    auto gelesen = leseArgumente(argumente);
    if (const auto* hilfe = std::get_if<Hilfe>(&gelesen)) {
      ausgabe << hilfe->text;
      return statusBeantwortet;
    }
    const Aufruf aufruf = std::get<Aufruf>(std::move(gelesen));
    // Built only once the arguments are read, so help and wrong usage do without the tables, and
    // inside the try block, so an exception while opening them is reported as well.
    const Bestand bestand;
    ausgabe << darstellung(fuehreBefehlAus(aufruf, bestand), aufruf.format);
    return statusBeantwortet;
  } catch (const Bedienfehler& bedienfehler) {
    // Passed on without conversion, unlike below: these messages quote arguments that are UTF-8
    // already.
    return melde(bedienfehler.what(), statusBedienfehler);
  } catch (const std::exception& ausnahme) {
    // The tables' messages are Windows-1252.
    return melde(utf8(ausnahme.what()), statusTabellenFehler);
  }
}

}  // namespace feldstamm::pflege
