#include "tools/feldinfo_cli/DumpDiff.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"
#include "tools/feldinfo_cli/LineReader.h"

namespace feldstamm::feldinfo_cli {

using cli::escapeControlCharacters;
using cli::escapeJsonControlCharacters;
using cli::UsageError;
namespace {

using nlohmann::ordered_json;

// JSON text as a dump writes it, and as this program writes it.
std::string text(const ordered_json& wert) { return escapeJsonControlCharacters(wert.dump()); }

// One dump, read a line at a time.
class DumpReader {
 public:
  DumpReader(const std::string& rolle, const std::string& pfad) : datei(rolle + " '" + pfad + "'", pfad) { weiter(); }

  bool atEnd() const { return !aktuell; }
  // The current line's query, as the dump writes it: the key of the order.
  const std::string& schluessel() const { return aktuell->schluessel; }
  const ordered_json& query() const { return aktuell->query; }
  const ordered_json& answer() const { return aktuell->answer; }

  // Reads the next line; at the end of the file atEnd() becomes true.
  void weiter() {
    std::string zeile;
    if (!datei.next(zeile)) {
      aktuell.reset();
      return;
    }
    ordered_json objekt = ordered_json::parse(zeile, nullptr, false);
    if (objekt.is_discarded() || !objekt.is_object() || objekt.size() != 2 || !objekt.contains("query") ||
        !objekt["query"].is_object() || !objekt["query"].contains("op") || !objekt.contains("answer")) {
      throw UsageError(datei.stelle() + " is not a line of a dump ({\"query\":{\"op\":...},\"answer\":...})");
    }
    Zeile neu{text(objekt["query"]), std::move(objekt["query"]), std::move(objekt["answer"])};
    if (aktuell && !(aktuell->schluessel < neu.schluessel)) {
      throw UsageError(datei.stelle() + (aktuell->schluessel == neu.schluessel
                                             ? " asks the query of the line before again"
                                             : " sorts before the line before (a dump's lines are "
                                               "sorted; write it with feldinfo dump)"));
    }
    aktuell = std::move(neu);
  }

 private:
  struct Zeile {
    std::string schluessel;
    ordered_json query;
    ordered_json answer;
  };

  LineReader datei;
  std::optional<Zeile> aktuell;
};

// The leaves of an answer under their paths: members joined by ".", array
// elements as "[i]"; an empty object or array is a leaf.
using Members = std::vector<std::pair<std::string, const ordered_json*>>;

void collectMembers(const ordered_json& wert, const std::string& pfad, Members& glieder) {
  if (wert.is_object() && !wert.empty()) {
    for (const auto& [name, glied] : wert.items()) {
      std::string unterpfad = pfad;
      if (!unterpfad.empty()) {
        unterpfad += '.';
      }
      unterpfad += name;
      collectMembers(glied, unterpfad, glieder);
    }
  } else if (wert.is_array() && !wert.empty()) {
    for (std::size_t i = 0; i < wert.size(); ++i) {
      collectMembers(wert[i], pfad + "[" + std::to_string(i) + "]", glieder);
    }
  } else {
    glieder.emplace_back(pfad, &wert);
  }
}

struct Change {
  std::string glied;
  const ordered_json* alt;  // null: OLD has no such member
  const ordered_json* neu;  // null: NEW has no such member
};

// The members that differ, those of OLD in its order first, then those only
// NEW has.
std::vector<Change> aenderungen(const ordered_json& alt, const ordered_json& neu) {
  Members alte;
  Members neue;
  collectMembers(alt, "", alte);
  collectMembers(neu, "", neue);
  std::map<std::string, const ordered_json*> neuNachPfad(neue.begin(), neue.end());
  std::vector<Change> liste;
  for (const auto& [pfad, wert] : alte) {
    const auto gefunden = neuNachPfad.find(pfad);
    if (gefunden == neuNachPfad.end()) {
      liste.push_back({pfad, wert, nullptr});
      continue;
    }
    if (*gefunden->second != *wert) {
      liste.push_back({pfad, wert, gefunden->second});
    }
    neuNachPfad.erase(gefunden);
  }
  for (const auto& [pfad, wert] : neue) {
    if (neuNachPfad.count(pfad) != 0) {
      liste.push_back({pfad, nullptr, wert});
    }
  }
  return liste;
}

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

