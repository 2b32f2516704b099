#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tools/feldpflege/PflegeAusgabe.h"
#include "tools/kommandozeile/Bedienfehler.h"

namespace feldstamm::pflege {

// The commands of the program.
enum class Befehl { liste, diff, aenderungen, historie, bericht };

// One run of the program as the command line asks for it; the sub-case type,
// years and field as given, checked against the data when it runs.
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

// Reads the command line without the program name: the run it asks for, or
// the text that --help or --version asks for. Throws cli::Bedienfehler with a
// one-line message, worded as feldinfo words it, for every fault.
std::variant<Aufruf, cli::Hilfe> leseArgumente(const std::vector<std::string>& argumente);

}  // namespace feldstamm::pflege
