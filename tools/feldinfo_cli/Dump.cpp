/*
 * Asks the plug-in's FeldInfoDatenService a systematic set of questions and renders each one with
 * its answer as a line of JSON. querySpaceOf comes first: it derives the sub-case types and years
 * from the registration and collects the field ids, to which readFieldFile can contribute more.
 * dumpLines then walks that space, and askEachField puts the questions for one sub-case type and
 * year. What a service call throws becomes part of the answer, so the walk goes on. The lines come
 * back sorted, independent of the order of asking.
 */
#include "tools/feldinfo_cli/Dump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <limits>
#include <set>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#  include <cxxabi.h>

#  include <cstdlib>
#  include <memory>
#endif

#include "host/interface/FeldSchluessel.h"
#include "host/interface/KovaErweiterung.h"
#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"
#include "tools/feldinfo_cli/FeldinfoOutput.h"
#include "tools/feldinfo_cli/FieldIds.h"
#include "tools/feldinfo_cli/LineReader.h"

namespace feldstamm::feldinfo_cli {

using cli::ConversionError;
using cli::cp1252ToUtf8;
using cli::escapeJsonControlCharacters;
using cli::UsageError;
using cli::utf8ToCp1252;
namespace {

using nlohmann::ordered_json;

// Every period of the dump is a year under this format, as in the other
// queries.
constexpr const char* jahresFormat = "YYYY";

// The running form numbers and line indexes of the Kennzahl lookup: 0, which
// counts as 1, and the first two.
constexpr std::uint32_t hoechsteLfdNr = 2;
constexpr std::uint32_t hoechsteZeile = 2;

// The name of a type as the compiler writes it in source ("std::logic_error").
std::string typeName(const std::type_info* typ) {
  // exceptionJson passes null where the platform offers no way to name the type of a non-standard
  // exception.
  if (typ == nullptr) {
    return "unknown";
  }
#if __has_include(<cxxabi.h>)
  // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it reports a
  // failure, the raw name() below is used instead.
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> lesbar(abi::__cxa_demangle(typ->name(), nullptr, nullptr, &status),
                                                      std::free);
  if (status == 0 && lesbar) {
    return lesbar.get();
  }
#endif
  return typ->name();
}

// The exception in flight: {"type": its dynamic type, "what": its text}, the
// text only for a standard exception.
ordered_json exceptionJson() {
  // Call this only from within a catch block: the bare throw rethrows the current exception to
  // sort it by type, and without one it would end the program through std::terminate.
  ordered_json ausnahme = ordered_json::object();
  try {
    throw;
  } catch (const std::exception& fehler) {
    // typeid on a reference to a polymorphic class yields the dynamic type, so a derived exception
    // appears under its own name and not as std::exception.
    ausnahme["type"] = typeName(&typeid(fehler));
    ausnahme["what"] = cp1252ToUtf8(fehler.what());
  } catch (...) {
#if __has_include(<cxxabi.h>)
    ausnahme["type"] = typeName(abi::__cxa_current_exception_type());
#else
    ausnahme["type"] = typeName(nullptr);
#endif
  }
  return ausnahme;
}

Unterfallart unterfallartOf(const SubCase& unterfall) {
  if (unterfall.istName) {
    return Unterfallart(utf8ToCp1252(unterfall.name).c_str());
  }
  return Unterfallart(unterfall.nummer);
}

// A number stays a JSON number and a name a JSON string, so the type 58 and a type named "58"
// would give different queries.
ordered_json subCaseJson(const SubCase& unterfall) {
  return unterfall.istName ? ordered_json(unterfall.name) : ordered_json(unterfall.nummer);
}

// ordered_json keeps the keys in the order of insertion. That order is part of the line's text, so
// changing it changes both the dump's sorting and a textual comparison with older dumps.
ordered_json frage(const char* operation, const SubCase& unterfall, std::int32_t jahr) {
  ordered_json objekt = ordered_json::object();
  objekt["op"] = operation;
  objekt["unterfallart"] = subCaseJson(unterfall);
  objekt["jahr"] = jahr;
  return objekt;
}

ordered_json frage(const char* operation, const SubCase& unterfall, std::int32_t jahr, const FieldArgument& feld) {
  ordered_json objekt = frage(operation, unterfall, jahr);
  objekt["field"] = feld.utf8;
  return objekt;
}

// "query" is inserted before "answer" so that sorting the finished lines orders them by question
// first.
std::string zeile(ordered_json query, ordered_json answer) {
  ordered_json objekt = ordered_json::object();
  objekt["query"] = std::move(query);
  objekt["answer"] = std::move(answer);
  return escapeJsonControlCharacters(objekt.dump());
}

// The answer of an operation that returns a bool and fills the caller's
// object: "returned" or "exception", and under `name` the object when the
// operation returned true or changed it.
template <typename Wert, typename Json, typename Question>
ordered_json answerWithOutput(const char* name, const Wert& leer, Json json, Question frage) {
  // The object starts as a copy of `leer` and is inspected even after false or an exception, which
  // reveals output that the plug-in left behind. The comparison is made on the JSON form, so only
  // what `json` renders counts as a change. A call that returns false and touches nothing gives
  // {"returned":false}; one that returns true gets `name` as well, even if the object still equals
  // `leer`.
  ordered_json antwort = ordered_json::object();
  Wert wert = leer;
  bool gefunden = false;
  try {
    gefunden = frage(wert);
    antwort["returned"] = gefunden;
  } catch (...) {
    antwort["exception"] = exceptionJson();
  }
  ordered_json ausgabe = json(wert);
  if (gefunden || ausgabe != json(leer)) {
    antwort[name] = std::move(ausgabe);
  }
  return antwort;
}

ordered_json formulareAntwort(const kova::service::FeldInfoDatenService& service, const Unterfallart& unterfallart,
                              const Veranlagungszeitraum& zeitraum) {
  // The array is attached only after the loop has finished. If the call or the rendering of a form
  // throws, the answer holds "exception" alone and no partial list.
  ordered_json antwort = ordered_json::object();
  try {
    ordered_json formulare = ordered_json::array();
    for (const auto& formular : service.getFormulare(unterfallart, zeitraum)) {
      formulare.push_back(formJson(formular));
    }
    antwort["forms"] = std::move(formulare);
  } catch (...) {
    antwort["exception"] = exceptionJson();
  }
  return antwort;
}

// Appends one getFormulare line, then for each field three lines plus one per pair of lfdNr and
// zeile. With the lists 0, 1, 2 that querySpaceOf fills in, this is 3 + 3 * 3 = 12 lines per
// field.
void askEachField(const kova::service::FeldInfoDatenService& service, const QuerySpace& raum, const SubCase& unterfall,
                  std::int32_t jahr, std::vector<std::string>& zeilen) {
  const Unterfallart unterfallart = unterfallartOf(unterfall);
  const Veranlagungszeitraum zeitraum(jahr, jahresFormat);
  zeilen.push_back(zeile(frage("getFormulare", unterfall, jahr), formulareAntwort(service, unterfallart, zeitraum)));
  for (const FieldArgument& feld : raum.felder) {
    const KovaString feldkennung(feld.cp1252);
    zeilen.push_back(
        zeile(frage("getFormularFuerFeld", unterfall, jahr, feld),
              answerWithOutput("form", kova::common::Formular(), formJson, [&](kova::common::Formular& formular) {
                return service.getFormularFuerFeld(unterfallart, zeitraum, feldkennung, formular);
              })));
    // This operation fills no object, so answerWithOutput is not needed. In the assignment the
    // right side is evaluated first (since C++17), so a throwing call leaves no null "returned"
    // beside "exception".
    ordered_json hat = ordered_json::object();
    try {
      hat["returned"] = service.hatFormularFuerFeld(unterfallart, zeitraum, feldkennung);
    } catch (...) {
      hat["exception"] = exceptionJson();
    }
    zeilen.push_back(zeile(frage("hatFormularFuerFeld", unterfall, jahr, feld), std::move(hat)));
    zeilen.push_back(zeile(frage("getFeldFormat", unterfall, jahr, feld),
                           answerWithOutput("format", FeldFormat('\0'), formatCode, [&](FeldFormat& format) {
                             return service.getFeldFormat(unterfallart, zeitraum, feldkennung, format);
                           })));
    for (const std::uint32_t lfdNr : raum.lfdNrn) {
      for (const std::uint32_t zeilenindex : raum.zeilen) {
        ordered_json query = frage("getKennzahlMetaInformation", unterfall, jahr, feld);
        query["lfdNr"] = lfdNr;
        query["zeile"] = zeilenindex;
        const FeldSchluessel schluessel(feldkennung, lfdNr, zeilenindex);
        zeilen.push_back(
            zeile(std::move(query), answerWithOutput("meta", kova::data::KennzahlMetaInformation(), metaJson,
                                                     [&](kova::data::KennzahlMetaInformation& info) {
                                                       return service.getKennzahlMetaInformation(unterfallart, zeitraum,
                                                                                                 schluessel, info);
                                                     })));
      }
    }
  }
}

}  // namespace

// Derives ids that resemble real ones but differ in case, leading zero or length, and adds the
// empty id. From {"09", "A1"} come "a1", "9", "090" and "", in that order. Each rule uses the
// first id that fits and is skipped if there is none, so an empty input yields just the empty id.
// The results are not checked against the input; the set in querySpaceOf absorbs a coincidence.
std::vector<std::string> wrongFieldIds(std::span<const std::string_view> feldkennungen) {
  std::vector<std::string> falsche;
  const auto erste = [&](auto bedingung) {
    return std::find_if(feldkennungen.begin(), feldkennungen.end(), bedingung);
  };
  const auto mitGrossbuchstabe = erste([](std::string_view id) {
    return std::any_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  });
  if (mitGrossbuchstabe != feldkennungen.end()) {
    std::string klein(*mitGrossbuchstabe);
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    falsche.push_back(std::move(klein));
  }
  // The size check leaves a lone "0" out, which would otherwise shrink to the empty id that is
  // added below anyway.
  const auto mitNull = erste([](std::string_view id) { return id.size() > 1 && id.front() == '0'; });
  if (mitNull != feldkennungen.end()) {
    falsche.emplace_back(mitNull->substr(1));
  }
  if (!feldkennungen.empty()) {
    falsche.push_back(std::string(feldkennungen.front()) + "0");
  }
  falsche.emplace_back();
  return falsche;
}

QuerySpace querySpaceOf(const RegistrationResult& registration, const std::vector<std::string>& weitere) {
  QuerySpace raum;
  std::set<std::int32_t> nummern;
  std::set<std::int32_t> jahre;
  for (const auto& erweiterung : registration.erweiterungen) {
    // Only extensions of this type carry the map of sub-case types to periods; the cast yields
    // null for the others and they contribute nothing.
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(erweiterung.get())) {
      for (const auto& [unterfallart, zeitraeume] : uaVz->getVeranlagungszeitraumUnterfallartMap()) {
        // A type without a number adds no entry to nummern, but its periods still widen the range
        // of years below.
        if (unterfallart.getNummer() != Unterfallart::keineNummer) {
          nummern.insert(unterfallart.getNummer());
        }
        for (const Veranlagungszeitraum& zeitraum : zeitraeume) {
          jahre.insert(zeitraum.getJahr());
        }
      }
    }
  }
  // The code below dereferences the first and last elements of both sets, which requires that
  // neither is empty.
  if (nummern.empty() || jahre.empty()) {
    throw LoadError(LoadError::Reason::registrationFailed,
                    "the plug-in registered no sub-case type with a number and a period to dump");
  }
  for (const std::int32_t nummer : nummern) {
    raum.unterfaelle.push_back({false, nummer, {}});
  }
  // One number above the largest registered one is asked too, as a type that no registered number
  // matches: 57 and 58 lead to 57, 58 and 59. At the maximum of int32 it is omitted, since the
  // addition would overflow.
  if (*nummern.rbegin() < std::numeric_limits<std::int32_t>::max()) {
    raum.unterfaelle.push_back({false, *nummern.rbegin() + 1, {}});
  }
  raum.unterfaelle.push_back({true, 0, std::string(subCaseName)});
  // The range reaches one year beyond the registered ones on both sides, so 2010 to 2012 becomes
  // 2009 to 2013. Years in a gap between registered ones are included, because only the bounds are
  // kept. At the limits of int32 the bound stays where it is.
  raum.vonJahr = *jahre.begin() - (*jahre.begin() > std::numeric_limits<std::int32_t>::min() ? 1 : 0);
  raum.bisJahr = *jahre.rbegin() + (*jahre.rbegin() < std::numeric_limits<std::int32_t>::max() ? 1 : 0);

