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
std::string typeName(const std::type_info* type) {
  if (type == nullptr) {
    return "unknown";
  }
#if __has_include(<cxxabi.h>)
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                        std::free);
  if (status == 0 && readable) {
    return readable.get();
  }
#endif
  return type->name();
}

// The exception in flight: {"type": its dynamic type, "what": its text}, the
// text only for a standard exception.
ordered_json exceptionJson() {
  ordered_json exception_ = ordered_json::object();
  try {
    throw;
  } catch (const std::exception& error) {
    exception_["type"] = typeName(&typeid(error));
    exception_["what"] = cp1252ToUtf8(error.what());
  } catch (...) {
#if __has_include(<cxxabi.h>)
    exception_["type"] = typeName(abi::__cxa_current_exception_type());
#else
    exception_["type"] = typeName(nullptr);
#endif
  }
  return exception_;
}

Unterfallart unterfallartOf(const SubCase& subCase) {
  if (subCase.isName) {
    return Unterfallart(utf8ToCp1252(subCase.name).c_str());
  }
  return Unterfallart(subCase.number);
}

ordered_json subCaseJson(const SubCase& subCase) {
  return subCase.isName ? ordered_json(subCase.name) : ordered_json(subCase.number);
}

ordered_json question(const char* operation, const SubCase& subCase, std::int32_t year) {
  ordered_json object = ordered_json::object();
  object["op"] = operation;
  object["unterfallart"] = subCaseJson(subCase);
  object["jahr"] = year;
  return object;
}

ordered_json question(const char* operation, const SubCase& subCase, std::int32_t year, const FieldArgument& field) {
  ordered_json object = question(operation, subCase, year);
  object["field"] = field.utf8;
  return object;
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
template <typename Value, typename Json, typename Question>
ordered_json answerWithOutput(const char* name, const Value& blank, Json json, Question question) {
  ordered_json answer = ordered_json::object();
  Value value = blank;
  bool found = false;
  try {
    found = question(value);
    answer["returned"] = found;
  } catch (...) {
    answer["exception"] = exceptionJson();
  }
  ordered_json output = json(value);
  if (found || output != json(blank)) {
    answer[name] = std::move(output);
  }
  return answer;
}

ordered_json formsAnswer(const kova::service::FeldInfoDatenService& service, const Unterfallart& unterfallart,
                         const Veranlagungszeitraum& period) {
  ordered_json answer = ordered_json::object();
  try {
    ordered_json forms = ordered_json::array();
    for (const auto& form : service.getFormulare(unterfallart, period)) {
      forms.push_back(formJson(form));
    }
    answer["forms"] = std::move(forms);
  } catch (...) {
    answer["exception"] = exceptionJson();
  }
  return answer;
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
void askEachField(const kova::service::FeldInfoDatenService& service, const QuerySpace& space,
                  const std::vector<std::uint32_t>& lfdNrn, const std::vector<std::uint32_t>& lines,
                  std::pair<Operation, const char*> operation, const SubCase& subCase, std::int32_t year,
                  const LineSink& sink) {
  const Unterfallart unterfallart = unterfallartOf(subCase);
  const Veranlagungszeitraum period(year, cli::periodFormat);
  if (operation.first == Operation::getFormulare) {
    sink(dumpLine(question(operation.second, subCase, year), formsAnswer(service, unterfallart, period)));
    return;
  }
  for (const FieldArgument& field : space.fields) {
    const KovaString fieldId(field.cp1252);
    switch (operation.first) {
      case Operation::getFormularFuerFeld:
        sink(dumpLine(question(operation.second, subCase, year, field),
                      answerWithOutput("form", kova::common::Formular(), formJson, [&](kova::common::Formular& form) {
                        return service.getFormularFuerFeld(unterfallart, period, fieldId, form);
                      })));
        break;
      case Operation::hatFormularFuerFeld: {
        ordered_json has = ordered_json::object();
        try {
          has["returned"] = service.hatFormularFuerFeld(unterfallart, period, fieldId);
        } catch (...) {
          has["exception"] = exceptionJson();
        }
        sink(dumpLine(question(operation.second, subCase, year, field), std::move(has)));
        break;
      }
      case Operation::getFeldFormat:
        sink(dumpLine(question(operation.second, subCase, year, field),
                      answerWithOutput("format", FeldFormat('\0'), formatCode, [&](FeldFormat& format) {
                        return service.getFeldFormat(unterfallart, period, fieldId, format);
                      })));
        break;
      case Operation::meta:
        for (const std::uint32_t lfdNr : lfdNrn) {
          for (const std::uint32_t zeilenindex : lines) {
            ordered_json query = question(operation.second, subCase, year, field);
            query["lfdNr"] = lfdNr;
            query["zeile"] = zeilenindex;
            const FeldSchluessel key_(fieldId, lfdNr, zeilenindex);
            sink(dumpLine(std::move(query), answerWithOutput("meta", kova::data::KennzahlMetaInformation(), metaJson,
                                                             [&](kova::data::KennzahlMetaInformation& info) {
                                                               return service.getKennzahlMetaInformation(
                                                                   unterfallart, period, key_, info);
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
               const QuerySpace& space, const LineSink& sink) {
  // Every part of a query in the order of its line's bytes, so that each
  // line is written as it is made.
  const auto nameOf = [](const std::pair<Operation, const char*>& operation) { return ordered_json(operation.second); };
  const auto ops = inLineOrder(std::vector(std::begin(operations), std::end(operations)), nameOf, ',');
  QuerySpace ordered = space;
  ordered.fields = inLineOrder(
      space.fields, [](const FieldArgument& field) { return ordered_json(field.utf8); }, ',');
  const auto subCases = inLineOrder(space.subCases, subCaseJson, ',');
  const std::vector<std::int64_t> years(space.years.begin(), space.years.end());
  const auto yearsBeforeField = inLineOrder(years, asJson, ',');
  const auto yearsAtTheEnd = inLineOrder(years, asJson, '}');
  const auto lfdNrn = inLineOrder(
      space.lfdNrn, [](std::uint32_t n) { return ordered_json(n); }, ',');
  const auto lines = inLineOrder(
      space.lines, [](std::uint32_t n) { return ordered_json(n); }, '}');
  for (const auto& operation : ops) {
    if (operation.first == Operation::registration) {
      ordered_json registrationQuery = ordered_json::object();
      registrationQuery["op"] = operation.second;
      sink(dumpLine(std::move(registrationQuery), registrationJson(registration)));
      continue;
    }
    for (const SubCase& subCase : subCases) {
      for (const std::int64_t year : operation.first == Operation::getFormulare ? yearsAtTheEnd : yearsBeforeField) {
        askEachField(service, ordered, lfdNrn, lines, operation, subCase, static_cast<std::int32_t>(year), sink);
      }
    }
  }
}

}  // namespace feldstamm::dump
