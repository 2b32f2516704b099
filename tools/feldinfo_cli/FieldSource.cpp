#include "tools/feldinfo_cli/FieldSource.h"

#include <istream>
#include <iterator>
#include <limits>
#include <streambuf>
#include <system_error>

#include "tools/cli/Charset.h"
#include "tools/cli/UsageError.h"

namespace feldstamm::feldinfo_cli {

using cli::ConversionError;
using cli::UsageError;
using cli::utf8ToCp1252;
namespace {

FieldArgument fieldArgument(const std::string& text, const std::string& herkunft) {
  try {
    return {text, utf8ToCp1252(text)};
  } catch (const ConversionError& fehler) {
    throw UsageError(herkunft + ": " + fehler.what());
  }
}

}  // namespace

FieldSource::FieldSource(const std::vector<std::string>& argumente, std::istream& eingabe) : eingabe(eingabe) {
  std::size_t nummer = 0;
  for (const std::string& argument : argumente) {
    ++nummer;
    this->argumente.push_back(argument == "-" ? FieldArgument{"-", ""}
                                              : fieldArgument(argument, "FELD " + std::to_string(nummer)));
  }
}

bool FieldSource::leseZeile(std::string& zeile) {
  zeile.clear();
  std::streambuf* puffer = eingabe.rdbuf();
  if (puffer == nullptr) {
    throw UsageError("cannot read standard input: it has no buffer");
  }
  try {
    for (;;) {
      const auto zeichen = puffer->sbumpc();
      if (std::streambuf::traits_type::eq_int_type(zeichen, std::streambuf::traits_type::eof())) {
        return !zeile.empty();
      }
      if (zeichen == '\n') {
        return true;
      }
      if (zeile.size() == longestInputLine) {
        throw UsageError("standard input line " + std::to_string(lineNumber + 1) + " is longer than " +
                         std::to_string(longestInputLine) + " bytes; a field id is a few characters");
      }
      zeile.push_back(std::streambuf::traits_type::to_char_type(zeichen));
    }
  } catch (const std::system_error& fehler) {
    throw UsageError(std::string("cannot read standard input: ") + fehler.what());
  }
}

std::vector<FieldArgument> FieldSource::next(std::size_t hoechstens, std::size_t hoechstensBytes) {
  std::vector<FieldArgument> felder;
  std::size_t bytes = 0;
  std::string zeile;
  while (felder.size() < hoechstens && (felder.empty() || bytes < hoechstensBytes)) {
    if (inInput) {
      if (!leseZeile(zeile)) {
        inInput = false;
        inputRead = true;
        continue;
      }
      ++lineNumber;
      if (!zeile.empty() && zeile.back() == '\r') {
        zeile.pop_back();
      }
      if (!zeile.empty()) {
        bytes += zeile.size();
        felder.push_back(fieldArgument(zeile, "standard input line " + std::to_string(lineNumber)));
      }
      continue;
    }
    if (nextArgument == argumente.size()) {
      break;
    }
    FieldArgument& argument = argumente[nextArgument++];
    if (argument.utf8 == "-" && argument.cp1252.empty()) {
      inInput = !inputRead;
      continue;
    }
    bytes += argument.utf8.size();
    felder.push_back(std::move(argument));
  }
  return felder;
}

std::vector<FieldArgument> readFields(const std::vector<std::string>& argumente, std::istream& eingabe) {
  FieldSource quelle(argumente, eingabe);
  std::vector<FieldArgument> felder;
  constexpr std::size_t alle = std::numeric_limits<std::size_t>::max();
  for (auto block = quelle.next(alle, alle); !block.empty(); block = quelle.next(alle, alle)) {
    felder.insert(felder.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  }
  return felder;
}

}  // namespace feldstamm::feldinfo_cli
