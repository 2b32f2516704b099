#include "tools/cli/Hints.h"

#include <algorithm>

#include "tools/cli/Numbers.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::cli {
namespace {

bool onlyDigits(std::string_view text, std::size_t atLeast, std::size_t atMost) {
  return text.size() >= atLeast && text.size() <= atMost &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCased(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), toUpper);
  return result;
}

// Whether one edit turns `a` into `b` (letters regardless of case).
bool oneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) {
    std::swap(a, b);
  }
  if (b.size() - a.size() > 1) {
    return false;
  }
  std::size_t i = 0;
  while (i < a.size() && toUpper(a[i]) == toUpper(b[i])) {
    ++i;
  }
  if (a.size() == b.size()) {
    // Replaced: the rest after the difference agrees.
    return i < a.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(i) + 1, a.end(),
                                      b.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      [](char x, char y) { return toUpper(x) == toUpper(y); });
  }
  // Added to `a`: the rest of `a` agrees with `b` after the added character.
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(i), a.end(), b.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    [](char x, char y) { return toUpper(x) == toUpper(y); });
}

}  // namespace

std::string yearList(std::vector<int> years) {
  if (years.empty()) {
    return "none";
  }
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  std::string text;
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
  if (!onlyDigits(unterfallart, 4, 4) || !onlyDigits(year, 1, 3)) {
    return std::nullopt;
  }
  return "'" + std::string(unterfallart) + " " + std::string(year) +
         "' looks swapped: UNTERFALLART comes before JAHR, as in '" + std::string(year) + " " +
         std::string(unterfallart) + "'";
}

int readYearWithHint(std::string_view unterfallart, std::string_view year, std::string_view name) {
  try {
    return readYear(year, name);
  } catch (const UsageError& error) {
    if (auto hint = swappedHint(unterfallart, year)) {
      throw UsageError(std::string(error.what()) + "; " + *hint);
    }
    throw;
  }
}

std::vector<std::string> fieldSuggestions(std::string_view field) {
  std::vector<std::string> suggestions;
  const auto addTo_ = [&](std::string suggestion) {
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

std::optional<std::string> nearestField(std::string_view field, const std::vector<std::string>& known) {
  const auto fund = std::find_if(known.begin(), known.end(),
                                 [field](const std::string& known_) { return oneEditApart(field, known_); });
  if (fund == known.end()) {
    return std::nullopt;
  }
  return *fund;
}

std::optional<std::string> meantField(std::string_view field, const std::vector<std::string>& known,
                                      const std::function<bool(const std::string&)>& found) {
  for (const std::string& suggestion : fieldSuggestions(field)) {
    if (found(suggestion)) {
      return suggestion;
    }
  }
  if (std::optional<std::string> next_ = nearestField(field, known); next_ && found(*next_)) {
    return next_;
  }
  return std::nullopt;
}

std::string didYouMean(std::string_view suggestion) { return "did you mean " + std::string(suggestion) + "?"; }

}  // namespace feldstamm::cli
