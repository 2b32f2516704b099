/*
 * Walks two sorted dumps side by side, as a merge does: each Side holds one current line, and the
 * smaller key belongs to a query that only that side asked. Equal keys mean the same query, so the
 * answers are compared and both sides move on. Differences go straight to a DiffPrinter or, for a
 * summary, into a DiffSummary that is written after the loop. The filter decides what is counted
 * and reported, while lines it rejects are still read and checked. The counts give the return
 * value.
 */
#include "tools/dump/DumpDiff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DiffCounts.h"
#include "tools/dump/DiffSummary.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/JsonDiff.h"
#include "tools/dump/NewYears.h"

namespace feldstamm::dump {

using cli::escapeControlCharacters;
using cli::UsageError;
namespace {

using nlohmann::ordered_json;

std::string text(const ordered_json& value) { return jsonText(value); }

// A query for a person: its operation, then its arguments as name=value.
std::string describe(const ordered_json& query) {
  // The reader demands that "op" is present but not that it is a string, so another kind of value
  // is shown as its JSON text.
  std::string line =
      query["op"].is_string() ? escapeControlCharacters(query["op"].get<std::string>()) : text(query["op"]);
  for (const auto& [name, value] : query.items()) {
    if (name != "op") {
      line += " " + escapeControlCharacters(name) + "=" + text(value);
    }
  }
  return line;
}

// Writes the differences as text or as the parts of one JSON object.
class DiffPrinter {
 public:
  DiffPrinter(bool json, std::ostream& output) : json(json), output(output) {
    if (json) {
      output << "{\"differences\":[";
    }
  }

  void changed(const ordered_json& query, const std::vector<Change>& list_) {
    if (json) {
      ordered_json entry = ordered_json::object();
      entry["query"] = query;
      ordered_json changes_ = ordered_json::array();
      for (const Change& change_ : list_) {
        changes_.push_back(changeJson(change_));
      }
      entry["changes"] = std::move(changes_);
      writeEntry(entry);
      return;
    }
    output << describe(query) << '\n';
    for (const Change& change_ : list_) {
      output << "  " << escapeControlCharacters(change_.member) << ": " << changeText(change_) << '\n';
    }
  }

  void onlyIn(const char* role_, const ordered_json& query) {
    if (json) {
      ordered_json entry = ordered_json::object();
      entry["query"] = query;
      entry["onlyIn"] = role_;
      writeEntry(entry);
      return;
    }
    output << "only in " << role_ << ": " << describe(query) << '\n';
  }

  // Ends the document that trouble cuts short, saying why.
  void abort(const std::string& message) {
    // Text output gets nothing here: its lines stand on their own, while a JSON document begun in
    // the constructor has to be closed.
    if (json) {
      output << cli::incompleteJsonEnd(message) << std::flush;
    }
  }

  void close(const DiffCounts& counts) {
    if (json) {
      // JSON carries the counts even when all are 0, since the array opened in the constructor
      // must be ended in any case.
      output << "],\"changed\":" << counts.changed << ",\"onlyInOld\":" << counts.onlyInOld
             << ",\"onlyInNew\":" << counts.onlyInNew << "}\n";
    } else if (counts.any()) {
      output << countsText(counts) << '\n';
    }
  }

 private:
  void writeEntry(const ordered_json& entry) {
    // The comma goes before each entry but the first, so the array can be ended after any entry,
    // by close() or by abort(), without a trailing comma.
    output << (first ? "" : ",") << text(entry);
    first = false;
  }