  void geaendert(const ordered_json& query, const std::vector<Change>& liste) {
    ++changedCount;
    if (json) {
      ordered_json eintrag = ordered_json::object();
      eintrag["query"] = query;
      ordered_json aenderungen = ordered_json::array();
      for (const Change& aenderung : liste) {
        ordered_json glied = ordered_json::object();
        glied["member"] = aenderung.glied;
        if (aenderung.alt != nullptr) {
          glied["old"] = *aenderung.alt;
        }
        if (aenderung.neu != nullptr) {
          glied["new"] = *aenderung.neu;
        }
        aenderungen.push_back(std::move(glied));
      }
      eintrag["changes"] = std::move(aenderungen);
      writeEntry(eintrag);
      return;
    }
    ausgabe << describe(query) << '\n';
    for (const Change& aenderung : liste) {
      ausgabe << "  " << escapeControlCharacters(aenderung.glied) << ": " << valueText(aenderung.alt) << " -> "
              << valueText(aenderung.neu) << '\n';
    }
  }

  void nurIn(const char* rolle, const ordered_json& query) {
    ++(rolle == std::string_view("OLD") ? onlyOldCount : onlyNewCount);
    if (json) {
      ordered_json eintrag = ordered_json::object();
      eintrag["query"] = query;
      eintrag["onlyIn"] = rolle;
      writeEntry(eintrag);
      return;
    }
    ausgabe << "only in " << rolle << ": " << describe(query) << '\n';
  }

  bool hatUnterschiede() const { return changedCount + onlyOldCount + onlyNewCount != 0; }

  void close() {
    if (json) {
      ausgabe << "],\"changed\":" << changedCount << ",\"onlyInOld\":" << onlyOldCount
              << ",\"onlyInNew\":" << onlyNewCount << "}\n";
    } else if (hatUnterschiede()) {
      ausgabe << changedCount << " changed, " << onlyOldCount << " only in OLD, " << onlyNewCount << " only in NEW\n";
    }
  }

 private:
  static std::string valueText(const ordered_json* wert) { return wert == nullptr ? "(none)" : text(*wert); }

  void writeEntry(const ordered_json& eintrag) {
    ausgabe << (erster ? "" : ",") << text(eintrag);
    erster = false;
  }

  bool json;
  std::ostream& ausgabe;
  bool erster = true;
  std::size_t changedCount = 0;
  std::size_t onlyOldCount = 0;
  std::size_t onlyNewCount = 0;
};

}  // namespace

int compareDumps(const std::string& oldPath, const std::string& newPath, bool json, std::ostream& ausgabe) {
  DumpReader alt("OLD", oldPath);
  DumpReader neu("NEW", newPath);
  DiffPrinter ausgeber(json, ausgabe);
  while (!alt.atEnd() || !neu.atEnd()) {
    if (neu.atEnd() || (!alt.atEnd() && alt.schluessel() < neu.schluessel())) {
      ausgeber.nurIn("OLD", alt.query());
      alt.weiter();
    } else if (alt.atEnd() || neu.schluessel() < alt.schluessel()) {
      ausgeber.nurIn("NEW", neu.query());
      neu.weiter();
    } else {
      // Answers are equal when their members are: an order of members
      // that differs alone is no change of what the host gets.
      if (alt.answer() != neu.answer()) {
        if (const auto liste = aenderungen(alt.answer(), neu.answer()); !liste.empty()) {
          ausgeber.geaendert(alt.query(), liste);
        }
      }
      alt.weiter();
      neu.weiter();
    }
  }
  ausgeber.close();
  return ausgeber.hatUnterschiede() ? 1 : 0;
}

}  // namespace feldstamm::feldinfo_cli
