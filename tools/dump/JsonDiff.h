#pragma once

// Two JSON values compared member by member, arrays as sequences: the
// changes from one to the other, as diff lists them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace feldstamm::dump {

// One change of an answer: the path of the member or element that changed
// and its values, as "diff" lists them. A path joins members by "." and
// writes elements as "[i]"; a member's name that is not letters, digits and
// "_" alone is written as a JSON string (`"format.c"`), so that each path
// names one place. Where the members that both answers have come in another
// order, the object whose order changed is the change, whole; answerPath
// stands for the answer itself.
//
// An array is compared as a sequence, as the host receives it: an element
// that one side alone has is inserted (at its index in NEW) or removed
// (from its index in OLD), one that both have at other places is moved;
// where elements between the same common ones differ, they are compared in
// turn, the first of OLD with the first of NEW, and so on.
struct Change {
  enum class Kind {
    value,     // member: old -> new (a null side has no such member)
    inserted,  // member is the array: neu inserted at index `to`
    removed,   // member is the array: old removed from index `from`
    moved,     // member is the array: old (equal to neu) moved from `from` to `to`
  };
  std::string member;
  const nlohmann::ordered_json* old;    // null: OLD has no such member
  const nlohmann::ordered_json* newer;  // null: NEW has no such member
  Kind kind = Kind::value;
  std::size_t from = 0;
  std::size_t to = 0;
};

inline constexpr std::string_view answerPath = "(answer)";

// How a member that one side alone has is listed: each of its leaves under
// its own path (the diff), or once, whole (the summary).
enum class OneSided { leaves, whole };

// The changes from `old` to `newer`, in OLD's order with those only NEW has
// after them; empty exactly when the two are equal (member order counting,
// as a dump fixes it). The changes point into the two values.
std::vector<Change> answerChanges(const nlohmann::ordered_json& old, const nlohmann::ordered_json& newer,
                                  OneSided oneSided = OneSided::leaves);

// A change as the text of diff writes it after the member's path:
// "95 -> 96", "+ \"2011\" at [3]", "- \"2006\" at [7]",
// "\"2006\" moved from [7] to [3]".
std::string changeText(const Change& change);

// A change as diff's JSON writes it: {"member":...,"old":...,"new":...},
// {...,"inserted":V,"at":I}, {...,"removed":V,"at":I} or
// {...,"moved":V,"from":I,"to":J}.
nlohmann::ordered_json changeJson(const Change& change);

// The JSON text as diff writes it: control characters escaped.
std::string jsonText(const nlohmann::ordered_json& value);

}  // namespace feldstamm::dump