  bool json;
  std::ostream& output;
  bool first = true;
};

// A sub-case type stored as a name matches the same text, one stored as a number matches its
// decimal text: given "7" accepts both "7" and 7. "007" does not match 7, because dump() yields
// "7", and a lone "-" passes the digit check but equals no number's text.
bool matchesUnterfallart(const ordered_json& value, const std::string& given_) {
  if (value.is_string()) {
    return value.get<std::string>() == given_;
  }
  if (!value.is_number_integer() || given_.empty() ||
      !std::all_of(given_.begin() + (given_.front() == '-' ? 1 : 0), given_.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return value.dump() == given_;
}

// One side of the comparison: its reader, and whether it held a dump.
struct Side {
  const char* role_;
  std::string pfad;
  DumpReader reader;
  bool registered = false;

  Side(const char* role, const std::string& pfad_) : role_(role), pfad(pfad_), reader(role, pfad_) {
    // Tested before see(), which would report an empty file as one without a register line.
    if (reader.atEnd()) {
      throw UsageError(std::string(role_) + " '" + pfad +
                       "' holds no dump: it has no line (write it with feldinfo dump)");
    }
    see();
  }

  void advance() {
    reader.advance();
    see();
  }

  // Runs for each line that becomes current. Once a register line was seen the flag stays set, so
  // the check at the end of the file fails only for a dump without one. The loop in compareDumps
  // reads both sides to their ends, so neither escapes this check.
  void see() {
    if (!reader.atEnd()) {
      const ordered_json& op = reader.line().query["op"];
      registered = registered || (op.is_string() && op.get<std::string>() == "register");
    } else if (!registered) {
      throw UsageError(std::string(role_) + " '" + pfad +
                       "' holds no dump: it has no register line (write it with feldinfo dump)");
    }
  }
};

// Whether the filter accepts the query.
bool accepts(const QueryFilter& filter, const ordered_json& query) {
  // The names bind by position, so their order has to follow the declaration of QueryFilter's
  // members.
  const auto& [ops, fields, years, unterfallarten] = filter;
  const auto text = [&query](const char* name) -> const std::string* {
    const auto found = query.find(name);
    return found != query.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
  };
  // An empty list accepts any query; otherwise one match is enough. The four lists must all
  // accept: with one field and the years 2023 and 2024, that field passes in either year, but a
  // getFormulare query, which has no field, is rejected.
  const auto one = [](const auto& values, const auto& matches) {
    return values.empty() || std::any_of(values.begin(), values.end(), matches);
  };
  const std::string* op = text("op");
  const std::string* field = text("field");
  const auto year = query.find("jahr");
  const auto unterfallart = query.find("unterfallart");
  return one(ops, [op](const std::string& w) { return op != nullptr && *op == w; }) &&
         one(fields, [field](const std::string& w) { return field != nullptr && *field == w; }) &&
         one(years,
             [&](int w) {
               return year != query.end() && year->is_number_integer() && year->get<std::int64_t>() == w;
             }) &&
         one(unterfallarten, [&](const std::string& w) {
           return unterfallart != query.end() && matchesUnterfallart(*unterfallart, w);
         });
}

}  // namespace

int compareDumps(const std::string& oldPath, const std::string& newPath, const DiffOptions& options,
                 std::ostream& output) {
  const bool summary = options.summary || options.format == DiffFormat::markdown;
  // The summary compares a new year's answers with the year before's: it
  // reads the years that both register first (the register line is last).
  std::set<std::int64_t> newYears;
  if (summary) {
    const std::set<std::int64_t> oldYears = registeredYears("OLD", oldPath);
    // Leaves the years that only NEW registers: 2022 and 2023 in OLD against 2022 to 2024 in NEW
    // gives 2024.
    for (const std::int64_t year : registeredYears("NEW", newPath)) {
      if (oldYears.count(year) == 0) {
        newYears.insert(year);
      }
    }
  }
  YearBefore yearBefore(std::move(newYears));
  Side older("OLD", oldPath);
  Side newer("NEW", newPath);
  DiffSummary summary_;
  std::optional<DiffPrinter> printer;
  if (!summary) {
    // Made after both sides are open and have read their first line, because its constructor
    // already writes the start of the JSON document. An unreadable or empty dump thus fails before
    // any output.
    printer.emplace(options.format == DiffFormat::json, output);
  }
  DiffCounts counts;
  const auto onlyIn = [&](Side& side) {
    const bool old = &side == &older;
    const bool accepted = accepts(options.filter, side.reader.line().query);
    // NEW's lines are passed on even when the filter rejects them, with the verdict as an
    // argument. This must happen before side.advance(), which replaces the line.
    if (summary && !old && yearBefore.any()) {
      yearBefore.see(side.reader.line().query, side.reader.line().answer, accepted, summary_);
    }
    if (accepted) {
      ++(old ? counts.onlyInOld : counts.onlyInNew);
      if (summary) {
        // A query of a new year is counted in onlyInNew but not listed as missing from OLD, so it
        // still makes the result 1.
        if (old || !yearBefore.isNew(side.reader.line().query)) {
          summary_.onlyIn(old, side.reader.line().query);
        }
      } else {
        printer->onlyIn(side.role_, side.reader.line().query);
      }
    }
    side.advance();
  };
  try {
    while (!older.reader.atEnd() || !newer.reader.atEnd()) {
      // Keys are compared only when neither side is at its end, where line() must not be called.
      // With keys a, c in OLD and b, c in NEW, a is only in OLD, b only in NEW, and c reaches the
      // comparison of answers.
      if (newer.reader.atEnd() || (!older.reader.atEnd() && older.reader.line().key < newer.reader.line().key)) {
        onlyIn(older);
      } else if (older.reader.atEnd() || newer.reader.line().key < older.reader.line().key) {
        onlyIn(newer);
      } else {
        // These refer to the readers' current lines and are valid only until the two advance()
        // calls below.
        const DumpLine& a = older.reader.line();
        const DumpLine& b = newer.reader.line();
        if (summary && yearBefore.any()) {
          yearBefore.see(b.query, b.answer, accepts(options.filter, a.query), summary_);
        }
        if (a.answer != b.answer && accepts(options.filter, a.query)) {
          ++counts.changed;
          if (summary) {
            if (!yearBefore.isNew(a.query)) {
              summary_.changed(a.query, answerChanges(a.answer, b.answer, OneSided::whole));
            }
          } else {
            printer->changed(a.query, answerChanges(a.answer, b.answer));
          }
        }
        older.advance();
        newer.advance();
      }
    }
  } catch (const UsageError& error) {
    // In summary mode there is no printer and nothing to close, as the summary is written only
    // after the loop has succeeded.
    if (printer) {
      printer->abort(error.what());
    }
    throw;
  }
  if (summary) {
    summary_.write(options.format, counts, output);
  } else {
    printer->close(counts);
  }
  return counts.any() ? 1 : 0;
}

}  // namespace feldstamm::dump
