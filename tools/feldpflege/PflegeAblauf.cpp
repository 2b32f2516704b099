#include "tools/feldpflege/PflegeAblauf.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <variant>

#include "tools/feldpflege/Bericht.h"
#include "tools/feldpflege/Bestand.h"
#include "tools/feldpflege/PflegeAusgabe.h"
#include "tools/feldpflege/Spalten.h"
#include "tools/feldpflege/Vergleich.h"
#include "tools/kommandozeile/Bedienfehler.h"
#include "tools/kommandozeile/Dateiausgabe.h"
#include "tools/kommandozeile/Hinweise.h"
#include "tools/kommandozeile/Optionsleser.h"
#include "tools/kommandozeile/Steuerzeichen.h"
#include "tools/kommandozeile/Zahlen.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::pflege {
namespace {

using cli::Bedienfehler;
using cli::Hilfe;

enum class Befehl { liste, diff, historie, bericht };

struct Aufruf {
  Befehl befehl = Befehl::liste;
  Ausgabeformat format = Ausgabeformat::tabelle;
  std::string unterfallart;  // UNTERFALLART as given (UTF-8)
  std::string jahr1;         // JAHR, or JAHR1 of diff
  std::string jahr2;         // JAHR2 of diff
  std::string feld;          // FELD of history (UTF-8)
  std::string datei;         // --html FILE of report
};

// Set by the build from the project's version.
constexpr const char* programmVersion = FELDPFLEGE_VERSION;

std::string hilfeSchluss() {
  return cli::hilfeSchluss({"feldpflege list 58 2010", "feldpflege --csv list 57 2002", "feldpflege diff 58 2004 2005",
                            "feldpflege --json diff 58 2009 2010", "feldpflege history 54",
                            "feldpflege report --html report.html", "feldpflege --version"},
                           {{statusBeantwortet, "the command ran"},
                            {statusTabellenFehler, "a table threw"},
                            {statusBedienfehler,
                             "usage error (unknown command, option, year, sub-case type or "
                             "field), a file that could not be written, or output that could "
                             "not be written"}});
}

std::variant<Aufruf, Hilfe> leseArgumente(const std::vector<std::string>& argumente) {
  CLI::App app("Shows the feldstamm plug-in's built-in fields by year, as its tables answer.", "feldpflege");
  cli::richteBefehlszeileEin(app);
  app.footer(hilfeSchluss());
  Aufruf aufruf;
  bool json = false;
  bool csv = false;
  bool version = false;
  auto* jsonFlag = app.add_flag("--json", json, "write one JSON object instead of a table");
  app.add_flag("--csv", csv, "write CSV instead of a table")->excludes(jsonFlag);
  app.add_flag("--version", version, "print the version of this program");

  const std::string unterfallartHilfe = "sub-case type, such as 57 or 58";
  const std::string jahrHilfe = std::string("assessment year, ") + cli::jahrHilfe;
  auto* liste = cli::fuegeBefehlHinzu(app, "list", "every field of the sub-case type's forms in a year",
                                      {"feldpflege list 58 2010", "feldpflege --csv list 57 2002"});
  liste->add_option("UNTERFALLART", aufruf.unterfallart, unterfallartHilfe)->required();
  liste->add_option("JAHR", aufruf.jahr1, jahrHilfe)->required();
  auto* diff = cli::fuegeBefehlHinzu(app, "diff", "the fields added, removed and changed from one year to another",
                                     {"feldpflege diff 58 2004 2005", "feldpflege --json diff 58 2009 2010"});
  diff->add_option("UNTERFALLART", aufruf.unterfallart, unterfallartHilfe)->required();
  diff->add_option("JAHR1", aufruf.jahr1, "the earlier year, " + std::string(cli::jahrHilfe))->required();
  diff->add_option("JAHR2", aufruf.jahr2, "the later year, " + std::string(cli::jahrHilfe))->required();
  auto* historie = cli::fuegeBefehlHinzu(app, "history", "one field in every year: its forms and metadata",
                                         {"feldpflege history 54", "feldpflege --csv history BERATER_PLZ"});
  historie->add_option("FELD", aufruf.feld, "field id, such as 09 or BERATER_PLZ")->required();
  auto* bericht = cli::fuegeBefehlHinzu(app, "report", "writes an HTML page of every form's fields by year",
                                        {"feldpflege report --html report.html"});
  bericht->add_option("--html", aufruf.datei, "the HTML file to write (replaced whole)")->required()->type_name("FILE");

  if (std::optional<Hilfe> hilfe = cli::leseBefehlszeile(app, argumente)) {
    return *std::move(hilfe);
  }
  const CLI::App* befehl = cli::gegebenerBefehl(app);
  if (version && befehl != nullptr) {
    throw Bedienfehler("--version takes no command, not '" + befehl->get_name() + "'");
  }
  if (version) {
    return Hilfe{std::string("feldpflege ") + programmVersion + "\n"};
  }
  if (befehl == nullptr) {
    throw cli::fehlenderBefehl(app);
  }
  aufruf.format = json ? Ausgabeformat::json : csv ? Ausgabeformat::csv : Ausgabeformat::tabelle;
  aufruf.befehl = liste->parsed()      ? Befehl::liste
                  : diff->parsed()     ? Befehl::diff
                  : historie->parsed() ? Befehl::historie
                                       : Befehl::bericht;
  return aufruf;
}

std::string inCp1252(const std::string& text, const char* name) {
  try {
    return cli::utf8ZuCp1252(text);
  } catch (const cli::Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string(name) + ": " + fehler.what());
  }
}

