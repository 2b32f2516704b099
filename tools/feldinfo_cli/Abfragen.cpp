/*
 * Puts a query to the plug-in's service and returns what came back as data, with exceptions turned
 * into text. The three per-field queries differ only in the service call they pass as a lambda to
 * frageJeFeld, which runs it field by field and returns the answers in the order of `felder`.
 * frageFormulare makes a single call and has its own catch. No state is kept between calls.
 */
#include "tools/feldinfo_cli/Abfragen.h"

#include <exception>

#include "host/werte/FeldSchluessel.h"
#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

// Every period the plug-in is asked about is a year under this format.
constexpr const char* jahresFormat = "YYYY";

// The text of an exception that left the plug-in. It may be any type: a
// plug-in is foreign code, and a non-standard exception must not end the
// program before the other fields are answered.
std::string fehlerText(const std::exception_ptr& ausnahme) {
  // Rethrowing is the way to get at the type behind an exception_ptr. The handlers below let none
  // of the plug-in's exceptions through as such.
  try {
    std::rethrow_exception(ausnahme);
  } catch (const std::exception& fehler) {
    return cp1252ZuUtf8(fehler.what());
  } catch (...) {
    return "unknown exception";
  }
}

// Runs `frage` for each field. `frage` returns whether the plug-in found an
// answer and fills the value it is given.
template <typename Wert, typename Frage>
std::vector<Antwort<Wert>> frageJeFeld(const std::vector<FeldAngabe>& felder, const Wert& leer, Frage frage) {
  // An answer ends in one of three states: `wert` set when found, `fehler` set when something
  // threw, both empty when the plug-in answered false.
  std::vector<Antwort<Wert>> antworten;
  antworten.reserve(felder.size());
  for (const FeldAngabe& feld : felder) {
    Antwort<Wert> antwort{feld.utf8, std::nullopt, std::nullopt};
    try {
      // A fresh copy for each field, so that what the plug-in wrote for one field can't show up in
      // the answer for the next.
      Wert wert = leer;
      // The KovaString is built inside the try as well, so a failure there counts against this
      // field alone. If `frage` returns false, whatever it wrote to `wert` is dropped.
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

// The two keys are built before the try: an exception from their constructors reaches the caller,
// and only one from the service call ends up in `fehler`. The per-field queries below do the same.
FormulareAntwort frageFormulare(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, jahresFormat);
  FormulareAntwort antwort;
  try {
    // If the call throws, the assignment does not take place and the list stays empty. An empty
    // list without `fehler` therefore means that the plug-in named no forms.
    antwort.formulare = service.getFormulare(unterfallart, zeitraum);
  } catch (...) {
    antwort.fehler = fehlerText(std::current_exception());
  }
  return antwort;
}

std::vector<Antwort<kova::common::Formular>> frageFormular(const kova::service::FeldInfoDatenService& service,
                                                           const Abfrage& abfrage,
                                                           const std::vector<FeldAngabe>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, jahresFormat);
  // The lambda borrows the keys by reference, which holds because frageJeFeld calls it before
  // returning and does not store it.
  return frageJeFeld(felder, kova::common::Formular(),
                     [&](const KovaString& feldkennung, kova::common::Formular& formular) {
                       return service.getFormularFuerFeld(unterfallart, zeitraum, feldkennung, formular);
                     });
}

std::vector<Antwort<FeldFormat>> frageFormat(const kova::service::FeldInfoDatenService& service, const Abfrage& abfrage,
                                             const std::vector<FeldAngabe>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, jahresFormat);
  // The '\0' format is just a start value: it can reach an answer only if the service returns true
  // without setting `format`.
  return frageJeFeld(felder, FeldFormat('\0'), [&](const KovaString& feldkennung, FeldFormat& format) {
    return service.getFeldFormat(unterfallart, zeitraum, feldkennung, format);
  });
}

std::vector<Antwort<kova::data::KennzahlMetaInformation>> frageMeta(const kova::service::FeldInfoDatenService& service,
                                                                    const Abfrage& abfrage,
                                                                    const std::vector<FeldAngabe>& felder) {
  const Unterfallart unterfallart(abfrage.unterfallart.c_str());
  const Veranlagungszeitraum zeitraum(abfrage.jahr, jahresFormat);
  return frageJeFeld(felder, kova::data::KennzahlMetaInformation(),
                     [&](const KovaString& feldkennung, kova::data::KennzahlMetaInformation& info) {
                       // The key contains the field id, so it is built anew for each field, with
                       // the same lfdNr and zeile from the query. Being inside the lambda, it is
                       // covered by the try in frageJeFeld, unlike the two keys above.
                       const FeldSchluessel schluessel(feldkennung, abfrage.lfdNr, abfrage.zeile);
                       return service.getKennzahlMetaInformation(unterfallart, zeitraum, schluessel, info);
                     });
}

}  // namespace feldstamm::cli