  // The set removes duplicates among the data's ids, the derived wrong ones and `weitere`.
  // dumpLines relies on this when it treats each query as unique.
  std::set<std::string> felder(fieldIdsOfTheData().begin(), fieldIdsOfTheData().end());
  for (std::string& falsch : wrongFieldIds(fieldIdsOfTheData())) {
    felder.insert(std::move(falsch));
  }
  felder.insert(weitere.begin(), weitere.end());
  for (const std::string& feld : felder) {
    // Both encodings are kept: UTF-8 goes into the JSON query, Windows-1252 to the plug-in. An id
    // that cannot be converted throws here; readFieldFile has already tested the ids it returns.
    raum.felder.push_back({feld, utf8ToCp1252(feld)});
  }
  for (std::uint32_t n = 0; n <= hoechsteLfdNr; ++n) {
    raum.lfdNrn.push_back(n);
  }
  for (std::uint32_t n = 0; n <= hoechsteZeile; ++n) {
    raum.zeilen.push_back(n);
  }
  return raum;
}

std::vector<std::string> dumpLines(const kova::service::FeldInfoDatenService& service,
                                   const RegistrationResult& registration, const QuerySpace& raum) {
  // The lines are gathered in memory and sorted at the end by their text. The "register" line is
  // therefore asked first but comes out last, as its name sorts after the "get..." and "hat..."
  // operations.
  std::vector<std::string> zeilen;
  ordered_json anmeldung = ordered_json::object();
  anmeldung["op"] = "register";
  zeilen.push_back(zeile(std::move(anmeldung), registrationJson(registration)));
  for (const SubCase& unterfall : raum.unterfaelle) {
    for (std::int32_t jahr = raum.vonJahr; jahr <= raum.bisJahr; ++jahr) {
      askEachField(service, raum, unterfall, jahr, zeilen);
      // When bisJahr is the largest int32, the loop condition can never become false and ++jahr
      // would overflow, so the loop has to be left here.
      if (jahr == std::numeric_limits<std::int32_t>::max()) {
        break;
      }
    }
  }
  // Each query is asked once, so no two lines are the same.
  const std::set<std::string> sortiert(std::make_move_iterator(zeilen.begin()), std::make_move_iterator(zeilen.end()));
  // Elements of a std::set are const, so the strings are copied out rather than moved.
  return {sortiert.begin(), sortiert.end()};
}

