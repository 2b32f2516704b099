/*
 * Turns the plug-in's answers into JSON objects and text tables. The three field queries share the
 * templates resultsJson and answersRows and differ only in the key and the conversion they pass
 * in. An answer is read in a fixed order: an error first, then a value, else not found. Table
 * headers come from the same value functions as the rows, applied to a placeholder object, which
 * keeps names and columns in step.
 */
#include "tools/feldinfo_cli/FeldinfoOutput.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/interface/KovaErweiterung.h"
#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"

namespace feldstamm::feldinfo_cli {

using cli::escapeControlCharacters;
using cli::textTable;
using dump::ExtensionDetails;
using dump::extensionsOf;
using dump::formatValues;
using dump::formValues;
using dump::metaValues;
using dump::utf8;
using dump::Values;
namespace {

using nlohmann::ordered_json;

// Strings are taken without the quotes that dump() would put around them; other values appear as
// JSON writes them, so the number 7 becomes 7 and a null becomes null.
std::string asCell(const ordered_json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Yields the keys in the order of `values`. cells() walks the same sequence for the contents, so
// name and content of a column share an index.
std::vector<std::string> names(const Values& values) {
  std::vector<std::string> cells;
  for (const auto& entry : values) {
    cells.emplace_back(entry.first);
  }
  return cells;
}

std::vector<std::string> cells(const Values& values) {
  std::vector<std::string> cells;
  for (const auto& entry : values) {
    cells.push_back(asCell(entry.second));
  }
  return cells;
}

// ordered_json keeps the order of insertion, so the assignments here fix the order in the output.
// The UTF-8 form of the sub-case type is used because JSON strings must be UTF-8.
ordered_json queryHead(const Query& query) {
  ordered_json object = ordered_json::object();
  object["unterfallart"] = query.unterfallartUtf8;
  object["jahr"] = query.year;
  return object;
}

// Each result {"field":..., "found":true, <schluessel>: <value>},
// {"field":..., "found":false} or {"field":..., "error":...}.
template <typename Value, typename Convert>
ordered_json resultsJson(const std::vector<Answer<Value>>& answers, const char* key_, Convert convert) {
  // Created as an array explicitly: a default-constructed value is null, and an empty list of
  // answers would then be written as null instead of [].
  ordered_json results = ordered_json::array();
  for (const auto& answer : answers) {
    ordered_json result = ordered_json::object();
    result["field"] = answer.field;
    // An answer with an error gets no "found" key, since a query that failed says nothing about
    // whether the field exists.
    if (answer.error) {
      result["error"] = *answer.error;
    } else {
      result["found"] = answer.value.has_value();
      if (answer.value) {
        result[key_] = convert(*answer.value);
      }
    }
    results.push_back(std::move(result));
  }
  return results;
}

// {"unterfallart":..., "jahr":..., "results":[...]}.
ordered_json answersJson(const Query& query, ordered_json results) {
  ordered_json object = queryHead(query);
  object["results"] = std::move(results);
  return object;
}

// The header "field found <names>".
std::vector<std::string> answersHeader(const Values& pattern) {
  // Only the names of `pattern` are used, its values are ignored. These two fixed columns match
  // the field id and the yes, no or error cell that answersRows puts first.
  std::vector<std::string> header = {"field", "found"};
  const auto columns = names(pattern);
  header.insert(header.end(), columns.begin(), columns.end());
  return header;
}

// One row per field: its values, "no", or "error" and the message.
template <typename Value, typename ValuesOf>
std::vector<std::vector<std::string>> answersRows(const std::vector<Answer<Value>>& answers, ValuesOf valuesOf) {
  // Rows differ in length: with four value columns, a found field gives six cells, a missing one
  // two and an error three. The error message therefore stands in the first value column, and
  // whatever takes these rows must accept short ones.
  std::vector<std::vector<std::string>> lines;
  for (const auto& answer : answers) {
    std::vector<std::string> line = {answer.field};
    if (answer.error) {
      line.insert(line.end(), {"error", *answer.error});
    } else if (answer.value) {
      line.emplace_back("yes");
      const auto values = cells(valuesOf(*answer.value));
      line.insert(line.end(), values.begin(), values.end());
    } else {
      line.emplace_back("no");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The header and the rows as one table.
std::string answersText(std::vector<std::string> header, std::vector<std::vector<std::string>> lines) {
  // The header becomes the first row before the table is laid out, so its names count as cells
  // like the others. Without answers the table consists of the header alone.
  lines.insert(lines.begin(), std::move(header));
  return textTable(lines);
}

}  // namespace

ordered_json formsJson(const Query& query, const FormsAnswer& answer) {
  ordered_json object = queryHead(query);
  // The object holds either "error" or "forms", not both. A query that succeeds without finding a
  // form still gets "forms" with an empty array, which tells it apart from a failure.
  if (answer.error) {
    object["error"] = *answer.error;
    return object;
  }
  ordered_json forms = ordered_json::array();
  for (const auto& form : answer.forms) {
    forms.push_back(formJson(form));
  }
  object["forms"] = std::move(forms);
  return object;
}

ordered_json queryJson(const Query& query) { return queryHead(query); }

ordered_json formResultsJson(const std::vector<Answer<kova::common::Formular>>& answers) {
  return resultsJson(answers, "form", formJson);
}

ordered_json formatResultsJson(const std::vector<Answer<FeldFormat>>& answers) {
  return resultsJson(answers, "format", formatCode);
}

ordered_json metaResultsJson(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers) {
  return resultsJson(answers, "meta", [](const kova::data::KennzahlMetaInformation& info) { return metaJson(info); });
}

ordered_json formAnswersJson(const Query& query, const std::vector<Answer<kova::common::Formular>>& answers) {
  // Built from the same results function that is offered for writing answers piece by piece, so
  // both ways give identical entries.
  return answersJson(query, formResultsJson(answers));
}

ordered_json formatAnswersJson(const Query& query, const std::vector<Answer<FeldFormat>>& answers) {
  return answersJson(query, formatResultsJson(answers));
}

ordered_json metaAnswersJson(const Query& query,
                             const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers) {
  return answersJson(query, metaResultsJson(answers));
}

// The program's version is stored unchanged and must already be UTF-8, while the plug-in's two
// texts go through utf8() first.
ordered_json versionJson(const std::string& programVersion, const RegistrationResult& registration) {
  ordered_json object = ordered_json::object();
  object["feldinfo"] = programVersion;
  object["produktVersion"] = utf8(registration.produktVersion);
  object["fileVersion"] = utf8(registration.fileVersion);
  return object;
}

std::string versionText(const std::string& programVersion, const RegistrationResult& registration) {
  // The first line as help2man and other tools read a version.
  return "feldinfo " + programVersion + "\n" +
         textTable(
             {{"produktVersion", utf8(registration.produktVersion)}, {"fileVersion", utf8(registration.fileVersion)}});
}

std::string registrationText(const RegistrationResult& registration) {
  std::vector<std::vector<std::string>> lines;
  std::string typen;
  for (const kova_plugin_typ_t type : registration.typen) {
    // The separator is put in front of all but the first number, so the types 1 and 3 give "1 3"
    // without a trailing space.
    typen += (typen.empty() ? "" : " ") + std::to_string(static_cast<std::int32_t>(type));
  }
  lines.push_back({"types", typen});
  lines.push_back({"produktVersion", utf8(registration.produktVersion)});
  lines.push_back({"fileVersion", utf8(registration.fileVersion)});
  std::size_t number = 0;
  for (const ExtensionDetails& details : extensionsOf(registration)) {
    // The number is raised before use, so counting starts at "extension 1". An extension without a
    // factory name still takes a number and its own row.
    lines.push_back({"extension " + std::to_string(++number), details.factory.value_or("(no service)")});
    for (const auto& [unterfallart, years] : details.unterfallarten) {
      std::string text;
      for (const std::string& year : years) {
        text += (text.empty() ? "" : " ") + year;
      }
      // The two leading spaces set the sub-case types below their extension. One without periods
      // keeps its row, with an empty second cell.
      lines.push_back({"  unterfallart " + unterfallart, text});
    }
  }
  return textTable(lines);
}

std::string formsText(const FormsAnswer& answer) {
  if (answer.error) {
    // This message is returned without passing through textTable, so its control characters are
    // escaped here and the line break is added by hand.
    return "error: " + escapeControlCharacters(*answer.error) + "\n";
  }
  // A default-constructed form supplies the column names, so the header appears even when there
  // are no forms.
  std::vector<std::vector<std::string>> lines = {names(formValues(kova::common::Formular()))};
  for (const auto& form : answer.forms) {
    lines.push_back(cells(formValues(form)));
  }
  return textTable(lines);
}

// The objects built in these three functions are placeholders whose contents are dropped.
// formValues, formatValues and metaValues must therefore accept unset values, such as the format
// code NUL, and return the same names in the same order as for real answers, or the header would
// no longer fit the rows.
std::vector<std::string> formHeader() { return answersHeader(formValues(kova::common::Formular())); }
std::vector<std::string> formatHeader() { return answersHeader(formatValues(FeldFormat('\0'))); }
std::vector<std::string> metaHeader() { return answersHeader(metaValues(kova::data::KennzahlMetaInformation())); }

// Rows come without a header, so a caller that writes answers in portions can print formHeader()
// once and then add rows. The same split holds for the format and meta queries.
std::vector<std::vector<std::string>> formRows(const std::vector<Answer<kova::common::Formular>>& answers) {
  return answersRows(answers, formValues);
}

std::vector<std::vector<std::string>> formatRows(const std::vector<Answer<FeldFormat>>& answers) {
  return answersRows(answers, formatValues);
}

std::vector<std::vector<std::string>> metaRows(
    const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers) {
  return answersRows(answers, metaValues);
}

// Header and rows go into a single table here, so the full list of answers has to be at hand
// before anything is laid out.
std::string formText(const std::vector<Answer<kova::common::Formular>>& answers) {
  return answersText(formHeader(), formRows(answers));
}

std::string formatText(const std::vector<Answer<FeldFormat>>& answers) {
  return answersText(formatHeader(), formatRows(answers));
}

std::string metaText(const std::vector<Answer<kova::data::KennzahlMetaInformation>>& answers) {
  return answersText(metaHeader(), metaRows(answers));
}

}  // namespace feldstamm::feldinfo_cli
