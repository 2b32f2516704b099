/*
 * Compares two dumps by a merge over their query keys and writes the differences as they turn up.
 * compareDumps moves two readers forward in step: a key that one side alone holds becomes an
 * only-in entry, while a shared key with unequal answers goes through answerChanges. That walks
 * both JSON trees together and returns paths with pointers into the two answers, which DiffPrinter
 * writes as text or JSON while it counts. The printer must be closed after the last entry, since
 * close writes the counts and ends the JSON object.
 */
#include "tools/feldinfo_cli/DumpDiff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/cli/ControlCharacters.h"
#include "tools/feldinfo_cli/DumpReader.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"

namespace feldstamm::feldinfo_cli {

using cli::escapeControlCharacters;
using cli::escapeJsonControlCharacters;
using cli::UsageError;
namespace {

using nlohmann::ordered_json;

// JSON text as a dump writes it, and as this program writes it.
std::string text(const ordered_json& wert) { return escapeJsonControlCharacters(wert.dump()); }

// A member's name in a path: as it is when it is letters, digits and '_',
// otherwise as a JSON string ("format.c"), so that no member's name reads as
// a path of other members or elements.
std::string memberName(const std::string& name) {
  // ASCII ranges only, so the bytes of a UTF-8 umlaut make a name not plain. An empty name is
  // quoted too, or the path would show nothing for it.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? name : text(ordered_json(name));
}

// The root's placeholder is dropped: a top-level member is `meta`, one below it `meta.maxLaenge`.
// A member really called (answer) cannot pass for the root, because its parentheses make
// memberName quote it.
std::string memberPath(const std::string& path, const std::string& name) {
  return path == answerPath ? memberName(name) : path + "." + memberName(name);
}

std::string elementPath(const std::string& path, std::size_t index) {
  return (path == answerPath ? std::string() : path) + "[" + std::to_string(index) + "]";
}

// Every leaf of a value that one side alone has, under its path; an empty
// object or array is a leaf.
void collectLeaves(const ordered_json& value, const std::string& path, bool old, std::vector<Change>& changes) {
  if (value.is_object() && !value.empty()) {
    for (const auto& [name, member] : value.items()) {
      collectLeaves(member, memberPath(path, name), old, changes);
    }
  } else if (value.is_array() && !value.empty()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      collectLeaves(value[i], elementPath(path, i), old, changes);
    }
  } else {
    // Holds the address of the value, not a copy, so the JSON it came from must outlive the list.
    changes.push_back({path, old ? &value : nullptr, old ? nullptr : &value});
  }
}

// The names of `object`'s members that `other` has too, in `object`'s order.
std::vector<std::string_view> sharedNames(const ordered_json& object, const ordered_json& other) {
  std::vector<std::string_view> names;
  for (const auto& [name, member] : object.items()) {
    if (other.contains(name)) {
      names.push_back(name);
    }
  }
  return names;
}

void collectChanges(const ordered_json& old, const ordered_json& neu, const std::string& path,
                    std::vector<Change>& changes) {
  // Equality of ordered_json counts member order, so objects with the same members in another
  // order get past this test and reach the order check below.
  if (old == neu) {
    return;
  }
  if (old.is_object() && neu.is_object()) {
    // The members both have, in another order: the order is what changed.
    if (sharedNames(old, neu) != sharedNames(neu, old)) {
      // {a,b,c} against {c,a} shares a,c on one side and c,a on the other: one change for the
      // whole object, and b is not listed by itself.
      changes.push_back({path, &old, &neu});
      return;
    }
    for (const auto& [name, member] : old.items()) {
      const auto found = neu.find(name);
      if (found == neu.end()) {
        collectLeaves(member, memberPath(path, name), true, changes);
      } else {
        collectChanges(member, *found, memberPath(path, name), changes);
      }
    }
    for (const auto& [name, member] : neu.items()) {
      if (!old.contains(name)) {
        collectLeaves(member, memberPath(path, name), false, changes);
      }
    }
  } else if (old.is_array() && neu.is_array()) {
    // Elements are paired by index: [1,2] against [2] gives 1 -> 2 at [0] and a 2 that only the
    // old side has at [1].
    for (std::size_t i = 0; i < std::max(old.size(), neu.size()); ++i) {
      if (i >= neu.size()) {
        collectLeaves(old[i], elementPath(path, i), true, changes);
      } else if (i >= old.size()) {
        collectLeaves(neu[i], elementPath(path, i), false, changes);
      } else {
        collectChanges(old[i], neu[i], elementPath(path, i), changes);
      }
    }
  } else {
    changes.push_back({path, &old, &neu});
  }
}

// A query for a person: its operation, then its arguments as name=value.
std::string describe(const ordered_json& query) {
  // `op` must be present, as operator[] on a const object cannot add a missing key. A string
  // operation loses its quotes, while arguments stay JSON: getFormulare jahr=2011.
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
    ++changedCount;
    if (json) {
      ordered_json eintrag = ordered_json::object();
      eintrag["query"] = query;
      ordered_json aenderungen = ordered_json::array();
      for (const Change& aenderung : liste) {
        ordered_json glied = ordered_json::object();
        glied["member"] = aenderung.member;
        // A side without the member leaves its key out, which keeps it apart from a member whose
        // value is null.
        if (aenderung.old != nullptr) {
          glied["old"] = *aenderung.old;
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
      ausgabe << "  " << escapeControlCharacters(aenderung.member) << ": " << valueText(aenderung.old) << " -> "
              << valueText(aenderung.neu) << '\n';
    }
  }

  void nurIn(const char* rolle, const ordered_json& query) {
    // The string_view makes this compare characters, not pointers; a role other than OLD counts as
    // NEW.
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

  // Equal dumps give no text, but in JSON still a complete object with an empty list and zero
  // counts.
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

std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& neu) {
  std::vector<Change> changes;
  collectChanges(old, neu, std::string(answerPath), changes);
  return changes;
}

int compareDumps(const std::string& oldPath, const std::string& newPath, bool json, std::ostream& ausgabe) {
  DumpReader alt("OLD", oldPath);
  DumpReader neu("NEW", newPath);
  // Built after both readers, because its constructor already writes the JSON opening; an
  // exception from either reader's constructor leaves the output empty.
  DiffPrinter printer(json, ausgabe);
  while (!alt.atEnd() || !neu.atEnd()) {
    // Each side's atEnd is tested before its line is used. Keys must ascend: OLD a,c and NEW b,c
    // give a only in OLD, b only in NEW, then c compared.
    if (neu.atEnd() || (!alt.atEnd() && alt.line().key < neu.line().key)) {
      printer.nurIn("OLD", alt.line().query);
      alt.advance();
    } else if (alt.atEnd() || neu.line().key < alt.line().key) {
      printer.nurIn("NEW", neu.line().query);
      neu.advance();
    } else {
      if (alt.line().answer != neu.line().answer) {
        // The changes point into the current answers, so they are written before either reader
        // advances.
        printer.changed(alt.line().query, answerChanges(alt.line().answer, neu.line().answer));
      }
      alt.advance();
      neu.advance();
    }
  }
  printer.close();
  return printer.hatUnterschiede() ? 1 : 0;
}

}  // namespace feldstamm::feldinfo_cli
