#pragma once

// The command-line kit's aligned text columns, the programs' default output.

#include <cstddef>
#include <string>
#include <vector>

namespace feldstamm::cli {

// Rows of UTF-8 cells as aligned columns, two blanks apart, one line each;
// control characters in a cell are written escaped (escapeControlCharacters),
// so that a row stays one line. A row may have fewer cells than others; the
// last cell of a row is not padded and does not widen its column, so that a
// long last cell (an error message) runs on instead of stretching the column
// for every row.
//
// Kept apart from the output of the host's records: a program that carries
// the plug-in's tables (feldpflege) links this without the host's records.
std::string textTable(const std::vector<std::vector<std::string>>& lines);

// The same in parts, for rows that come block by block: the column widths
// that tabelle() measures for these rows, and the rows laid out with given
// widths, where a cell wider than its column still gets its two blanks.
std::vector<std::size_t> columnWidths(const std::vector<std::vector<std::string>>& lines);
std::string textTable(const std::vector<std::vector<std::string>>& lines, const std::vector<std::size_t>& widths);

}  // namespace feldstamm::cli
