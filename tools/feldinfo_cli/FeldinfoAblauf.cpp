#include "tools/feldinfo_cli/FeldinfoAblauf.h"

#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/feldinfo_cli/Abfragehinweise.h"
#include "tools/feldinfo_cli/Abfragen.h"
#include "tools/feldinfo_cli/Abzug.h"
#include "tools/feldinfo_cli/Abzugsvergleich.h"
#include "tools/feldinfo_cli/DebugLogSink.h"
#include "tools/feldinfo_cli/FeldinfoArgumente.h"
#include "tools/feldinfo_cli/FeldinfoAusgabe.h"
#include "tools/feldinfo_cli/Feldquelle.h"
#include "tools/feldinfo_cli/PluginWirt.h"
#include "tools/kommandozeile/Steuerzeichen.h"
#include "tools/kommandozeile/Tabelle.h"

namespace feldstamm::cli {
namespace {

// Set by the build from the project's version.
constexpr const char* programmVersion = FELDINFO_VERSION;

void schreibe(std::ostream& ausgabe, const Aufruf& aufruf, const nlohmann::ordered_json& json,
              const std::string& text) {
  if (aufruf.json) {
    ausgabe << maskiereJsonSteuerzeichen(json.dump()) << '\n';
  } else {
    ausgabe << text;
  }
}

// The hints on a query, each one line on standard error after the answer.
void weiseHin(std::ostream& fehler, const PluginWirt& wirt, const kova::service::FeldInfoDatenService& service,
              const Aufruf& aufruf, const std::vector<std::string>& nichtGefunden) {
  for (const std::string& hinweis :
       abfrageHinweise(wirt.getRegistrierung(), service, aufruf.befehl, aufruf.abfrage, nichtGefunden)) {
    fehler << meldungszeile("feldinfo", "hint: " + hinweis);
  }
  fehler << std::flush;
}

// How many field ids are asked and written at a time, so that memory stays
// bounded whatever the number of ids; the first block, read before the
// plug-in is loaded, sets the table's column widths, which for every input
// within it are those of the whole table.
constexpr std::size_t blockFelder = 4096;
constexpr std::size_t blockBytes = std::size_t{256} * 1024;

// Asks and writes the field ids of `quelle` block by block, starting with
// `block`: a table whose header and columns come from the first block, or
// one JSON object whose "results" are written as they come and which is
// closed at the end. A fault of standard input ends it with a Bedienfehler,
// the JSON left open: what was written is not the whole answer. The hints
// on the ids of a block that were not found follow that block; a hint on
// the query as a whole (its sub-case type or year), which stands instead of
// them, follows the answer.
template <typename Frage, typename Json, typename Zeilen>
int beantworteFelder(std::ostream& ausgabe, std::ostream& meldungen, const PluginWirt& wirt,
                     const kova::service::FeldInfoDatenService& service, const Aufruf& aufruf, Feldquelle& quelle,
                     std::vector<FeldAngabe> block, Frage frage, Json json, Zeilen zeilen,
                     std::vector<std::string> kopf) {
  const bool hinweisAufDieAbfrage =
      !abfrageHinweise(wirt.getRegistrierung(), service, aufruf.befehl, aufruf.abfrage, {}).empty();
  bool fehler = false;
  bool erstesErgebnis = true;
  std::vector<std::size_t> breiten;
  if (aufruf.json) {
    std::string anfang = maskiereJsonSteuerzeichen(abfrageJson(aufruf.abfrage).dump());
    anfang.pop_back();  // the object goes on with the results
    ausgabe << anfang << ",\"results\":[";
  }
  for (bool erster = true; (erster || !block.empty()) && ausgabe; erster = false) {
    const auto antworten = frage(block);
    fehler = fehler || hatFehler(antworten);
    if (aufruf.json) {
      for (const auto& ergebnis : json(antworten)) {
        ausgabe << (erstesErgebnis ? "" : ",") << maskiereJsonSteuerzeichen(ergebnis.dump());
        erstesErgebnis = false;
      }
    } else {
      auto reihen = zeilen(antworten);
      if (erster) {
        reihen.insert(reihen.begin(), kopf);
        breiten = spaltenbreiten(reihen);
      }
      ausgabe << tabelle(reihen, breiten);
    }
    if (!hinweisAufDieAbfrage) {
      std::vector<std::string> nichtGefunden;
      for (const auto& antwort : antworten) {
        if (!antwort.wert && !antwort.fehler) {
          nichtGefunden.push_back(antwort.feld);
        }
      }
      weiseHin(meldungen, wirt, service, aufruf, nichtGefunden);
    }
    block = quelle.naechste(blockFelder, blockBytes);
  }
  if (aufruf.json) {
    ausgabe << "]}\n";
  }
  if (hinweisAufDieAbfrage) {
    weiseHin(meldungen, wirt, service, aufruf, {});
  }
  return fehler ? statusPluginFehler : statusBeantwortet;
}

int fuehreBefehlAus(const Aufruf& aufruf, Feldquelle& quelle, std::vector<FeldAngabe> block, std::ostream& ausgabe,
                    std::ostream& fehler) {
  if (aufruf.befehl == Befehl::vergleich) {
    return vergleicheAbzuege(aufruf.altPfad, aufruf.neuPfad, aufruf.json, ausgabe);
  }
  // Read before the plug-in is loaded: a fault in them is a usage error.
  std::vector<std::string> weitereFelder;
  for (const std::string& datei : aufruf.feldDateien) {
    const auto gelesen = leseFeldDatei(datei);
    weitereFelder.insert(weitereFelder.end(), gelesen.begin(), gelesen.end());
  }
  const PluginWirt wirt(aufruf.pluginPfad ? *aufruf.pluginPfad : PluginWirt::standardPfad(),
                        aufruf.unsicheresPlugin ? Rechtepruefung::auslassen : Rechtepruefung::pruefen);
  if (aufruf.befehl == Befehl::abzug) {
    const Registrierungsergebnis registrierung = wirt.getRegistrierung();
    for (const std::string& zeile :
         abzugZeilen(wirt.holeService(), registrierung, abfrageraumVon(registrierung, weitereFelder))) {
      ausgabe << zeile << '\n';
    }
    return statusBeantwortet;
  }
  if (aufruf.befehl == Befehl::registrierung || aufruf.befehl == Befehl::version) {
    const Registrierungsergebnis registrierung = wirt.getRegistrierung();
    if (aufruf.befehl == Befehl::version) {
      schreibe(ausgabe, aufruf, versionJson(programmVersion, registrierung),
               versionText(programmVersion, registrierung));
    } else {
      schreibe(ausgabe, aufruf, registrierungJson(registrierung), registrierungText(registrierung));
    }
    return statusBeantwortet;
  }
  const auto& service = wirt.holeService();
  const Abfrage& abfrage = aufruf.abfrage;
  switch (aufruf.befehl) {
    case Befehl::formulare: {
      const FormulareAntwort antwort = frageFormulare(service, abfrage);
      schreibe(ausgabe, aufruf, formulareJson(abfrage, antwort), formulareText(antwort));
      weiseHin(fehler, wirt, service, aufruf, {});
      return antwort.fehler ? statusPluginFehler : statusBeantwortet;
    }
    case Befehl::formular:
      return beantworteFelder(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FeldAngabe>& felder) { return frageFormular(service, abfrage, felder); },
          formularErgebnisseJson, formularZeilen, formularKopf());
    case Befehl::format:
      return beantworteFelder(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FeldAngabe>& felder) { return frageFormat(service, abfrage, felder); },
          formatErgebnisseJson, formatZeilen, formatKopf());
    case Befehl::meta:
      return beantworteFelder(
          ausgabe, fehler, wirt, service, aufruf, quelle, std::move(block),
          [&](const std::vector<FeldAngabe>& felder) { return frageMeta(service, abfrage, felder); },
          metaErgebnisseJson, metaZeilen, metaKopf());
    case Befehl::registrierung:
    case Befehl::version:
    case Befehl::abzug:
    case Befehl::vergleich: break;
  }
  return statusBeantwortet;
}

