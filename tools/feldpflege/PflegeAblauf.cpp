/*
 * Runs one command of feldpflege from its arguments to the exit status. fuehreAus() has the
 * arguments parsed, sets up the data and passes both to fuehreBefehlAus(), which checks years,
 * sub-case type and field against the data and returns an Ergebnis to be written in the chosen
 * format. Faults travel as exceptions up to fuehreAus(), which turns them into a message and a
 * status. Arguments are UTF-8 and the data is Windows-1252, so text is converted for a lookup and
 * back again for messages.
 */
#include "tools/feldpflege/PflegeAblauf.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <variant>

#include "tools/feldpflege/Bericht.h"
#include "tools/feldpflege/Bestand.h"
#include "tools/feldpflege/PflegeArgumente.h"
#include "tools/feldpflege/PflegeAusgabe.h"
#include "tools/feldpflege/Spalten.h"
#include "tools/feldpflege/Vergleich.h"
#include "tools/kommandozeile/Bedienfehler.h"
#include "tools/kommandozeile/Dateiausgabe.h"
#include "tools/kommandozeile/Hinweise.h"
#include "tools/kommandozeile/Steuerzeichen.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::pflege {
namespace {

using cli::Bedienfehler;
using cli::Hilfe;

// `name` is the argument's name in the usage; put before the converter's message, it tells the
// user which argument could not be converted.
std::string inCp1252(const std::string& text, const char* name) {
  try {
    return cli::utf8ZuCp1252(text);
  } catch (const cli::Konvertierungsfehler& fehler) {
    throw Bedienfehler(std::string(name) + ": " + fehler.what());
  }
}

// Reads the year first and then requires it to be one of the data's years. The sub-case type goes
// along so that a swap of the two arguments can be named.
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
  // The lookup takes Windows-1252, while the message below shows the argument as given and the
  // known types converted to UTF-8.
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
  // Gathers the ids in UTF-8, as `feld` is, and keeps each one once, although a field can turn up
  // in several years and forms.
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
  const auto bekannt = [&](const std::string& kennung) {
    return std::find(bekannte.begin(), bekannte.end(), kennung) != bekannte.end();
  };
  if (std::optional<std::string> gemeint = cli::gemeintesFeld(feld, bekannte, bekannt)) {
    return meldung + "; " + cli::meintenSie(*gemeint);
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
    case Befehl::aenderungen: {
      const auto jahre = bestand.getJahre();
      // There is nothing to compare without years, and front() and back() below need at least one.
      if (jahre.empty()) {
        return aenderungenErgebnis(0, 0, {});
      }
      // An omitted JAHR1 means the first year, an omitted JAHR2 the last; a given year is checked.
      const int jahr1 = aufruf.jahr1.empty() ? jahre.front() : pruefeJahr(bestand, aufruf, aufruf.jahr1, "JAHR1");
      const int jahr2 = aufruf.jahr2.empty() ? jahre.back() : pruefeJahr(bestand, aufruf, aufruf.jahr2, "JAHR2");
      // Equal years pass and leave a range of one year.
      if (jahr1 > jahr2) {
        throw Bedienfehler("JAHR1 " + std::to_string(jahr1) + " is after JAHR2 " + std::to_string(jahr2) +
                           " (give the earlier year first)");
      }
      // Filtered from the data's years rather than counted up, so it holds no year that the data
      // lacks. With data for 2002 to 2010, the range 2004 to 2006 gives 2004, 2005 and 2006.
      std::vector<int> bereich;
      std::copy_if(jahre.begin(), jahre.end(), std::back_inserter(bereich),
                   [&](int jahr) { return jahr >= jahr1 && jahr <= jahr2; });
      return aenderungenErgebnis(jahr1, jahr2, jahreswechsel(bestand, bereich));
    }
    case Befehl::historie: {
      const auto jahre = bestand.getJahre();
      const auto verlauf = historie(bestand, inCp1252(aufruf.feld, "FELD"), jahre);
      // The field is unknown if no year has an entry for it; single years without one stay in the
      // answer.
      if (std::all_of(verlauf.begin(), verlauf.end(), [](const Historienjahr& j) { return j.eintraege.empty(); })) {
        throw Bedienfehler(unbekanntesFeld(bestand, aufruf.feld, jahre));
      }
      return historieErgebnis(aufruf.feld, verlauf);
    }
    case Befehl::bericht: break;
  }
  const Berichtsdaten daten = sammleBericht(bestand);
  // The file comes first: if writing it throws, no counts are printed.
  cli::ersetzeDatei(aufruf.datei,
                    berichtHtml(daten, aufruf.nurAenderungen ? Berichtsansicht::aenderungen : Berichtsansicht::alle));
  return zaehlungErgebnis(aufruf.datei, daten);
}

}  // namespace

int fuehreAus(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler) {
  // Hands the status back, so that a fault is reported and returned in one statement.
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
      // Comes before the data is set up, so a bad name ends the run before any table is asked.
      pruefeDateiname(aufruf);
      const Bestand bestand;
      // The answer is a finished string before its first byte goes out, so a fault on the way
      // leaves standard output empty.
      ausgabe << darstellung(fuehreBefehlAus(aufruf, bestand), aufruf.format);
    }
  } catch (const Bedienfehler& bedienfehler) {
    if (!bedienfehler.getNutzungszeile().empty()) {
      fehler << bedienfehler.getNutzungszeile() << '\n';
    }
    return melde(bedienfehler.what(), statusBedienfehler);
  } catch (const std::bad_alloc&) {
    // A fixed text, since putting a message together could need memory again. This handler must
    // stand before the one for std::exception, the base class, which would otherwise take it.
    fehler << "feldpflege: out of memory\n" << std::flush;
    return statusBedienfehler;
  } catch (const std::exception& ausnahme) {
    // The tables' messages are Windows-1252.
    status = melde(utf8(ausnahme.what()), statusTabellenFehler);
  }
  // An answer that did not reach its reader is no answer.
  ausgabe.flush();
  // Help text and table faults come through here too; a failed write then replaces their status
  // with statusBedienfehler.
  if (!ausgabe) {
    return melde("cannot write to standard output", statusBedienfehler);
  }
  return status;
}

}  // namespace feldstamm::pflege
