/*
 * Builds the wording that helps a user past a mistyped sub-case type, year or field id. The
 * message builders return text only; leseJahrMitHinweis alone throws, adding the swap hint to an
 * error already raised. For fields, gemeintesFeld tries pure spelling variants first and then a
 * known field one edit away, and the caller's predicate decides whether a candidate counts.
 * Nothing here keeps state between calls.
 */
#include "tools/kommandozeile/Hinweise.h"

#include <algorithm>

#include "tools/kommandozeile/Bedienfehler.h"
#include "tools/kommandozeile/Zahlen.h"

namespace feldstamm::cli {
namespace {

// Both length bounds are inclusive, and only ASCII digits pass, so a sign or a space fails.
bool nurZiffern(std::string_view text, std::size_t mindestens, std::size_t hoechstens) {
  return text.size() >= mindestens && text.size() <= hoechstens &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only a to z change; other bytes, such as Windows-1252 umlauts, stay as they are whatever the
// locale.
char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string grossgeschrieben(std::string_view text) {
  std::string ergebnis(text);
  std::transform(ergebnis.begin(), ergebnis.end(), ergebnis.begin(), gross);
  return ergebnis;
}

// Whether one edit turns `a` into `b` (letters regardless of case).
bool eineAenderung(std::string_view a, std::string_view b) {
  // With the shorter text in `a`, a removed character is handled as an added one.
  if (a.size() > b.size()) {
    std::swap(a, b);
  }
  if (b.size() - a.size() > 1) {
    return false;
  }
  // Afterwards `i` is the first difference, or the length of `a` if there is none. Equal texts
  // therefore yield false, as zero edits are not one. For "A1" and "A12", `i` is 2 and the empty
  // rest agrees, so the result is true.
  std::size_t i = 0;
  while (i < a.size() && gross(a[i]) == gross(b[i])) {
    ++i;
  }
  if (a.size() == b.size()) {
    // Replaced: the rest after the difference agrees.
    return i < a.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(i) + 1, a.end(),
                                      b.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      [](char x, char y) { return gross(x) == gross(y); });
  }
  // Added to `a`: the rest of `a` agrees with `b` after the added character.
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(i), a.end(), b.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    [](char x, char y) { return gross(x) == gross(y); });
}

}  // namespace

std::string jahresliste(std::vector<int> jahre) {
  if (jahre.empty()) {
    return "none";
  }
  std::sort(jahre.begin(), jahre.end());
  // The range test below compares the span with the count, so a repeated year would make a
  // complete range look broken.
  jahre.erase(std::unique(jahre.begin(), jahre.end()), jahre.end());
  // 2008, 2009, 2010 span 3 and count 3, giving "2008-2010"; 2008 and 2010 span 3 but count 2,
  // giving "2008, 2010".
  if (jahre.back() - jahre.front() + 1 == static_cast<int>(jahre.size())) {
    return jahre.size() == 1 ? std::to_string(jahre.front())
                             : std::to_string(jahre.front()) + "-" + std::to_string(jahre.back());
  }
  std::string text;
  for (const int jahr : jahre) {
    text += (text.empty() ? "" : ", ") + std::to_string(jahr);
  }
  return text;
}

std::string unterfallartNichtUnterstuetzt(std::string_view gegeben, const std::vector<std::string>& bekannte) {
  std::string liste;
  for (const std::string& unterfallart : bekannte) {
    liste += (liste.empty() ? "" : ", ") + unterfallart;
  }
  return "UNTERFALLART '" + std::string(gegeben) +
         "' is not supported (sub-case types: " + (liste.empty() ? "none" : liste) + ")";
}

std::string jahrNichtUnterstuetzt(std::string_view name, int jahr, const std::vector<int>& jahre,
                                  std::string_view fuer) {
  return std::string(name) + " " + std::to_string(jahr) + " is not supported" +
         (fuer.empty() ? "" : " for " + std::string(fuer)) + " (years " + jahresliste(jahre) + ")";
}

std::optional<std::string> vertauschtHinweis(std::string_view unterfallart, std::string_view jahr) {
  // Four digits followed by one to three suggest a year given first: "2010" and "11" yield the
  // hint '11 2010'.
  if (!nurZiffern(unterfallart, 4, 4) || !nurZiffern(jahr, 1, 3)) {
    return std::nullopt;
  }
  return "'" + std::string(unterfallart) + " " + std::string(jahr) +
         "' looks swapped: UNTERFALLART comes before JAHR, as in '" + std::string(jahr) + " " +
         std::string(unterfallart) + "'";
}

int leseJahrMitHinweis(std::string_view unterfallart, std::string_view jahr, std::string_view name) {
  try {
    return leseJahr(jahr, name);
  } catch (const Bedienfehler& fehler) {
    if (auto hinweis = vertauschtHinweis(unterfallart, jahr)) {
      throw Bedienfehler(std::string(fehler.what()) + "; " + *hinweis);
    }
    // Rethrows the original error unchanged when the arguments do not look swapped.
    throw;
  }
}

std::vector<std::string> feldVorschlaege(std::string_view feld) {
  std::vector<std::string> vorschlaege;
  const auto hinzu = [&](std::string vorschlag) {
    // Drops a variant equal to the input, so "5" yields just "05" and "a1" just "A1".
    if (vorschlag != feld && std::find(vorschlaege.begin(), vorschlaege.end(), vorschlag) == vorschlaege.end()) {
      vorschlaege.push_back(std::move(vorschlag));
    }
  };
  const bool einstellig = nurZiffern(feld, 1, 1);
  if (einstellig) {
    hinzu("0" + std::string(feld));
  }
  hinzu(grossgeschrieben(feld));
  return vorschlaege;
}

// Takes the first match in the order of `bekannte`. An id differing only in case does not match
// here; feldVorschlaege covers that.
std::optional<std::string> naechstesFeld(std::string_view feld, const std::vector<std::string>& bekannte) {
  const auto fund = std::find_if(bekannte.begin(), bekannte.end(),
                                 [feld](const std::string& bekannt) { return eineAenderung(feld, bekannt); });
  if (fund == bekannte.end()) {
    return std::nullopt;
  }
  return *fund;
}

std::optional<std::string> gemeintesFeld(std::string_view feld, const std::vector<std::string>& bekannte,
                                         const std::function<bool(const std::string&)>& gefunden) {
  for (const std::string& vorschlag : feldVorschlaege(feld)) {
    if (gefunden(vorschlag)) {
      return vorschlag;
    }
  }
  // Only this one neighbour is tried: if `gefunden` rejects it, later ones in `bekannte` are not
  // considered.
  if (std::optional<std::string> naechstes = naechstesFeld(feld, bekannte); naechstes && gefunden(*naechstes)) {
    return naechstes;
  }
  return std::nullopt;
}

std::string meintenSie(std::string_view vorschlag) { return "did you mean " + std::string(vorschlag) + "?"; }

}  // namespace feldstamm::cli
