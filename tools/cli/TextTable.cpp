/*
 * Lays out rows of cells as left-aligned columns in three steps: escape the cells, measure the
 * columns, write the lines. The one-argument textTable runs all three on the same rows, while
 * columnWidths and the two-argument textTable split them for rows that come in blocks. Both escape
 * their input themselves, so callers hand raw cells to either. Nothing is kept between calls.
 */
#include "tools/cli/TextTable.h"

#include <algorithm>
#include <cstddef>

#include "tools/cli/ControlCharacters.h"

namespace feldstamm::cli {

namespace {

// Columns are measured in characters, not bytes.
std::size_t width(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ü" has two bytes but
  // counts as 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::vector<std::string>> escaped(const std::vector<std::vector<std::string>>& rawLines) {
  std::vector<std::vector<std::string>> lines;
  lines.reserve(rawLines.size());
  for (const auto& rawLine : rawLines) {
    std::vector<std::string>& line = lines.emplace_back();
    line.reserve(rawLine.size());
    for (const auto& cell : rawLine) {
      line.push_back(escapeControlCharacters(cell));
    }
  }
  return lines;
}

// Rows {"a","b","c"} and {"dd"} give two widths, 1 and 1: "c" and "dd" end their rows. Writing
// column + 1 < size() instead of size() - 1 keeps an empty row from wrapping around.
std::vector<std::size_t> widthsOf(const std::vector<std::vector<std::string>>& lines) {
  std::vector<std::size_t> widths;
  for (const auto& line : lines) {
    for (std::size_t column = 0; column + 1 < line.size(); ++column) {
      if (widths.size() <= column) {
        widths.resize(column + 1, 0);
      }
      widths[column] = std::max(widths[column], width(line[column]));
    }
  }
  return widths;
}

std::string text(const std::vector<std::vector<std::string>>& lines, const std::vector<std::size_t>& widths) {
  std::string text;
  for (const auto& line : lines) {
    std::string output;
    for (std::size_t column = 0; column < line.size(); ++column) {
      output += line[column];
      if (column + 1 < line.size()) {
        const std::size_t cell = width(line[column]);
        // The maximum keeps the subtraction below from going under zero. Width 5 and the cell
        // "abc" give 5 - 3 + 2 = 4 blanks.
        const std::size_t columnWidth = column < widths.size() ? std::max(widths[column], cell) : cell;
        output.append(columnWidth - cell + 2, ' ');
      }
    }
    // Empty cells at the end of a row would otherwise leave the padding before them.
    while (!output.empty() && output.back() == ' ') {
      output.pop_back();
    }
    text += output + "\n";
  }
  return text;
}

}  // namespace

std::string textTable(const std::vector<std::vector<std::string>>& rawLines) {
  const auto lines = escaped(rawLines);
  return text(lines, widthsOf(lines));
}

std::vector<std::size_t> columnWidths(const std::vector<std::vector<std::string>>& lines) {
  return widthsOf(escaped(lines));
}

std::string textTable(const std::vector<std::vector<std::string>>& lines, const std::vector<std::size_t>& widths) {
  return text(escaped(lines), widths);
}

}  // namespace feldstamm::cli
