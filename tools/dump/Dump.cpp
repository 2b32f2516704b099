#include "tools/dump/Dump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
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
#include "tools/cli/Numbers.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/HostValues.h"

namespace feldstamm::dump {

using cli::cp1252ToUtf8;
using cli::escapeJsonControlCharacters;
using cli::utf8ToCp1252;
namespace {

using nlohmann::ordered_json;

// The name of a type as the compiler writes it in source ("std::logic_error").
std::string typeName(const std::type_info* typ) {
  if (typ == nullptr) {
    return "unknown";
  }
#if __has_include(<cxxabi.h>)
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
  ordered_json ausnahme = ordered_json::object();
  try {
    throw;
  } catch (const std::exception& fehler) {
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

ordered_json subCaseJson(const SubCase& unterfall) {
  return unterfall.istName ? ordered_json(unterfall.name) : ordered_json(unterfall.nummer);
}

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

}  // namespace

std::string dumpLine(nlohmann::ordered_json query, nlohmann::ordered_json answer) {
  ordered_json object = ordered_json::object();
  object["query"] = std::move(query);
  object["answer"] = std::move(answer);
  std::string line = escapeJsonControlCharacters(object.dump());
  // What "diff" and --fields could not read back is not written.
  if (line.size() > longestDumpLine) {
    throw DumpLineTooLong("the answer of the plug-in to " +
                          escapeJsonControlCharacters(object["query"].dump()).substr(0, 200) + " makes a line of " +
                          std::to_string(line.size()) + " bytes, more than the " + std::to_string(longestDumpLine) +
                          " of a dump");
  }
  return line;
}

namespace {

// The answer of an operation that returns a bool and fills the caller's
// object: "returned" or "exception", and under `name` the object when the
// operation returned true or changed it.
template <typename Wert, typename Json, typename Question>
ordered_json answerWithOutput(const char* name, const Wert& leer, Json json, Question frage) {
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

// The operations of a dump, each with what it asks per field.
enum class Operation { getFormulare, getFormularFuerFeld, hatFormularFuerFeld, getFeldFormat, meta, registration };

constexpr std::pair<Operation, const char*> operations[] = {
    {Operation::registration, "register"},
    {Operation::getFormulare, "getFormulare"},
    {Operation::getFormularFuerFeld, "getFormularFuerFeld"},
    {Operation::hatFormularFuerFeld, "hatFormularFuerFeld"},
    {Operation::getFeldFormat, "getFeldFormat"},
    {Operation::meta, "getKennzahlMetaInformation"},
};

// The values of one argument of the queries in the order of the lines that
// hold them. Two lines of one operation that agree up to this argument are
// ordered by the first byte in which they differ, which lies in the
// argument's JSON text or in the byte that follows it (`following`: "," or
// "}"), since a number's text is a prefix of a longer one's and a string's,
// closed by its quote, is none. So the argument's text and the byte after it
// order the lines whatever the later arguments are.
template <typename Value, typename Text>
std::vector<Value> inLineOrder(std::vector<Value> values, Text textOf, char following) {
  std::vector<std::pair<std::string, Value>> keyed;
  keyed.reserve(values.size());
  for (Value& value : values) {
    keyed.emplace_back(escapeJsonControlCharacters(textOf(value).dump()) + following, std::move(value));
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Value> ordered;
  ordered.reserve(keyed.size());
  for (auto& [key, value] : keyed) {
    ordered.push_back(std::move(value));
  }
  return ordered;
}

ordered_json asJson(std::int64_t number) { return ordered_json(number); }

// The lines of one operation for one sub-case type and year, in their order.
void askEachField(const kova::service::FeldInfoDatenService& service, const QuerySpace& raum,
                  const std::vector<std::uint32_t>& lfdNrn, const std::vector<std::uint32_t>& zeilen,
                  std::pair<Operation, const char*> operation, const SubCase& unterfall, std::int32_t jahr,
                  const LineSink& sink) {
  const Unterfallart unterfallart = unterfallartOf(unterfall);
  const Veranlagungszeitraum zeitraum(jahr, cli::periodFormat);
  if (operation.first == Operation::getFormulare) {
    sink(dumpLine(frage(operation.second, unterfall, jahr), formulareAntwort(service, unterfallart, zeitraum)));
    return;
  }
  for (const FieldArgument& feld : raum.felder) {
    const KovaString feldkennung(feld.cp1252);
    switch (operation.first) {
      case Operation::getFormularFuerFeld:
        sink(dumpLine(
            frage(operation.second, unterfall, jahr, feld),
            answerWithOutput("form", kova::common::Formular(), formJson, [&](kova::common::Formular& formular) {
              return service.getFormularFuerFeld(unterfallart, zeitraum, feldkennung, formular);
            })));
        break;
      case Operation::hatFormularFuerFeld: {
        ordered_json hat = ordered_json::object();
        try {
          hat["returned"] = service.hatFormularFuerFeld(unterfallart, zeitraum, feldkennung);
        } catch (...) {
          hat["exception"] = exceptionJson();
        }
        sink(dumpLine(frage(operation.second, unterfall, jahr, feld), std::move(hat)));
        break;
      }
      case Operation::getFeldFormat:
        sink(dumpLine(frage(operation.second, unterfall, jahr, feld),
                      answerWithOutput("format", FeldFormat('\0'), formatCode, [&](FeldFormat& format) {
                        return service.getFeldFormat(unterfallart, zeitraum, feldkennung, format);
                      })));
        break;
      case Operation::meta:
        for (const std::uint32_t lfdNr : lfdNrn) {
          for (const std::uint32_t zeilenindex : zeilen) {
            ordered_json query = frage(operation.second, unterfall, jahr, feld);
            query["lfdNr"] = lfdNr;
            query["zeile"] = zeilenindex;
            const FeldSchluessel schluessel(feldkennung, lfdNr, zeilenindex);
            sink(dumpLine(std::move(query), answerWithOutput("meta", kova::data::KennzahlMetaInformation(), metaJson,
                                                             [&](kova::data::KennzahlMetaInformation& info) {
                                                               return service.getKennzahlMetaInformation(
                                                                   unterfallart, zeitraum, schluessel, info);
                                                             })));
          }
        }
        break;
      case Operation::getFormulare:
      case Operation::registration: break;
    }
  }
}

}  // namespace

void dumpLines(const kova::service::FeldInfoDatenService& service, const RegistrationResult& registration,
               const QuerySpace& raum, const LineSink& sink) {
  // Every part of a query in the order of its line's bytes, so that each
  // line is written as it is made.
  const auto nameOf = [](const std::pair<Operation, const char*>& operation) { return ordered_json(operation.second); };
  const auto ops = inLineOrder(std::vector(std::begin(operations), std::end(operations)), nameOf, ',');
  QuerySpace ordered = raum;
  ordered.felder = inLineOrder(
      raum.felder, [](const FieldArgument& feld) { return ordered_json(feld.utf8); }, ',');
  const auto unterfaelle = inLineOrder(raum.unterfaelle, subCaseJson, ',');
  const std::vector<std::int64_t> jahre(raum.jahre.begin(), raum.jahre.end());
  const auto jahreVorFeld = inLineOrder(jahre, asJson, ',');
  const auto jahreAmEnde = inLineOrder(jahre, asJson, '}');
  const auto lfdNrn = inLineOrder(
      raum.lfdNrn, [](std::uint32_t n) { return ordered_json(n); }, ',');
  const auto zeilen = inLineOrder(
      raum.zeilen, [](std::uint32_t n) { return ordered_json(n); }, '}');
  for (const auto& operation : ops) {
    if (operation.first == Operation::registration) {
      ordered_json anmeldung = ordered_json::object();
      anmeldung["op"] = operation.second;
      sink(dumpLine(std::move(anmeldung), registrationJson(registration)));
      continue;
    }
    for (const SubCase& unterfall : unterfaelle) {
      for (const std::int64_t jahr : operation.first == Operation::getFormulare ? jahreAmEnde : jahreVorFeld) {
        askEachField(service, ordered, lfdNrn, zeilen, operation, unterfall, static_cast<std::int32_t>(jahr), sink);
      }
    }
  }
}

}  // namespace feldstamm::dump
