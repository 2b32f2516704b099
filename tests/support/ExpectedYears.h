#pragma once

// The years of the forms' history as it is told, written apart from the data
// on purpose, like the fields and Kennzahlen of each year (ExpectedFields.h,
// ExpectedKennzahlen.h): a keeper who adds a year extends these by hand.
// Tests of the data's content compare with these; tests of the behaviour at
// the data's edges take the bounds from data/Jahre.h instead.

#include <vector>

namespace feldstamm::test::years {

inline constexpr int firstYear = 2002;
inline constexpr int lastYear = 2010;

// The forms of every year: USt1H (sub-case type 57) and USt1A (58).
inline constexpr int formsPerYear = 2;

// The order in which the registration hands each sub-case type's periods to
// the host: that of the form table's year index, a hash map of 8 buckets
// keyed by the year, so the years come in ascending order of their remainder
// modulo 8, of two years with the same remainder the later one first.
inline const std::vector<int> registrationOrder = {2008, 2009, 2010, 2002, 2003, 2004, 2005, 2006, 2007};

// The years one after another.
inline std::vector<int> allYears() {
  std::vector<int> result;
  for (int year = firstYear; year <= lastYear; ++year) {
    result.push_back(year);
  }
  return result;
}

}  // namespace feldstamm::test::years
