#include "tools/dump/JsonDiff.h"

#include <algorithm>
#include <utility>

#include "tools/cli/ControlCharacters.h"

namespace feldstamm::dump {

using cli::escapeJsonControlCharacters;
namespace {

using nlohmann::ordered_json;

// JSON text as a dump writes it, and as this program writes it.
std::string text(const ordered_json& wert) { return escapeJsonControlCharacters(wert.dump()); }

// A member's name in a path: as it is when it is letters, digits and '_',
// otherwise as a JSON string ("format.c"), so that no member's name reads as
// a path of other members or elements.
std::string memberName(const std::string& name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? name : text(ordered_json(name));
}

std::string memberPath(const std::string& path, const std::string& name) {
  return path == answerPath ? memberName(name) : path + "." + memberName(name);
}

std::string elementPath(const std::string& path, std::size_t index) {
  return (path == answerPath ? std::string() : path) + "[" + std::to_string(index) + "]";
}

// A value that one side alone has: each of its leaves under its path (an
// empty object or array is a leaf), or the value whole.
void collectOneSided(const ordered_json& value, const std::string& path, bool old, OneSided oneSided,
                     std::vector<Change>& changes) {
  if (oneSided == OneSided::leaves && value.is_object() && !value.empty()) {
    for (const auto& [name, member] : value.items()) {
      collectOneSided(member, memberPath(path, name), old, oneSided, changes);
    }
  } else if (oneSided == OneSided::leaves && value.is_array() && !value.empty()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      collectOneSided(value[i], elementPath(path, i), old, oneSided, changes);
    }
  } else {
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

// The most cells of the table that finds the longest common subsequence of
// two arrays (after their common beginning and end); longer arrays, which no
// dump has, are compared element by element.
constexpr std::size_t mostCells = std::size_t{1} << 22;

// The pairs (i, j) of elements old[i] == neu[j] of a longest common
// subsequence, in order.
std::vector<std::pair<std::size_t, std::size_t>> commonElements(const ordered_json& old, const ordered_json& neu) {
  const std::size_t n = old.size();
  const std::size_t m = neu.size();
  std::size_t anfang = 0;
  while (anfang < n && anfang < m && old[anfang] == neu[anfang]) {
    ++anfang;
  }
  std::size_t schluss = 0;
  while (schluss < n - anfang && schluss < m - anfang && old[n - 1 - schluss] == neu[m - 1 - schluss]) {
    ++schluss;
  }
  std::vector<std::pair<std::size_t, std::size_t>> paare;
  for (std::size_t i = 0; i < anfang; ++i) {
    paare.emplace_back(i, i);
  }
  const std::size_t a = n - anfang - schluss;
  const std::size_t b = m - anfang - schluss;
  if (a > 0 && b > 0 && a <= mostCells / b) {
    // laenge[i][j]: the longest common subsequence of the middles from i and j on.
    std::vector<std::uint32_t> laenge((a + 1) * (b + 1), 0);
    const auto at = [b](std::size_t i, std::size_t j) { return i * (b + 1) + j; };
    for (std::size_t i = a; i-- > 0;) {
      for (std::size_t j = b; j-- > 0;) {
        laenge[at(i, j)] = old[anfang + i] == neu[anfang + j] ? laenge[at(i + 1, j + 1)] + 1
                                                              : std::max(laenge[at(i + 1, j)], laenge[at(i, j + 1)]);
      }
    }
    for (std::size_t i = 0, j = 0; i < a && j < b;) {
      if (old[anfang + i] == neu[anfang + j]) {
        paare.emplace_back(anfang + i, anfang + j);
        ++i;
        ++j;
      } else if (laenge[at(i + 1, j)] >= laenge[at(i, j + 1)]) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (std::size_t k = schluss; k > 0; --k) {
    paare.emplace_back(n - k, m - k);
  }
  return paare;
}

void collectChanges(const ordered_json& old, const ordered_json& neu, const std::string& path, OneSided oneSided,
                    std::vector<Change>& changes);

// Two arrays as sequences: between two common elements, those that one side
// alone has are removed or inserted, or moved where the other side has them
// elsewhere; those left on both sides are compared in turn.
void collectSequenceChanges(const ordered_json& old, const ordered_json& neu, const std::string& path,
                            OneSided oneSided, std::vector<Change>& changes) {
  std::vector<std::pair<std::size_t, std::size_t>> paare = commonElements(old, neu);
  std::vector<bool> altGepaart(old.size(), false);
  std::vector<bool> neuGepaart(neu.size(), false);
  for (const auto& [i, j] : paare) {
    altGepaart[i] = true;
    neuGepaart[j] = true;
  }
  // A moved element: one that OLD alone has at its place and NEW at another.
  std::map<std::string, std::vector<std::size_t>> neuNachText;
  for (std::size_t j = neu.size(); j-- > 0;) {
    if (!neuGepaart[j]) {
      neuNachText[neu[j].dump()].push_back(j);
    }
  }
  std::vector<std::optional<std::size_t>> ziel(old.size());
  std::vector<bool> neuVerschoben(neu.size(), false);
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (altGepaart[i]) {
      continue;
    }
    const auto gefunden = neuNachText.find(old[i].dump());
    if (gefunden != neuNachText.end() && !gefunden->second.empty()) {
      ziel[i] = gefunden->second.back();
      neuVerschoben[*ziel[i]] = true;
      gefunden->second.pop_back();
    }
  }
  // The stretches between common elements, and after the last one.
  paare.emplace_back(old.size(), neu.size());
  std::size_t i = 0;
  std::size_t j = 0;
  for (const auto& [bisAlt, bisNeu] : paare) {
    std::vector<std::size_t> alte;
    std::vector<std::size_t> neue;
    for (; i < bisAlt; ++i) {
      if (ziel[i]) {
        changes.push_back({path, &old[i], &neu[*ziel[i]], Change::Kind::moved, i, *ziel[i]});
      } else {
        alte.push_back(i);
      }
    }
    for (; j < bisNeu; ++j) {
      if (!neuVerschoben[j]) {
        neue.push_back(j);
      }
    }
    const std::size_t beide = std::min(alte.size(), neue.size());
    for (std::size_t k = 0; k < beide; ++k) {
      collectChanges(old[alte[k]], neu[neue[k]], elementPath(path, alte[k]), oneSided, changes);
    }
    for (std::size_t k = beide; k < alte.size(); ++k) {
      changes.push_back({path, &old[alte[k]], nullptr, Change::Kind::removed, alte[k], 0});
    }
    for (std::size_t k = beide; k < neue.size(); ++k) {
      changes.push_back({path, nullptr, &neu[neue[k]], Change::Kind::inserted, 0, neue[k]});
    }
    i = bisAlt + 1;
    j = bisNeu + 1;
  }
}

void collectChanges(const ordered_json& old, const ordered_json& neu, const std::string& path, OneSided oneSided,
                    std::vector<Change>& changes) {
  if (old == neu) {
    return;
  }
  if (old.is_object() && neu.is_object()) {
    // The members both have, in another order: the order is what changed.
    if (sharedNames(old, neu) != sharedNames(neu, old)) {
      changes.push_back({path, &old, &neu});
      return;
    }
    for (const auto& [name, member] : old.items()) {
      const auto found = neu.find(name);
      if (found == neu.end()) {
        collectOneSided(member, memberPath(path, name), true, oneSided, changes);
      } else {
        collectChanges(member, *found, memberPath(path, name), oneSided, changes);
      }
    }
    for (const auto& [name, member] : neu.items()) {
      if (!old.contains(name)) {
        collectOneSided(member, memberPath(path, name), false, oneSided, changes);
      }
    }
  } else if (old.is_array() && neu.is_array()) {
    collectSequenceChanges(old, neu, path, oneSided, changes);
  } else {
    changes.push_back({path, &old, &neu});
  }
}

}  // namespace

std::string jsonText(const ordered_json& value) { return text(value); }

ordered_json changeJson(const Change& change) {
  ordered_json glied = ordered_json::object();
  glied["member"] = change.member;
  switch (change.kind) {
    case Change::Kind::value:
      if (change.old != nullptr) {
        glied["old"] = *change.old;
      }
      if (change.neu != nullptr) {
        glied["new"] = *change.neu;
      }
      break;
    case Change::Kind::inserted:
      glied["inserted"] = *change.neu;
      glied["at"] = change.to;
      break;
    case Change::Kind::removed:
      glied["removed"] = *change.old;
      glied["at"] = change.from;
      break;
    case Change::Kind::moved:
      glied["moved"] = *change.old;
      glied["from"] = change.from;
      glied["to"] = change.to;
      break;
  }
  return glied;
}

std::string changeText(const Change& change) {
  const auto wert = [](const ordered_json* w) { return w == nullptr ? std::string("(none)") : text(*w); };
  const auto stelle = [](std::size_t i) { return "[" + std::to_string(i) + "]"; };
  switch (change.kind) {
    case Change::Kind::inserted: return "+ " + wert(change.neu) + " at " + stelle(change.to);
    case Change::Kind::removed: return "- " + wert(change.old) + " at " + stelle(change.from);
    case Change::Kind::moved:
      return wert(change.old) + " moved from " + stelle(change.from) + " to " + stelle(change.to);
    case Change::Kind::value: break;
  }
  return wert(change.old) + " -> " + wert(change.neu);
}

std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& neu,
                                  OneSided oneSided) {
  std::vector<Change> changes;
  collectChanges(old, neu, std::string(answerPath), oneSided, changes);
  return changes;
}

}  // namespace feldstamm::dump