// The first line decides how the whole file is read: if it begins with '{', each line must be a
// dump line, otherwise each non-empty line is an id. Ids may repeat in the result; querySpaceOf
// merges them.
std::vector<std::string> readFieldFile(const std::string& pfad) {
  LineReader datei("--fields '" + pfad + "'", pfad);
  std::vector<std::string> felder;
  std::string text;
  bool ersteZeile = true;
  bool istAbzug = false;
  while (datei.next(text)) {
    if (ersteZeile) {
      istAbzug = !text.empty() && text.front() == '{';
      ersteZeile = false;
    }
    if (istAbzug) {
      // With false as the last argument, parse reports bad JSON through a discarded value instead
      // of an exception, so the error can name the place in the file. An empty line within a dump
      // is rejected here too.
      const ordered_json objekt = ordered_json::parse(text, nullptr, false);
      if (objekt.is_discarded() || !objekt.is_object() || !objekt.contains("query") || !objekt["query"].is_object()) {
        throw UsageError(datei.stelle() +
                         " is not a line of a dump (a file whose first line begins with '{' is read as "
                         "one)");
      }
      const ordered_json& query = objekt["query"];
      // Queries such as "register" and "getFormulare" name no field and are passed over. An empty
      // field in a dump is kept as an id, unlike an empty line in a list of ids.
      if (!query.contains("field")) {
        continue;
      }
      if (!query["field"].is_string()) {
        throw UsageError(datei.stelle() + ": the query's field is not a text");
      }
      text = query["field"].get<std::string>();
    } else if (text.empty()) {
      continue;
    }
    try {
      // The converted text is dropped, because the result stays in UTF-8. The call is made for its
      // exception, while the line to blame is still known.
      utf8ToCp1252(text);
    } catch (const ConversionError& fehler) {
      throw UsageError(datei.stelle() + ": " + fehler.what());
    }
    felder.push_back(std::move(text));
  }
  return felder;
}

}  // namespace feldstamm::feldinfo_cli
