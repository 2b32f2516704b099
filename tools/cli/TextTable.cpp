/*
 * Lays out rows as padded text in three steps: maskiert escapes the cells, widthsOf measures them,
 * and text pads and joins them. Escaping comes first because an escaped cell can be longer than
 * the raw one, and the widths must fit what is printed. The public functions therefore take raw
 * rows and escape them themselves.
 */
#include "tools/cli/TextTable.h"

#include <algorithm>
#include <cstddef>

#include "tools/cli/ControlCharacters.h"

namespace feldstamm::cli {

namespace {

// Columns are measured in characters, not bytes.
std::size_t breite(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ü" is C3 BC and counts as
  // 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::vector<std::string>> maskiert(const std::vector<std::vector<std::string>>& roheZeilen) {
  std::vector<std::vector<std::string>> zeilen;
  zeilen.reserve(roheZeilen.size());
  for (const auto& roheZeile : roheZeilen) {
    std::vector<std::string>& zeile = zeilen.emplace_back();
    zeile.reserve(roheZeile.size());
    for (const auto& zelle : roheZeile) {
      zeile.push_back(escapeControlCharacters(zelle));
    }
  }
  return zeilen;
}

std::vector<std::size_t> widthsOf(const std::vector<std::vector<std::string>>& zeilen) {
  std::vector<std::size_t> breiten;
  for (const auto& zeile : zeilen) {
    // Written as `spalte + 1 < size` because `size - 1` would wrap around for an empty row. A row
    // of one cell adds no width.
    for (std::size_t spalte = 0; spalte + 1 < zeile.size(); ++spalte) {
      if (breiten.size() <= spalte) {
        breiten.resize(spalte + 1, 0);
      }
      breiten[spalte] = std::max(breiten[spalte], breite(zeile[spalte]));
    }
  }
  return breiten;
}

std::string text(const std::vector<std::vector<std::string>>& zeilen, const std::vector<std::size_t>& breiten) {
  std::string text;
  for (const auto& zeile : zeilen) {
    std::string ausgabe;
    for (std::size_t spalte = 0; spalte < zeile.size(); ++spalte) {
      ausgabe += zeile[spalte];
      if (spalte + 1 < zeile.size()) {
        const std::size_t zelle = breite(zeile[spalte]);
        // Widths from other rows may be too few or too small. Taking the larger value keeps the
        // unsigned subtraction below from wrapping: a cell of 5 in a column of 3 gives 5 - 5 + 2 =
        // 2 blanks.
        const std::size_t spaltenbreite = spalte < breiten.size() ? std::max(breiten[spalte], zelle) : zelle;
        ausgabe.append(spaltenbreite - zelle + 2, ' ');
      }
    }
    // Empty cells at the end of a row would leave padding behind. Blanks that end the last cell
    // itself go too.
    while (!ausgabe.empty() && ausgabe.back() == ' ') {
      ausgabe.pop_back();
    }
    text += ausgabe + "\n";
  }
  return text;
}

}  // namespace

std::string tabelle(const std::vector<std::vector<std::string>>& roheZeilen) {
  const auto zeilen = maskiert(roheZeilen);
  return text(zeilen, widthsOf(zeilen));
}

std::vector<std::size_t> columnWidths(const std::vector<std::vector<std::string>>& zeilen) {
  return widthsOf(maskiert(zeilen));
}

std::string tabelle(const std::vector<std::vector<std::string>>& zeilen, const std::vector<std::size_t>& breiten) {
  return text(maskiert(zeilen), breiten);
}

}  // namespace feldstamm::cli
