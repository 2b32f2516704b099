/*
 * Words the messages that follow a mistake on the command line and finds the known words that a
 * mistyped one is close to. The suggestions rest on editDistance: closestWords keeps the
 * candidates at the smallest distance, meantWords and nearestFields set how far it may look, and
 * meantFields tries the spellings of fieldSuggestions first. Nothing is kept between calls.
 */
#include "tools/cli/Hints.h"

#include <algorithm>

#include "tools/cli/Numbers.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::cli {
namespace {

// Both bounds are inclusive. An atLeast of 1 refuses the empty text, for which all_of alone would
// be true.
bool onlyDigits(std::string_view text, std::size_t atLeast, std::size_t atMost) {
  return text.size() >= atLeast && text.size() <= atMost &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Changes a to z only, whatever the locale: the bytes of a UTF-8 umlaut pass through as they are.
char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCased(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), toUpper);
  return result;
}

bool sameLetter(char a, char b) { return toUpper(a) == toUpper(b); }

}  // namespace

std::string yearList(std::vector<int> years) {
  if (years.empty()) {
    return "none";
  }
  std::sort(years.begin(), years.end());
  // Duplicates must go before runs are sought: 2004, 2004, 2005 would otherwise give "2004,
  // 2004-2005".
  years.erase(std::unique(years.begin(), years.end()), years.end());
  std::string text;
  // i is the start of a run and j its end: of 2002, 2004, 2005, 2006 the first run is "2002"
  // alone, the next goes from i = 1 to j = 3 as "2004-2006".
  for (std::size_t i = 0; i < years.size();) {
    std::size_t j = i;
    while (j + 1 < years.size() && years[j + 1] == years[j] + 1) {
      ++j;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(years[i]) + (j > i ? "-" + std::to_string(years[j]) : "");
    i = j + 1;
  }
  return text;
}

std::string unterfallartNotSupported(std::string_view given_, const std::vector<std::string>& known) {
  std::string list_;
  for (const std::string& unterfallart : known) {
    list_ += (list_.empty() ? "" : ", ") + unterfallart;
  }
  return "UNTERFALLART '" + std::string(given_) +
         "' is not supported (sub-case types: " + (list_.empty() ? "none" : list_) + ")";
}

std::string yearNotSupported(std::string_view name, int year, const std::vector<int>& years, std::string_view for_) {
  return std::string(name) + " " + std::to_string(year) + " is not supported" +
         (for_.empty() ? "" : " for " + std::string(for_)) + " (years " + yearList(years) + ")";
}

std::optional<std::string> swappedHint(std::string_view unterfallart, std::string_view year) {
  // Four digits against one to three, so two years such as 2010 2011 are not called swapped.
  if (!onlyDigits(unterfallart, 4, 4) || !onlyDigits(year, 1, 3)) {
    return std::nullopt;
  }
  return "'" + std::string(unterfallart) + " " + std::string(year) +
         "' looks swapped: UNTERFALLART comes before JAHR, as in '" + std::string(year) + " " +
         std::string(unterfallart) + "'";
}

std::optional<std::string> swappedFieldHint(std::string_view year, std::string_view field) {
  if (onlyDigits(year, 4, 4) || !onlyDigits(field, 4, 4)) {
    return std::nullopt;
  }
  return "'" + std::string(year) + " " + std::string(field) + "' looks swapped: JAHR comes before FELD, as in '" +
         std::string(field) + " " + std::string(year) + "'";
}

int readYearWithHint(std::string_view unterfallart, std::string_view year, std::string_view name,
                     std::string_view field) {
  try {
    return readYear(year, name);
  } catch (const UsageError& error) {
    // The sub-case type is tried first: for 2010 58 2011 the hint names the first two words,
    // although the last two would fit the other hint.
    std::optional<std::string> hint = swappedHint(unterfallart, year);
    if (!hint && !field.empty()) {
      hint = swappedFieldHint(year, field);
    }
    if (hint) {
      throw UsageError(std::string(error.what()) + "; " + *hint);
    }
    throw;
  }
}

bool fitsArgument(std::string_view name, std::string_view word) {
  // The first four characters cover JAHR1 and JAHR2 too. Four digits are enough here: 0999 fits,
  // although readYear refuses it.
  if (name.substr(0, 4) == "JAHR") {
    return onlyDigits(word, 4, 4);
  }
  if (name == "UNTERFALLART") {
    return !onlyDigits(word, 4, 4);
  }
  return true;
}

std::string_view exampleOf(std::string_view name) {
  if (name.substr(0, 4) == "JAHR") {
    return "2010";
  }
  if (name == "UNTERFALLART") {
    return "58";
  }
  if (name == "FELD") {
    return "09";
  }
  return {};
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Row by row of the table of distances between the beginnings of a and b;
  // the two rows before are kept for a swap.
  std::vector<std::size_t> beforeLast(b.size() + 1);
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    // From nothing to j characters takes j additions; for an empty a this row is already the
    // answer.
    last[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replaced = last[j - 1] + (sameLetter(a[i - 1], b[j - 1]) ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, replaced});
      // A swap costs one edit on top of the beginnings two shorter: "ab" to "ba" is 1, not the 2
      // of two replacements. From i = 2 on, beforeLast holds a filled row.
      if (i > 1 && j > 1 && sameLetter(a[i - 1], b[j - 2]) && sameLetter(a[i - 2], b[j - 1])) {
        row[j] = std::min(row[j], beforeLast[j - 2] + 1);
      }
    }
    // The oldest row ends up in row, to be overwritten by the next pass, and last holds the
    // newest, also after the loop.
    std::swap(beforeLast, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::vector<std::string> closestWords(std::string_view word, const std::vector<std::string>& known, std::size_t most) {
  std::vector<std::string> closest;
  std::size_t least = most;
  for (const std::string& candidate : known) {
    // At least as many edits as the lengths differ: a long word is not
    // compared at all.
    const std::size_t longer = std::max(word.size(), candidate.size());
    if (longer - std::min(word.size(), candidate.size()) > least) {
      continue;
    }
    const std::size_t distance = editDistance(word, candidate);
    // The word itself must not lower least to 0, which would shut out its neighbours.
    if (candidate == word || distance > least) {
      continue;
    }
    // With most 2, a candidate at distance 2 is dropped again once one at distance 1 comes; equals
    // of the best stay.
    if (distance < least) {
      closest.clear();
      least = distance;
    }
    if (std::find(closest.begin(), closest.end(), candidate) == closest.end()) {
      closest.push_back(candidate);
    }
  }
  return closest;
}

std::vector<std::string> meantWords(std::string_view word, const std::vector<std::string>& known) {
  // Whole-number division: 3 characters allow 1 edit, 6 allow 2. A word of one or two would get 0
  // and is raised to 1.
  return closestWords(word, known, std::max<std::size_t>(1, word.size() / 3));
}

std::vector<std::string> fieldSuggestions(std::string_view field) {
  std::vector<std::string> suggestions;
  const auto addTo_ = [&](std::string suggestion) {
    // For 9 only 09 is left: its upper case is 9 again and is dropped here.
    if (suggestion != field && std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end()) {
      suggestions.push_back(std::move(suggestion));
    }
  };
  const bool oneDigit = onlyDigits(field, 1, 1);
  if (oneDigit) {
    addTo_("0" + std::string(field));
  }
  addTo_(upperCased(field));
  return suggestions;
}

std::vector<std::string> nearestFields(std::string_view field, const std::vector<std::string>& known) {
  // An id that differs only in case is at distance 0 and then keeps out those one edit away.
  return closestWords(field, known, 1);
}

std::vector<std::string> meantFields(std::string_view field, const std::vector<std::string>& known,
                                     const std::function<bool(const std::string&)>& found) {
  for (const std::string& suggestion : fieldSuggestions(field)) {
    if (found(suggestion)) {
      return {suggestion};
    }
  }
  std::vector<std::string> meant = nearestFields(field, known);
  // The filter comes after the choice of the closest: when found refuses all of those, no farther
  // id takes their place.
  meant.erase(std::remove_if(meant.begin(), meant.end(), [&found](const std::string& id) { return !found(id); }),
              meant.end());
  return meant;
}

std::string didYouMean(std::string_view suggestion) { return "did you mean " + std::string(suggestion) + "?"; }

std::string didYouMean(const std::vector<std::string>& suggestions) {
  if (suggestions.empty()) {
    return {};
  }
  std::string text;
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    // Of three words the second gets a comma and the third "or"; of two, the second is already the
    // last and gets "or".
    text += (i == 0 ? "" : i + 1 == suggestions.size() ? " or " : ", ") + suggestions[i];
  }
  return didYouMean(text);
}

}  // namespace feldstamm::cli