// The run up to the answer; usage and load errors are reported through
// `melde`.
template <typename Melde>
int fuehreAusOhneAbschluss(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe,
                           std::ostream& fehler, Melde melde) {
  Aufruf aufruf;
  std::optional<Feldquelle> quelle;
  std::vector<FeldAngabe> block;
  try {
    auto gelesen = leseArgumente(argumente);
    if (const auto* hilfe = std::get_if<Hilfe>(&gelesen)) {
      ausgabe << hilfe->text;
      return statusBeantwortet;
    }
    aufruf = std::get<Aufruf>(std::move(gelesen));
    // The first block of standard input is read before the plug-in is
    // loaded, so that a fault in it is a usage error like one on the command
    // line.
    quelle.emplace(aufruf.abfrage.felder, eingabe);
    block = quelle->naechste(blockFelder, blockBytes);
  } catch (const Bedienfehler& bedienfehler) {
    if (!bedienfehler.getNutzungszeile().empty()) {
      fehler << bedienfehler.getNutzungszeile() << '\n';
    }
    return melde(bedienfehler.what());
  }

  // Installed before the plug-in is loaded and removed after it is unloaded,
  // so that the log calls of loading and unloading are seen too.
  std::optional<DebugLogSink> debug;
  if (aufruf.debug) {
    debug.emplace(fehler);
  }
  try {
    return fuehreBefehlAus(aufruf, *quelle, std::move(block), ausgabe, fehler);
  } catch (const Ladefehler& ladefehler) {
    return melde(ladefehler.what());
  } catch (const Bedienfehler& bedienfehler) {
    // of a file of field ids, or of standard input after the first block
    ausgabe.flush();
    return melde(bedienfehler.what());
  }
}

}  // namespace

int fuehreAus(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe,
              std::ostream& fehler) {
  const auto melde = [&fehler](const std::string& text) {
    fehler << meldungszeile("feldinfo", text) << std::flush;
    return statusBedienfehler;
  };
  try {
    const int status = fuehreAusOhneAbschluss(argumente, eingabe, ausgabe, fehler, melde);
    // An answer that did not reach its reader is no answer.
    ausgabe.flush();
    if (!ausgabe) {
      return melde("cannot write to standard output");
    }
    return status;
  } catch (const std::bad_alloc&) {
    // A message that needs no memory.
    fehler << "feldinfo: out of memory\n" << std::flush;
  } catch (const std::exception& ausnahme) {
    melde(std::string("unexpected error: ") + ausnahme.what());
  } catch (...) {
    fehler << "feldinfo: unexpected error of unknown type\n" << std::flush;
  }
  return statusBedienfehler;
}

}  // namespace feldstamm::cli
