/*
 * Builds the messages for unknown sub-case types, years and field ids, and guesses what was meant.
 * For years, readYearWithHint lets readYear decide and adds the swap hint only to its UsageError.
 * For fields, meantField first tries respellings from fieldSuggestions and then a one-edit
 * neighbour from nearestField, asking the caller's `gefunden` before it returns either. Letter
 * case is compared and changed for ASCII only.
 */
#include "tools/cli/Hints.h"

#include <algorithm>

#include "tools/cli/Numbers.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::cli {
namespace {

// Both bounds are inclusive. A minimum of 0 would accept empty text, for which all_of is true.
bool onlyDigits(std::string_view text, std::size_t mindestens, std::size_t hoechstens) {
  return text.size() >= mindestens && text.size() <= hoechstens &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Works without the locale and leaves bytes from 0x80 up alone, so multi-byte UTF-8 characters
// stay intact.
char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCased(std::string_view text) {
  std::string ergebnis(text);
  std::transform(ergebnis.begin(), ergebnis.end(), ergebnis.begin(), toUpper);
  return ergebnis;
}

// Whether one edit turns `a` into `b` (letters regardless of case).
bool oneEditApart(std::string_view a, std::string_view b) {
  // Makes `a` the shorter one, so a removed character is handled as one added to the other side.
  if (a.size() > b.size()) {
    std::swap(a, b);
  }
  if (b.size() - a.size() > 1) {
    return false;
  }
  // After the common beginning a single difference is allowed. For "12" and "112" it stops at i =
  // 1; the "2" left in `a` matches `b` from index 2, so they are one edit apart.
  std::size_t i = 0;
  while (i < a.size() && toUpper(a[i]) == toUpper(b[i])) {
    ++i;
  }
  // With equal lengths, i reaching the end means the two differ at most in case, which does not
  // count as an edit: "9a" and "9A" give false.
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

std::string yearList(std::vector<int> jahre) {
  if (jahre.empty()) {
    return "none";
  }
  std::sort(jahre.begin(), jahre.end());
  // A repeated year would break a run, since the loop below expects each to be exactly one more
  // than the last.
  jahre.erase(std::unique(jahre.begin(), jahre.end()), jahre.end());
  std::string text;
  for (std::size_t i = 0; i < jahre.size();) {
    std::size_t j = i;
    // For 2002, 2004, 2005, 2006 the first pass stops at once and writes "2002"; the second moves
    // j from 1 to 3 and writes "2004-2006".
    while (j + 1 < jahre.size() && jahre[j + 1] == jahre[j] + 1) {
      ++j;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(jahre[i]) + (j > i ? "-" + std::to_string(jahre[j]) : "");
    i = j + 1;
  }
  return text;
}

std::string unterfallartNotSupported(std::string_view gegeben, const std::vector<std::string>& bekannte) {
  std::string liste;
  for (const std::string& unterfallart : bekannte) {
    liste += (liste.empty() ? "" : ", ") + unterfallart;
  }
  return "UNTERFALLART '" + std::string(gegeben) +
         "' is not supported (sub-case types: " + (liste.empty() ? "none" : liste) + ")";
}

std::string yearNotSupported(std::string_view name, int jahr, const std::vector<int>& jahre, std::string_view fuer) {
  return std::string(name) + " " + std::to_string(jahr) + " is not supported" +
         (fuer.empty() ? "" : " for " + std::string(fuer)) + " (years " + yearList(jahre) + ")";
}

std::optional<std::string> swappedHint(std::string_view unterfallart, std::string_view jahr) {
  // Needs exactly four digits in the first place and one to three in the second, so "2010 58"
  // matches while the proper order "58 2010" does not.
  if (!onlyDigits(unterfallart, 4, 4) || !onlyDigits(jahr, 1, 3)) {
    return std::nullopt;
  }
  return "'" + std::string(unterfallart) + " " + std::string(jahr) +
         "' looks swapped: UNTERFALLART comes before JAHR, as in '" + std::string(jahr) + " " +
         std::string(unterfallart) + "'";
}

int readYearWithHint(std::string_view unterfallart, std::string_view jahr, std::string_view name) {
  try {
    return readYear(jahr, name);
  } catch (const UsageError& fehler) {
    // The swap is only looked for once readYear has refused the year; without one, the original
    // exception goes on unchanged.
    if (auto hinweis = swappedHint(unterfallart, jahr)) {
      throw UsageError(std::string(fehler.what()) + "; " + *hinweis);
    }
    throw;
  }
}

std::vector<std::string> fieldSuggestions(std::string_view feld) {
  std::vector<std::string> vorschlaege;
  // Drops a candidate equal to the id itself: for "9" the upper-case form is again "9", leaving
  // just "09".
  const auto hinzu = [&](std::string vorschlag) {
    if (vorschlag != feld && std::find(vorschlaege.begin(), vorschlaege.end(), vorschlag) == vorschlaege.end()) {
      vorschlaege.push_back(std::move(vorschlag));
    }
  };
  const bool einstellig = onlyDigits(feld, 1, 1);
  if (einstellig) {
    hinzu("0" + std::string(feld));
  }
  hinzu(upperCased(feld));
  return vorschlaege;
}

std::optional<std::string> nearestField(std::string_view feld, const std::vector<std::string>& bekannte) {
  // The list's order decides between several neighbours, so callers get the same answer for the
  // same list.
  const auto fund = std::find_if(bekannte.begin(), bekannte.end(),
                                 [feld](const std::string& bekannt) { return oneEditApart(feld, bekannt); });
  if (fund == bekannte.end()) {
    return std::nullopt;
  }
  return *fund;
}

std::optional<std::string> meantField(std::string_view feld, const std::vector<std::string>& bekannte,
                                      const std::function<bool(const std::string&)>& gefunden) {
  // Respellings go first because they are the closer guess: for "9a" an accepted "9A" wins before
  // a neighbour such as "9B" is considered.
  for (const std::string& vorschlag : fieldSuggestions(feld)) {
    if (gefunden(vorschlag)) {
      return vorschlag;
    }
  }
  // The neighbour comes from `bekannte` alone, so it too must pass `gefunden` before it is
  // suggested.
  if (std::optional<std::string> naechstes = nearestField(feld, bekannte); naechstes && gefunden(*naechstes)) {
    return naechstes;
  }
  return std::nullopt;
}

std::string didYouMean(std::string_view vorschlag) { return "did you mean " + std::string(vorschlag) + "?"; }

}  // namespace feldstamm::cli
