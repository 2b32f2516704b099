#include "tools/feldinfo_cli/FeldinfoAblauf.h"

#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

#include "tools/feldinfo_cli/Abfragehinweise.h"
#include "tools/feldinfo_cli/Abfragen.h"
#include "tools/feldinfo_cli/Abzug.h"
#include "tools/feldinfo_cli/Abzugsvergleich.h"
#include "tools/feldinfo_cli/DebugLogSink.h"
#include "tools/feldinfo_cli/FeldinfoArgumente.h"
#include "tools/feldinfo_cli/FeldinfoAusgabe.h"
#include "tools/feldinfo_cli/PluginWirt.h"
#include "tools/kommandozeile/Steuerzeichen.h"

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

template <typename Wert, typename Json, typename Text>
int antworte(std::ostream& ausgabe, std::ostream& fehler, const PluginWirt& wirt,
             const kova::service::FeldInfoDatenService& service, const Aufruf& aufruf,
             const std::vector<Antwort<Wert>>& antworten, Json json, Text text) {
  schreibe(ausgabe, aufruf, json(aufruf.abfrage, antworten), text(antworten));
  std::vector<std::string> nichtGefunden;
  for (const auto& antwort : antworten) {
    if (!antwort.wert && !antwort.fehler) {
      nichtGefunden.push_back(antwort.feld);
    }
  }
  weiseHin(fehler, wirt, service, aufruf, nichtGefunden);
  return hatFehler(antworten) ? statusPluginFehler : statusBeantwortet;
}

int fuehreBefehlAus(const Aufruf& aufruf, const std::vector<FeldAngabe>& felder, std::ostream& ausgabe,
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
  const PluginWirt wirt(aufruf.pluginPfad.value_or(PluginWirt::standardPfad()));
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
  switch (aufruf.befehl) {
    case Befehl::formulare: {
      const FormulareAntwort antwort = frageFormulare(service, aufruf.abfrage);
      schreibe(ausgabe, aufruf, formulareJson(aufruf.abfrage, antwort), formulareText(antwort));
      weiseHin(fehler, wirt, service, aufruf, {});
      return antwort.fehler ? statusPluginFehler : statusBeantwortet;
    }
    case Befehl::formular:
      return antworte(ausgabe, fehler, wirt, service, aufruf, frageFormular(service, aufruf.abfrage, felder),
                      formularAntwortenJson, formularText);
    case Befehl::format:
      return antworte(ausgabe, fehler, wirt, service, aufruf, frageFormat(service, aufruf.abfrage, felder),
                      formatAntwortenJson, formatText);
    case Befehl::meta:
      return antworte(ausgabe, fehler, wirt, service, aufruf, frageMeta(service, aufruf.abfrage, felder),
                      metaAntwortenJson, metaText);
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
  std::vector<FeldAngabe> felder;
  try {
    auto gelesen = leseArgumente(argumente);
    if (const auto* hilfe = std::get_if<Hilfe>(&gelesen)) {
      ausgabe << hilfe->text;
      return statusBeantwortet;
    }
    aufruf = std::get<Aufruf>(std::move(gelesen));
    // Standard input is read before the plug-in is loaded, so that a fault
    // in it is a usage error like one on the command line.
    felder = leseFelder(aufruf.abfrage.felder, eingabe);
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
    return fuehreBefehlAus(aufruf, felder, ausgabe, fehler);
  } catch (const Ladefehler& ladefehler) {
    return melde(ladefehler.what());
  } catch (const Bedienfehler& bedienfehler) {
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
