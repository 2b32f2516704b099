/*
 * Collects the values whose combinations a dump asks about, and counts and bounds those
 * combinations. querySpaceOf derives the values from a plug-in's registration and widens them with
 * some just outside it; querySpaceOfDump gathers them from the queries of an existing dump.
 * querySpaceToAsk merges such a second space into the first, and checkQueryCount sets the count of
 * one space against that of another. Counts stop at the highest uint64_t instead of wrapping, so
 * that a huge space still compares as huge.
 */
#include "tools/dump/QuerySpace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "host/interface/KovaErweiterung.h"
#include "host/loader/LoadError.h"
#include "tools/cli/Charset.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/FieldFile.h"

namespace feldstamm::dump {

using cli::ConversionError;
using cli::UsageError;
using cli::utf8ToCp1252;
using loader::LoadError;
namespace {

using nlohmann::ordered_json;

// The running form numbers and line indexes of the Kennzahl lookup: 0, which
// counts as 1, and the first two.
constexpr std::uint32_t highestLfdNr = 2;
constexpr std::uint32_t highestLine = 2;

}  // namespace

// A rule that no id meets adds nothing, so an empty list gives just the empty id. For "17" and
// "0A" the result is "0a", "A", "170" and "". An id made here may equal a given one; querySpaceOf
// puts both into one set, which keeps it once.
std::vector<std::string> wrongFieldIds(std::span<const std::string_view> fieldIds) {
  std::vector<std::string> wrongIds;
  const auto firstOf = [&](auto condition) { return std::find_if(fieldIds.begin(), fieldIds.end(), condition); };
  const auto withUpperCase = firstOf([](std::string_view id) {
    return std::any_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  });
  if (withUpperCase != fieldIds.end()) {
    std::string lower(*withUpperCase);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    wrongIds.push_back(std::move(lower));
  }
  const auto withZero = firstOf([](std::string_view id) { return id.size() > 1 && id.front() == '0'; });
  if (withZero != fieldIds.end()) {
    wrongIds.emplace_back(withZero->substr(1));
  }
  if (!fieldIds.empty()) {
    wrongIds.push_back(std::string(fieldIds.front()) + "0");
  }
  wrongIds.emplace_back();
  return wrongIds;
}

QuerySpace querySpaceOf(const RegistrationResult& registration, std::span<const std::string_view> dataFieldIds,
                        const std::vector<std::string>& more_) {
  QuerySpace space;
  std::set<std::int32_t> numbers;
  std::set<std::int32_t> years;
  for (const auto& extension : registration.erweiterungen) {
    if (const auto* uaVz = dynamic_cast<const KovaUaVzServiceErweiterung*>(extension.get())) {
      for (const auto& [unterfallart, periods] : uaVz->getVeranlagungszeitraumUnterfallartMap()) {
        // A type without a number is not asked about by number, yet its periods still widen the
        // range of years.
        if (unterfallart.getNummer() != Unterfallart::keineNummer) {
          numbers.insert(unterfallart.getNummer());
        }
        for (const Veranlagungszeitraum& period : periods) {
          years.insert(period.getJahr());
        }
      }
    }
  }
  // The code below dereferences begin() and rbegin() of these sets, which needs at least one
  // element in each.
  if (numbers.empty() || years.empty()) {
    throw LoadError(LoadError::Reason::registrationFailed,
                    "the plug-in registered no sub-case type with a number and a period to dump");
  }
  for (const std::int32_t number : numbers) {
    space.subCases.push_back({false, number, {}});
  }
  // With 10 and 58 registered, 59 is asked about as well; at the highest int32_t there is no next
  // number and the step is left out.
  if (*numbers.rbegin() < std::numeric_limits<std::int32_t>::max()) {
    space.subCases.push_back({false, *numbers.rbegin() + 1, {}});
  }
  space.subCases.push_back({true, 0, std::string(subCaseName)});
  // Periods 2020 and 2023 give 2019 to 2024, the years between them included; at a limit of
  // int32_t that end stays where it is.
  const std::int32_t fromYear = *years.begin() - (*years.begin() > std::numeric_limits<std::int32_t>::min() ? 1 : 0);
  const std::int32_t toYear = *years.rbegin() + (*years.rbegin() < std::numeric_limits<std::int32_t>::max() ? 1 : 0);
  // The test comes after the push and before ++year, so that a toYear at the highest int32_t ends
  // the loop without overflow.
  for (std::int32_t year = fromYear;; ++year) {
    space.years.push_back(year);
    if (year == toYear) {
      break;
    }
  }

  std::set<std::string> fields(dataFieldIds.begin(), dataFieldIds.end());
  for (std::string& wrong : wrongFieldIds(dataFieldIds)) {
    fields.insert(std::move(wrong));
  }
  fields.insert(more_.begin(), more_.end());
  for (const std::string& field : fields) {
    space.fields.push_back({field, utf8ToCp1252(field)});
  }
  for (std::uint32_t n = 0; n <= highestLfdNr; ++n) {
    space.lfdNrn.push_back(n);
  }
  for (std::uint32_t n = 0; n <= highestLine; ++n) {
    space.lines.push_back(n);
  }
  return space;
}

namespace {

// An argument of a query read back: an integer within the limits of T, as
// the dump's reader has checked.
template <typename T>
T integerOf(const ordered_json& query, const char* name) {
  return query[name].get<T>();
}

// A text argument read back: UTF-8 that Windows-1252 can hold.
std::string textOf(const ordered_json& query, const char* name, const DumpReader& dump) {
  const ordered_json& value = query[name];
  if (!value.is_string()) {
    throw UsageError(dump.place() + ": the query's " + name + " is not a text");
  }
  try {
    // Converted just to see that it can be; the result is dropped and the text goes back as UTF-8.
    utf8ToCp1252(value.get<std::string>());
  } catch (const ConversionError& error) {
    throw UsageError(dump.place() + ": the query's " + name + ": " + error.what());
  }
  return value.get<std::string>();
}

}  // namespace

// Values are gathered per kind, not per query: a dump that asks about 10 in 2020 and 58 in 2021
// gives a space that also pairs 10 with 2021 and 58 with 2020.
QuerySpace querySpaceOfDump(const std::string& path, const std::vector<std::string>& more_) {
  DumpReader dump("--queries-of", path);
  std::set<std::int32_t> numbers;
  std::set<std::string> names;
  std::set<std::int32_t> years;
  FieldIds fields;
  for (const std::string& field : more_) {
    addFieldId(fields, field, "--fields");
  }
  std::set<std::uint32_t> lfdNrn;
  std::set<std::uint32_t> lines;
  bool registered_ = false;
  for (; !dump.atEnd(); dump.advance()) {
    const ordered_json& query = dump.line().query;
    registered_ = registered_ || query["op"] == "register";
    if (query.contains("unterfallart")) {
      // A text such as "58" stays a name and is kept apart from the number 58.
      if (query["unterfallart"].is_string()) {
        names.insert(textOf(query, "unterfallart", dump));
      } else {
        numbers.insert(integerOf<std::int32_t>(query, "unterfallart"));
      }
    }
    if (query.contains("jahr")) {
      years.insert(integerOf<std::int32_t>(query, "jahr"));
    }
    if (query.contains("field")) {
      addFieldId(fields, textOf(query, "field", dump), dump.place());
    }
    if (query.contains("lfdNr")) {
      lfdNrn.insert(integerOf<std::uint32_t>(query, "lfdNr"));
    }
    if (query.contains("zeile")) {
      lines.insert(integerOf<std::uint32_t>(query, "zeile"));
    }
  }
  if (!registered_) {
    throw UsageError("--queries-of '" + path +
                     "' holds no dump: it has no register line (write it with feldinfo dump)");
  }
  QuerySpace space;
  for (const std::int32_t number : numbers) {
    space.subCases.push_back({false, number, {}});
  }
  for (const std::string& name : names) {
    space.subCases.push_back({true, 0, name});
  }
  space.years.assign(years.begin(), years.end());
  // Elements of a set are const, so extract() takes the node out to let the id be moved, not
  // copied; the set shrinks as space.fields grows.
  while (!fields.ids.empty()) {
    std::string field = std::move(fields.ids.extract(fields.ids.begin()).value());
    std::string cp1252 = utf8ToCp1252(field);
    space.fields.push_back({std::move(field), std::move(cp1252)});
  }
  space.lfdNrn.assign(lfdNrn.begin(), lfdNrn.end());
  space.lines.assign(lines.begin(), lines.end());
  return space;
}

namespace {

// a * b, or the highest uint64_t where that is more.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

// The values of both, once each, in ascending order of `key`; of two with
// the same key the one of `a`. Sorted once, so that the ids a reader holds
// cost no more than their sorting.
template <typename Value, typename Key>
std::vector<Value> unionOf(const std::vector<Value>& a, const std::vector<Value>& b, Key key) {
  std::vector<Value> all(a);
  all.insert(all.end(), b.begin(), b.end());
  // Stable, so that of equal keys the value from `a` stays in front; std::unique then keeps the
  // first of each run.
  std::stable_sort(all.begin(), all.end(), [&](const Value& x, const Value& y) { return key(x) < key(y); });
  all.erase(std::unique(all.begin(), all.end(), [&](const Value& x, const Value& y) { return key(x) == key(y); }),
            all.end());
  return all;
}

}  // namespace

// With 3 running numbers and 3 lines a field takes 3 + 9 = 12 queries; 100 fields make 1 + 1200 =
// 1201 per year, and 4 sub-case types over 5 years 20 * 1201 + 1 = 24021.
std::uint64_t queryCount(const QuerySpace& space) {
  const std::uint64_t perField = plus(3, times(space.lfdNrn.size(), space.lines.size()));
  const std::uint64_t perYear = plus(1, times(space.fields.size(), perField));
  return plus(1, times(times(space.subCases.size(), space.years.size()), perYear));
}

void checkQueryCount(const QuerySpace& space, const QuerySpace& own, const std::string& path) {
  const std::uint64_t count = queryCount(space);
  const std::uint64_t ownCount = queryCount(own);
  // For an own count of 24021 the bound is 384336, and a count equal to it passes. times() keeps a
  // large own count from wrapping to a small bound.
  const std::uint64_t bound = times(widestQueryFactor, ownCount);
  if (count > bound) {
    throw UsageError("--queries-of '" + path + "' asks " + std::to_string(count) + " queries, more than " +
                     std::to_string(widestQueryFactor) + " times the " + std::to_string(ownCount) +
                     " of this build's own (" + std::to_string(bound) +
                     "); give a dump that feldinfo dump wrote, or none");
  }
}

// The registration is read first, so a plug-in that registered nothing to dump throws even when
// `other` has values.
QuerySpace querySpaceToAsk(const RegistrationResult& registration, std::span<const std::string_view> dataFieldIds,
                           const std::vector<std::string>& more_, const QuerySpace* other) {
  QuerySpace space = querySpaceOf(registration, dataFieldIds, more_);
  if (other == nullptr) {
    return space;
  }
  const auto itself = [](auto value) { return value; };
  space.subCases = unionOf(space.subCases, other->subCases, [](const SubCase& subCase) {
    // isName leads the key: numbers sort before names, and a number and a name never count as the
    // same.
    return std::tuple(subCase.isName, subCase.number, subCase.name);
  });
  // Years may have gaps from here on: 2019 to 2023 joined with 2015 leaves out 2016 to 2018.
  space.years = unionOf(space.years, other->years, itself);
  space.fields = unionOf(space.fields, other->fields, [](const FieldArgument& field) { return field.utf8; });
  space.lfdNrn = unionOf(space.lfdNrn, other->lfdNrn, itself);
  space.lines = unionOf(space.lines, other->lines, itself);
  return space;
}

}  // namespace feldstamm::dump
