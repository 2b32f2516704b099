#include "tools/dump/JsonDiff.h"

#include <algorithm>
#include <utility>

#include "tools/cli/ControlCharacters.h"

namespace feldstamm::dump {

using cli::escapeJsonControlCharacters;
namespace {

using nlohmann::ordered_json;

// JSON text as a dump writes it, and as this program writes it.
std::string text(const ordered_json& value) { return escapeJsonControlCharacters(value.dump()); }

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
std::vector<std::pair<std::size_t, std::size_t>> commonElements(const ordered_json& old, const ordered_json& newer) {
  const std::size_t n = old.size();
  const std::size_t m = newer.size();
  std::size_t start_ = 0;
  while (start_ < n && start_ < m && old[start_] == newer[start_]) {
    ++start_;
  }
  std::size_t closing = 0;
  while (closing < n - start_ && closing < m - start_ && old[n - 1 - closing] == newer[m - 1 - closing]) {
    ++closing;
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < start_; ++i) {
    pairs.emplace_back(i, i);
  }
  const std::size_t a = n - start_ - closing;
  const std::size_t b = m - start_ - closing;
  if (a > 0 && b > 0 && a <= mostCells / b) {
    // laenge[i][j]: the longest common subsequence of the middles from i and j on.
    std::vector<std::uint32_t> length((a + 1) * (b + 1), 0);
    const auto at = [b](std::size_t i, std::size_t j) { return i * (b + 1) + j; };
    for (std::size_t i = a; i-- > 0;) {
      for (std::size_t j = b; j-- > 0;) {
        length[at(i, j)] = old[start_ + i] == newer[start_ + j] ? length[at(i + 1, j + 1)] + 1
                                                                : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
      }
    }
    for (std::size_t i = 0, j = 0; i < a && j < b;) {
      if (old[start_ + i] == newer[start_ + j]) {
        pairs.emplace_back(start_ + i, start_ + j);
        ++i;
        ++j;
      } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (std::size_t k = closing; k > 0; --k) {
    pairs.emplace_back(n - k, m - k);
  }
  return pairs;
}

void collectChanges(const ordered_json& old, const ordered_json& newer, const std::string& path, OneSided oneSided,
                    std::vector<Change>& changes);

// Two arrays as sequences: between two common elements, those that one side
// alone has are removed or inserted, or moved where the other side has them
// elsewhere; those left on both sides are compared in turn.
void collectSequenceChanges(const ordered_json& old, const ordered_json& newer, const std::string& path,
                            OneSided oneSided, std::vector<Change>& changes) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs = commonElements(old, newer);
  std::vector<bool> olderPaired(old.size(), false);
  std::vector<bool> newerPaired(newer.size(), false);
  for (const auto& [i, j] : pairs) {
    olderPaired[i] = true;
    newerPaired[j] = true;
  }
  // A moved element: one that OLD alone has at its place and NEW at another.
  std::map<std::string, std::vector<std::size_t>> newerAfterText;
  for (std::size_t j = newer.size(); j-- > 0;) {
    if (!newerPaired[j]) {
      newerAfterText[newer[j].dump()].push_back(j);
    }
  }
  std::vector<std::optional<std::size_t>> target_(old.size());
  std::vector<bool> newerMoved(newer.size(), false);
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (olderPaired[i]) {
      continue;
    }
    const auto found = newerAfterText.find(old[i].dump());
    if (found != newerAfterText.end() && !found->second.empty()) {
      target_[i] = found->second.back();
      newerMoved[*target_[i]] = true;
      found->second.pop_back();
    }
  }
  // The stretches between common elements, and after the last one.
  pairs.emplace_back(old.size(), newer.size());
  std::size_t i = 0;
  std::size_t j = 0;
  for (const auto& [untilOlder, untilNewer] : pairs) {
    std::vector<std::size_t> olderOnes;
    std::vector<std::size_t> newerOnes;
    for (; i < untilOlder; ++i) {
      if (target_[i]) {
        changes.push_back({path, &old[i], &newer[*target_[i]], Change::Kind::moved, i, *target_[i]});
      } else {
        olderOnes.push_back(i);
      }
    }
    for (; j < untilNewer; ++j) {
      if (!newerMoved[j]) {
        newerOnes.push_back(j);
      }
    }
    const std::size_t both = std::min(olderOnes.size(), newerOnes.size());
    for (std::size_t k = 0; k < both; ++k) {
      collectChanges(old[olderOnes[k]], newer[newerOnes[k]], elementPath(path, olderOnes[k]), oneSided, changes);
    }
    for (std::size_t k = both; k < olderOnes.size(); ++k) {
      changes.push_back({path, &old[olderOnes[k]], nullptr, Change::Kind::removed, olderOnes[k], 0});
    }
    for (std::size_t k = both; k < newerOnes.size(); ++k) {
      changes.push_back({path, nullptr, &newer[newerOnes[k]], Change::Kind::inserted, 0, newerOnes[k]});
    }
    i = untilOlder + 1;
    j = untilNewer + 1;
  }
}

void collectChanges(const ordered_json& old, const ordered_json& newer, const std::string& path, OneSided oneSided,
                    std::vector<Change>& changes) {
  if (old == newer) {
    return;
  }
  if (old.is_object() && newer.is_object()) {
    // The members both have, in another order: the order is what changed.
    if (sharedNames(old, newer) != sharedNames(newer, old)) {
      changes.push_back({path, &old, &newer});
      return;
    }
    for (const auto& [name, member] : old.items()) {
      const auto found = newer.find(name);
      if (found == newer.end()) {
        collectOneSided(member, memberPath(path, name), true, oneSided, changes);
      } else {
        collectChanges(member, *found, memberPath(path, name), oneSided, changes);
      }
    }
    for (const auto& [name, member] : newer.items()) {
      if (!old.contains(name)) {
        collectOneSided(member, memberPath(path, name), false, oneSided, changes);
      }
    }
  } else if (old.is_array() && newer.is_array()) {
    collectSequenceChanges(old, newer, path, oneSided, changes);
  } else {
    changes.push_back({path, &old, &newer});
  }
}

}  // namespace

std::string jsonText(const ordered_json& value) { return text(value); }

ordered_json changeJson(const Change& change) {
  ordered_json member_ = ordered_json::object();
  member_["member"] = change.member;
  switch (change.kind) {
    case Change::Kind::value:
      if (change.old != nullptr) {
        member_["old"] = *change.old;
      }
      if (change.newer != nullptr) {
        member_["new"] = *change.newer;
      }
      break;
    case Change::Kind::inserted:
      member_["inserted"] = *change.newer;
      member_["at"] = change.to;
      break;
    case Change::Kind::removed:
      member_["removed"] = *change.old;
      member_["at"] = change.from;
      break;
    case Change::Kind::moved:
      member_["moved"] = *change.old;
      member_["from"] = change.from;
      member_["to"] = change.to;
      break;
  }
  return member_;
}

std::string changeText(const Change& change) {
  const auto value = [](const ordered_json* w) { return w == nullptr ? std::string("(none)") : text(*w); };
  const auto place = [](std::size_t i) { return "[" + std::to_string(i) + "]"; };
  switch (change.kind) {
    case Change::Kind::inserted: return "+ " + value(change.newer) + " at " + place(change.to);
    case Change::Kind::removed: return "- " + value(change.old) + " at " + place(change.from);
    case Change::Kind::moved:
      return value(change.old) + " moved from " + place(change.from) + " to " + place(change.to);
    case Change::Kind::value: break;
  }
  return value(change.old) + " -> " + value(change.newer);
}

std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& newer,
                                  OneSided oneSided) {
  std::vector<Change> changes;
  collectChanges(old, newer, std::string(answerPath), oneSided, changes);
  return changes;
}

}  // namespace feldstamm::dump