int pruefeJahr(const Bestand& bestand, const Aufruf& aufruf, const std::string& text, const char* name) {
  const int jahr = cli::leseJahrMitHinweis(aufruf.unterfallart, text, name);
  const auto jahre = bestand.getJahre();
  if (std::find(jahre.begin(), jahre.end(), jahr) == jahre.end()) {
    throw Bedienfehler(cli::jahrNichtUnterstuetzt(name, jahr, jahre));
  }
  return jahr;
}

Unterfallart pruefeUnterfallart(const Bestand& bestand, const Aufruf& aufruf) {
  const std::string& text = aufruf.unterfallart;
  if (auto unterfallart = bestand.findUnterfallart(inCp1252(text, "UNTERFALLART"))) {
    return *unterfallart;
  }
  std::vector<std::string> bekannte;
  for (const Unterfallart& u : bestand.getUnterfallArten()) {
    bekannte.push_back(utf8(u.getText().str()));
  }
  throw Bedienfehler(cli::unterfallartNichtUnterstuetzt(text, bekannte));
}

// "field '9' is on no form in 2002-2010", with the field meant where it is
// one the data has.
std::string unbekanntesFeld(const Bestand& bestand, const std::string& feld, const std::vector<int>& jahre) {
  std::string meldung = "field '" + feld + "' is on no form in " + cli::jahresliste(jahre);
  std::vector<std::string> bekannte;
  for (const int jahr : jahre) {
    for (const Unterfallart& unterfallart : bestand.getUnterfallArten()) {
      for (const FeldEintrag& eintrag : bestand.findFelder(unterfallart, jahr)) {
        const std::string kennung = utf8(eintrag.feldkennung);
        if (std::find(bekannte.begin(), bekannte.end(), kennung) == bekannte.end()) {
          bekannte.push_back(kennung);
        }
      }
    }
  }
  for (const std::string& vorschlag : cli::feldVorschlaege(feld)) {
    if (std::find(bekannte.begin(), bekannte.end(), vorschlag) != bekannte.end()) {
      return meldung + "; " + cli::meintenSie(vorschlag);
    }
  }
  if (auto naechstes = cli::naechstesFeld(feld, bekannte)) {
    return meldung + "; " + cli::meintenSie(*naechstes);
  }
  return meldung;
}

// The report's file name is echoed in the output, which is UTF-8 text.
void pruefeDateiname(const Aufruf& aufruf) {
  if (aufruf.befehl != Befehl::bericht) {
    return;
  }
  try {
    cli::pruefeUtf8(aufruf.datei);
  } catch (const cli::Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string("--html: ") + fehler.what());
  }
}

Ergebnis fuehreBefehlAus(const Aufruf& aufruf, const Bestand& bestand) {
  switch (aufruf.befehl) {
    case Befehl::liste: {
      // The year first, as feldinfo reads it: a swap is named there.
      const int jahr = pruefeJahr(bestand, aufruf, aufruf.jahr1, "JAHR");
      const Unterfallart unterfallart = pruefeUnterfallart(bestand, aufruf);
      return listeErgebnis(aufruf.unterfallart, jahr, bestand.findFelder(unterfallart, jahr));
    }
    case Befehl::diff: {
      const int jahr1 = pruefeJahr(bestand, aufruf, aufruf.jahr1, "JAHR1");
      const int jahr2 = pruefeJahr(bestand, aufruf, aufruf.jahr2, "JAHR2");
      const Unterfallart unterfallart = pruefeUnterfallart(bestand, aufruf);
      return diffErgebnis(aufruf.unterfallart, jahr1, jahr2,
                          vergleiche(bestand.findFelder(unterfallart, jahr1), bestand.findFelder(unterfallart, jahr2)));
    }
    case Befehl::historie: {
      const auto jahre = bestand.getJahre();
      const auto verlauf = historie(bestand, inCp1252(aufruf.feld, "FELD"), jahre);
      if (std::all_of(verlauf.begin(), verlauf.end(), [](const Historienjahr& j) { return j.eintraege.empty(); })) {
        throw Bedienfehler(unbekanntesFeld(bestand, aufruf.feld, jahre));
      }
      return historieErgebnis(aufruf.feld, verlauf);
    }
    case Befehl::bericht: break;
  }
  const Berichtsdaten daten = sammleBericht(bestand);
  cli::ersetzeDatei(aufruf.datei, berichtHtml(daten));
  return zaehlungErgebnis(aufruf.datei, daten);
}

}  // namespace

int fuehreAus(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler) {
  const auto melde = [&fehler](const std::string& text, int status) {
    fehler << cli::meldungszeile("feldpflege", text) << std::flush;
    return status;
  };
  int status = statusBeantwortet;
  try {
    auto gelesen = leseArgumente(argumente);
    if (const auto* hilfe = std::get_if<Hilfe>(&gelesen)) {
      ausgabe << hilfe->text;
    } else {
      const Aufruf aufruf = std::get<Aufruf>(std::move(gelesen));
      pruefeDateiname(aufruf);
      const Bestand bestand;
      ausgabe << darstellung(fuehreBefehlAus(aufruf, bestand), aufruf.format);
    }
  } catch (const Bedienfehler& bedienfehler) {
    if (!bedienfehler.getNutzungszeile().empty()) {
      fehler << bedienfehler.getNutzungszeile() << '\n';
    }
    return melde(bedienfehler.what(), statusBedienfehler);
  } catch (const std::bad_alloc&) {
    fehler << "feldpflege: out of memory\n" << std::flush;
    return statusBedienfehler;
  } catch (const std::exception& ausnahme) {
    // The tables' messages are Windows-1252.
    status = melde(utf8(ausnahme.what()), statusTabellenFehler);
  }
  // An answer that did not reach its reader is no answer.
  ausgabe.flush();
  if (!ausgabe) {
    return melde("cannot write to standard output", statusBedienfehler);
  }
  return status;
}

}  // namespace feldstamm::pflege
