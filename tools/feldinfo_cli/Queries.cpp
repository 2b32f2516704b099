/*
 * Puts the queries to the plug-in's service and turns each outcome into an answer that holds a
 * value, an error text or neither, the last meaning not found. The functions that ask per field
 * build the sub-case type and period once and pass a lambda with the service call to askEachField,
 * which handles the loop and the exceptions. askForms asks a single question and catches for
 * itself.
 */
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
std::string errorText(const std::exception_ptr& exception_) {
  // Rethrown only to find its type; the text of a std::exception is read as Windows-1252, like the
  // other text of the plug-in.
  try {
    std::rethrow_exception(exception_);
  } catch (const std::exception& error) {
    return cp1252ToUtf8(error.what());
  } catch (...) {
    return "unknown exception";
  }
}

// Runs `question` for each field. `question` returns whether the plug-in found an
// answer and fills the value it is given.
template <typename Value, typename Question>
std::vector<Answer<Value>> askEachField(const std::vector<FieldArgument>& fields, const Value& blank,
                                        Question question) {
  std::vector<Answer<Value>> answers;
  answers.reserve(fields.size());
  for (const FieldArgument& field : fields) {
    Answer<Value> answer{field.utf8, std::nullopt, std::nullopt};
    try {
      // A fresh copy for each field, so that nothing a call left behind, even one that found no
      // answer or threw, shows up in the next field's answer.
      Value value = blank;
      if (question(KovaString(field.cp1252), value)) {
        answer.value = value;
      }
    } catch (...) {
      // Caught inside the loop so that the remaining fields are still asked. If the second of
      // three fields throws, three answers come back in the order of the fields, the second with
      // an error and no value.
      answer.error = errorText(std::current_exception());
    }
    answers.push_back(std::move(answer));
  }
  return answers;
}

}  // namespace

FormsAnswer askForms(const kova::service::FeldInfoDatenService& service, const Query& query) {
  // Built outside the try: an exception from these two lines goes to the caller and does not
  // become answer.error, which is kept for the call of the service.
  const Unterfallart unterfallart(query.unterfallart.c_str());
  const Veranlagungszeitraum period(query.year, cli::periodFormat);
  FormsAnswer answer;
  try {
    answer.forms = service.getFormulare(unterfallart, period);
  } catch (...) {
    answer.error = errorText(std::current_exception());
  }
  return answer;
}

std::vector<Answer<kova::common::Formular>> askForm(const kova::service::FeldInfoDatenService& service,
                                                    const Query& query, const std::vector<FieldArgument>& fields) {
  const Unterfallart unterfallart(query.unterfallart.c_str());
  const Veranlagungszeitraum period(query.year, cli::periodFormat);
  return askEachField(fields, kova::common::Formular(), [&](const KovaString& fieldId, kova::common::Formular& form) {
    return service.getFormularFuerFeld(unterfallart, period, fieldId, form);
  });
}

std::vector<Answer<FeldFormat>> askFormat(const kova::service::FeldInfoDatenService& service, const Query& query,
                                          const std::vector<FieldArgument>& fields) {
  const Unterfallart unterfallart(query.unterfallart.c_str());
  const Veranlagungszeitraum period(query.year, cli::periodFormat);
  // The blank is just a start value; it gets into an answer only if the service returns true
  // without setting the format.
  return askEachField(fields, FeldFormat('\0'), [&](const KovaString& fieldId, FeldFormat& format) {
    return service.getFeldFormat(unterfallart, period, fieldId, format);
  });
}

std::vector<Answer<kova::data::KennzahlMetaInformation>> askMeta(const kova::service::FeldInfoDatenService& service,
                                                                 const Query& query,
                                                                 const std::vector<FieldArgument>& fields) {
  const Unterfallart unterfallart(query.unterfallart.c_str());
  const Veranlagungszeitraum period(query.year, cli::periodFormat);
  return askEachField(fields, kova::data::KennzahlMetaInformation(),
                      [&](const KovaString& fieldId, kova::data::KennzahlMetaInformation& info) {
                        // Built within the question, so an exception thrown here is recorded as
                        // the error of this one field and the others are still asked.
                        const FeldSchluessel key_(fieldId, query.lfdNr, query.line);
                        return service.getKennzahlMetaInformation(unterfallart, period, key_, info);
                      });
}

}  // namespace feldstamm::feldinfo_cli
