/*
 * Carries one feldinfo command from its argument list to an exit status. fuehreAus parses the
 * arguments, reads the fields, installs the debug sink if asked for and hands over to
 * fuehreBefehlAus, which loads the plug-in, puts the question to it and prints the result. Usage
 * and load failures go to the error stream, while an error kept in an answer still lets the output
 * be written and shows in the status.
 */
#include "tools/feldinfo_cli/Programm.h"

#include <istream>
#include <optional>
#include <ostream>

#include "tools/feldinfo_cli/Abfragen.h"
#include "tools/feldinfo_cli/Argumente.h"
#include "tools/feldinfo_cli/Ausgabe.h"
#include "tools/feldinfo_cli/DebugLogSink.h"
#include "tools/feldinfo_cli/PluginWirt.h"

namespace feldstamm::cli {
namespace {

// Both forms are already built when this is called; aufruf.json just selects which one is written.
void schreibe(std::ostream& ausgabe, const Aufruf& aufruf, const nlohmann::ordered_json& json,
              const std::string& text) {
  if (aufruf.json) {
    // dump() without an indent gives a single line, ended here; the text form below gets no
    // newline added.
    ausgabe << json.dump() << '\n';
  } else {
    ausgabe << text;
  }
}

template <typename Wert, typename Json, typename Text>
int antworte(std::ostream& ausgabe, const Aufruf& aufruf, const std::vector<Antwort<Wert>>& antworten, Json json,
             Text text) {
  // The answers are written before the status is chosen, so one failed field does not suppress the
  // others.
  schreibe(ausgabe, aufruf, json(aufruf.abfrage, antworten), text(antworten));
  return hatFehler(antworten) ? statusPluginFehler : statusBeantwortet;
}

int fuehreBefehlAus(const Aufruf& aufruf, const std::vector<FeldAngabe>& felder, std::ostream& ausgabe) {
  // Must outlive the service reference and the answers below; as the first local it is destroyed
  // last.
  const PluginWirt wirt(aufruf.pluginPfad.value_or(PluginWirt::standardPfad()));
  if (aufruf.befehl == Befehl::registrierung) {
    const Registrierungsergebnis registrierung = wirt.getRegistrierung();
    schreibe(ausgabe, aufruf, registrierungJson(registrierung), registrierungText(registrierung));
    return statusBeantwortet;
  }
  // Fetched after the registration command has returned, because holeService throws for a plug-in
  // without a service extension, whose registration can still be shown.
  const auto& service = wirt.holeService();
  switch (aufruf.befehl) {
    case Befehl::formulare: {
      const FormulareAntwort antwort = frageFormulare(service, aufruf.abfrage);
      schreibe(ausgabe, aufruf, formulareJson(aufruf.abfrage, antwort), formulareText(antwort));
      return antwort.fehler ? statusPluginFehler : statusBeantwortet;
    }
    case Befehl::formular:
      return antworte(ausgabe, aufruf, frageFormular(service, aufruf.abfrage, felder), formularAntwortenJson,
                      formularText);
    case Befehl::format:
      return antworte(ausgabe, aufruf, frageFormat(service, aufruf.abfrage, felder), formatAntwortenJson,
                      formatText);
    case Befehl::meta:
      return antworte(ausgabe, aufruf, frageMeta(service, aufruf.abfrage, felder), metaAntwortenJson, metaText);
    // Answered above, before the service was fetched.
    case Befehl::registrierung:
      break;
  }
  return statusBeantwortet;
}

}  // namespace

int fuehreAus(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe,
              std::ostream& fehler) {
  // Also serves load failures, which therefore end with the same status as a wrong argument.
  const auto melde = [&fehler](const std::string& text) {
    fehler << "feldinfo: " << text << '\n';
    return statusBedienfehler;
  };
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
    return melde(bedienfehler.what());
  }

  // Installed before the plug-in is loaded and removed after it is unloaded,
  // so that the log calls of loading and unloading are seen too.
  std::optional<DebugLogSink> debug;
  if (aufruf.debug) {
    debug.emplace(fehler);
  }
  try {
    return fuehreBefehlAus(aufruf, felder, ausgabe);
  } catch (const Ladefehler& ladefehler) {
    return melde(ladefehler.what());
  }
}

}  // namespace feldstamm::cli
