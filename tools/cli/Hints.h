#pragma once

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

// readYear, whose UsageError names the swap when the two look swapped.
int readYearWithHint(std::string_view unterfallart, std::string_view year, std::string_view name);

// The field ids that a field id not found may have meant, in this order:
// with a leading zero (a one-digit id), in upper case, both; none equal to
// the id itself, none twice.
std::vector<std::string> fieldSuggestions(std::string_view field);

// Of `known`, the one closest to `field` by one edit (a character added,
// removed or replaced, letters compared regardless of case), if any;
// the first such in the list's order.
std::optional<std::string> nearestField(std::string_view field, const std::vector<std::string>& known);

// The field id that `field` may have meant, of those `found` accepts: the
// first of fieldSuggestions(feld), else nearestField(feld, bekannte).
std::optional<std::string> meantField(std::string_view field, const std::vector<std::string>& known,
                                      const std::function<bool(const std::string&)>& found);

// "did you mean 09?"
std::string didYouMean(std::string_view suggestion);

}  // namespace feldstamm::cli
