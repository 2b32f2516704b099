#include "tools/feldinfo_cli/Queries.h"

#include <exception>

#include "host/interface/FeldSchluessel.h"
#include "tools/cli/Charset.h"
#include "tools/cli/Numbers.h"

namespace feldstamm::feldinfo_cli {

using cli::cp1252ToUtf8;
namespace {

// The text of an exception that left the plug-in. It may be any type: a
// plug-in is foreign code, and a non-standard exception must not end the
// program before the other fields are answered.
std::string fehlerText(const std::exception_ptr& ausnahme) {
  try {
    std::rethrow_exception(ausnahme);
  } catch (const std::exception& fehler) {
    return cp1252ToUtf8(fehler.what());
  } catch (...) {
    return "unknown exception";
  }
}

// Runs `frage` for each field. `frage` returns whether the plug-in found an
// answer and fills the value it is given.
template <typename Wert, typename Question>
std::vector<Answer<Wert>> askEachField(const std::vector<FieldArgument>& felder, const Wert& leer, Question frage) {
  std::vector<Answer<Wert>> antworten;
  antworten.reserve(felder.size());
  for (const FieldArgument& feld : felder) {
    Answer<Wert> antwort{feld.utf8, std::nullopt, std::nullopt};
    try {
      Wert wert = leer;
      if (frage(KovaString(feld.cp1252), wert)) {
        antwort.wert = wert;
      }
    } catch (...) {
      antwort.fehler = fehlerText(std::current_exception());
    }
    antworten.push_back(std::move(antwort));
  }
  return antworten;
}

}  // namespace

FormsAnswer askForms(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, cli::periodFormat);
  FormsAnswer antwort;
  try {
    antwort.formulare = service.getFormulare(unterfallart, zeitraum);
  } catch (...) {
    antwort.fehler = fehlerText(std::current_exception());
  }
  return antwort;
}

std::vector<Answer<kova::common::Formular>> askForm(const kova::service::FeldInfoDatenService& service,
                                                    const Abfrage& abfrage, const std::vector<FieldArgument>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, cli::periodFormat);
  return askEachField(felder, kova::common::Formular(),
                      [&](const KovaString& feldkennung, kova::common::Formular& formular) {
                        return service.getFormularFuerFeld(unterfallart, zeitraum, feldkennung, formular);
                      });
}

std::vector<Answer<FeldFormat>> askFormat(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage,
                                          const std::vector<FieldArgument>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, cli::periodFormat);
  return askEachField(felder, FeldFormat('\0'), [&](const KovaString& feldkennung, FeldFormat& format) {
    return service.getFeldFormat(unterfallart, zeitraum, feldkennung, format);
  });
}

std::vector<Answer<kova::data::KennzahlMetaInformation>> askMeta(const kova::service::FeldInfoDatenService& service,
                                                                 const Abfrage& abfrage,
                                                                 const std::vector<FieldArgument>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, cli::periodFormat);
  return askEachField(felder, kova::data::KennzahlMetaInformation(),
                      [&](const KovaString& feldkennung, kova::data::KennzahlMetaInformation& info) {
                        const FeldSchluessel schluessel(feldkennung, abfrage.lfdNr, abfrage.zeile);
                        return service.getKennzahlMetaInformation(unterfallart, zeitraum, schluessel, info);
                      });
}

}  // namespace feldstamm::feldinfo_cli
