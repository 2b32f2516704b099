#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/kommandozeile/Bedienfehler.h"

namespace feldstamm::cli {

// The commands of the program.
enum class Befehl {
  registrierung,  // "register": what the plug-in registered
  formulare,      // "forms": getFormulare
  formular,       // "form": getFormularFuerFeld per field
  format,         // "format": getFeldFormat per field
  meta,           // "meta": getKennzahlMetaInformation per field
  version,        // "--version": the program's version and the plug-in's two version texts
  abzug,          // "dump": every query of the query space (Abzug.h)
  vergleich,      // "diff": two dumps compared (Abzugsvergleich.h)
};

// The arguments of a query command, as given and as the plug-in gets them.
struct Abfrage {
  std::string unterfallartUtf8;     // UNTERFALLART as given, for the output
  std::string unterfallart;         // the same in Windows-1252, for Unterfallart(const char*)
  int jahr = 0;                     // JAHR, for Veranlagungszeitraum(jahr, "YYYY")
  std::vector<std::string> felder;  // FELD... as given (UTF-8); "-" still stands for standard input
  std::uint32_t lfdNr = 0;          // --lfdnr: running number of the form copy (0 counts as 1)
  std::uint32_t zeile = 0;          // --zeile: line index (0 counts as 1)
};

// One run of the program as the command line asks for it.
struct Aufruf {
  Befehl befehl = Befehl::registrierung;  // the command
  std::optional<std::string> pluginPfad;  // --plugin, a file path passed on unchanged; none: the default
  bool json = false;                      // --json: one JSON object instead of a table
  bool debug = false;                     // --debug: the plug-in's log calls on standard error
  bool unsicheresPlugin = false;          // --allow-unsafe-plugin: load a plug-in that others could change
  Abfrage abfrage;                        // the query's arguments; empty for "register"
  std::vector<std::string> feldDateien;   // dump --fields FILE...: more field ids to ask about
  std::string altPfad;                    // diff OLD
  std::string neuPfad;                    // diff NEW
};

// Reads the command line without the program name. Throws Bedienfehler with
// a one-line message for every fault: unknown command or option (also where
// no command follows), missing or surplus arguments, --version together with
// a command, a malformed number, text that is not valid UTF-8 or not
// representable in Windows-1252.
std::variant<Aufruf, Hilfe> leseArgumente(const std::vector<std::string>& argumente);

// A field id as given (UTF-8) and as the plug-in gets it (Windows-1252).
struct FeldAngabe {
  std::string utf8;    // for the output
  std::string cp1252;  // for the query
};

// The field ids of a query all at once (Feldquelle, which answers them as
// they come, for the rules): every "-" is replaced by the lines of `eingabe`.
// Throws Bedienfehler for a field id that cannot be converted to
// Windows-1252 and for standard input that cannot be read.
std::vector<FeldAngabe> leseFelder(const std::vector<std::string>& argumente, std::istream& eingabe);

}  // namespace feldstamm::cli
