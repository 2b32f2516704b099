#include "tools/dump/DumpDiff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DiffCounts.h"
#include "tools/dump/DiffSummary.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/JsonDiff.h"

namespace feldstamm::dump {

using cli::escapeControlCharacters;
using cli::UsageError;
namespace {

using nlohmann::ordered_json;

std::string text(const ordered_json& wert) { return jsonText(wert); }

// A query for a person: its operation, then its arguments as name=value.
std::string describe(const ordered_json& query) {
  std::string zeile =
      query["op"].is_string() ? escapeControlCharacters(query["op"].get<std::string>()) : text(query["op"]);
  for (const auto& [name, wert] : query.items()) {
    if (name != "op") {
      zeile += " " + escapeControlCharacters(name) + "=" + text(wert);
    }
  }
  return zeile;
}

// Writes the differences as text or as the parts of one JSON object.
class DiffPrinter {
 public:
  DiffPrinter(bool json, std::ostream& ausgabe) : json(json), ausgabe(ausgabe) {
    if (json) {
      ausgabe << "{\"differences\":[";
    }
  }

  void changed(const ordered_json& query, const std::vector<Change>& liste) {
    if (json) {
      ordered_json eintrag = ordered_json::object();
      eintrag["query"] = query;
      ordered_json aenderungen = ordered_json::array();
      for (const Change& aenderung : liste) {
        aenderungen.push_back(changeJson(aenderung));
      }
      eintrag["changes"] = std::move(aenderungen);
      writeEntry(eintrag);
      return;
    }
    ausgabe << describe(query) << '\n';
    for (const Change& aenderung : liste) {
      ausgabe << "  " << escapeControlCharacters(aenderung.member) << ": " << changeText(aenderung) << '\n';
    }
  }

  void onlyIn(const char* rolle, const ordered_json& query) {
    if (json) {
      ordered_json eintrag = ordered_json::object();
      eintrag["query"] = query;
      eintrag["onlyIn"] = rolle;
      writeEntry(eintrag);
      return;
    }
    ausgabe << "only in " << rolle << ": " << describe(query) << '\n';
  }

  void close(const DiffCounts& counts) {
    if (json) {
      ausgabe << "],\"changed\":" << counts.changed << ",\"onlyInOld\":" << counts.onlyInOld
              << ",\"onlyInNew\":" << counts.onlyInNew << "}\n";
    } else if (counts.any()) {
      ausgabe << countsText(counts) << '\n';
    }
  }

 private:
  void writeEntry(const ordered_json& eintrag) {
    ausgabe << (erster ? "" : ",") << text(eintrag);
    erster = false;
  }

  bool json;
  std::ostream& ausgabe;
  bool erster = true;
};

bool matchesUnterfallart(const ordered_json& wert, const std::string& gegeben) {
  if (wert.is_string()) {
    return wert.get<std::string>() == gegeben;
  }
  if (!wert.is_number_integer() || gegeben.empty() ||
      !std::all_of(gegeben.begin() + (gegeben.front() == '-' ? 1 : 0), gegeben.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return wert.dump() == gegeben;
}

// One side of the comparison: its reader, and whether it held a dump.
struct Side {
  const char* rolle;
  std::string pfad;
  DumpReader reader;
  bool registered = false;

  Side(const char* rolle_, const std::string& pfad_) : rolle(rolle_), pfad(pfad_), reader(rolle_, pfad_) {
    if (reader.atEnd()) {
      throw UsageError(std::string(rolle) + " '" + pfad +
                       "' holds no dump: it has no line (write it with feldinfo dump)");
    }
    see();
  }

  void advance() {
    reader.advance();
    see();
  }

  void see() {
    if (!reader.atEnd()) {
      const ordered_json& op = reader.line().query["op"];
      registered = registered || (op.is_string() && op.get<std::string>() == "register");
    } else if (!registered) {
      throw UsageError(std::string(rolle) + " '" + pfad +
                       "' holds no dump: it has no register line (write it with feldinfo dump)");
    }
  }
};

// Whether the filter accepts the query.
bool accepts(const QueryFilter& filter, const ordered_json& query) {
  const auto& [ops, fields, years, unterfallarten] = filter;
  const auto text = [&query](const char* name) -> const std::string* {
    const auto gefunden = query.find(name);
    return gefunden != query.end() && gefunden->is_string() ? gefunden->get_ptr<const std::string*>() : nullptr;
  };
  const auto one = [](const auto& werte, const auto& passt) {
    return werte.empty() || std::any_of(werte.begin(), werte.end(), passt);
  };
  const std::string* op = text("op");
  const std::string* feld = text("field");
  const auto jahr = query.find("jahr");
  const auto unterfallart = query.find("unterfallart");
  return one(ops, [op](const std::string& w) { return op != nullptr && *op == w; }) &&
         one(fields, [feld](const std::string& w) { return feld != nullptr && *feld == w; }) &&
         one(years,
             [&](int w) {
               return jahr != query.end() && jahr->is_number_integer() && jahr->get<std::int64_t>() == w;
             }) &&
         one(unterfallarten, [&](const std::string& w) {
           return unterfallart != query.end() && matchesUnterfallart(*unterfallart, w);
         });
}

}  // namespace

int compareDumps(const std::string& oldPath, const std::string& newPath, const DiffOptions& options,
                 std::ostream& ausgabe) {
  Side alt("OLD", oldPath);
  Side neu("NEW", newPath);
  const bool summary = options.summary || options.format == DiffFormat::markdown;
  DiffSummary zusammenfassung;
  std::optional<DiffPrinter> printer;
  if (!summary) {
    printer.emplace(options.format == DiffFormat::json, ausgabe);
  }
  DiffCounts counts;
  const auto onlyIn = [&](Side& seite) {
    if (accepts(options.filter, seite.reader.line().query)) {
      const bool old = &seite == &alt;
      ++(old ? counts.onlyInOld : counts.onlyInNew);
      if (summary) {
        zusammenfassung.onlyIn(old, seite.reader.line().query);
      } else {
        printer->onlyIn(seite.rolle, seite.reader.line().query);
      }
    }
    seite.advance();
  };
  while (!alt.reader.atEnd() || !neu.reader.atEnd()) {
    if (neu.reader.atEnd() || (!alt.reader.atEnd() && alt.reader.line().key < neu.reader.line().key)) {
      onlyIn(alt);
    } else if (alt.reader.atEnd() || neu.reader.line().key < alt.reader.line().key) {
      onlyIn(neu);
    } else {
      const DumpLine& a = alt.reader.line();
      const DumpLine& b = neu.reader.line();
      if (a.answer != b.answer && accepts(options.filter, a.query)) {
        ++counts.changed;
        if (summary) {
          zusammenfassung.changed(a.query, answerChanges(a.answer, b.answer, OneSided::whole));
        } else {
          printer->changed(a.query, answerChanges(a.answer, b.answer));
        }
      }
      alt.advance();
      neu.advance();
    }
  }
  if (summary) {
    zusammenfassung.write(options.format, counts, ausgabe);
  } else {
    printer->close(counts);
  }
  return counts.any() ? 1 : 0;
}

}  // namespace feldstamm::dump
