#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The wording that both programs share for what they do not know, and the
// hints that point at what was probably meant.
namespace feldstamm::cli {

// The years in order, each run of consecutive ones as "2002-2010", the others
// one by one ("2002, 2004-2006"); "none" for no year. The years in any order.
std::string yearList(std::vector<int> years);

// "UNTERFALLART '59' is not supported (sub-case types: 57, 58)".
std::string unterfallartNotSupported(std::string_view given_, const std::vector<std::string>& known);

// "JAHR 2099 is not supported (years 2002-2010)"; with `for_`, the sub-case
// type whose years they are: "... is not supported for 58 (years ...)".
std::string yearNotSupported(std::string_view name, int year, const std::vector<int>& years,
                             std::string_view for_ = {});

// When the sub-case type given looks like a year and the year given like a
// sub-case type: "'2010 58' looks swapped: UNTERFALLART comes before JAHR, as
// in '58 2010'".
std::optional<std::string> swappedHint(std::string_view unterfallart, std::string_view year);

// When the year given is none and the field id after it looks like one:
// "'09 2010' looks swapped: JAHR comes before FELD, as in '2010 09'".
std::optional<std::string> swappedFieldHint(std::string_view year, std::string_view field);

// readYear, whose UsageError names the swap when the two look swapped, or,
// with `field` (the first field id after the year), when the year and the
// field id do.
int readYearWithHint(std::string_view unterfallart, std::string_view year, std::string_view name,
                     std::string_view field = {});

// Whether `word` could be the positional argument called `name`: a JAHR
// (JAHR1, JAHR2) four digits, an UNTERFALLART anything but four digits, every
// other argument anything.
bool fitsArgument(std::string_view name, std::string_view word);

// A value of the positional argument called `name` for an example of a
// command line ("58" for UNTERFALLART, "2010" for a JAHR, "09" for FELD), or
// empty for an argument without one (a file).
std::string_view exampleOf(std::string_view name);

// The number of edits that turn `a` into `b`: a character added, removed or
// replaced, or two neighbours swapped; letters regardless of case.
std::size_t editDistance(std::string_view a, std::string_view b);

// Of `known`, every word closest to `word` but itself, at most `most` edits
// away (none for one that differs only in case), in the list's order, each
// once.
std::vector<std::string> closestWords(std::string_view word, const std::vector<std::string>& known, std::size_t most);

// The commands or options of `known` that a mistyped `word` probably meant:
// the closest, at most one edit for every three characters of it.
std::vector<std::string> meantWords(std::string_view word, const std::vector<std::string>& known);

// The field ids that a field id not found may have meant, in this order:
// with a leading zero (a one-digit id), in upper case, both; none equal to
// the id itself, none twice.
std::vector<std::string> fieldSuggestions(std::string_view field);

// Of `known`, every field id one edit away from `field` (editDistance), in
// the list's order.
std::vector<std::string> nearestFields(std::string_view field, const std::vector<std::string>& known);

// The field ids that `field` may have meant, of those `found` accepts: the
// first of fieldSuggestions(field), else every one of nearestFields(field,
// known); none when none is found.
std::vector<std::string> meantFields(std::string_view field, const std::vector<std::string>& known,
                                     const std::function<bool(const std::string&)>& found);

// "did you mean 09?"
std::string didYouMean(std::string_view suggestion);

// "did you mean 09?", "did you mean 09 or 95?", "did you mean 09, 95 or 96?";
// empty for none.
std::string didYouMean(const std::vector<std::string>& suggestions);

}  // namespace feldstamm::cli
