/*
 * Turns the ids of a query into pairs of UTF-8 and Windows-1252 text and hands them out in blocks.
 * The constructor converts the command line first; next() then walks those arguments and at a "-"
 * switches to readLine() until the input ends. The position is kept between calls, so a block may
 * stop in the middle of the input and the following call goes on there.
 */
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

FieldArgument fieldArgument(const std::string& text, const std::string& origin) {
  try {
    return {text, utf8ToCp1252(text)};
  } catch (const ConversionError& error) {
    throw UsageError(origin + ": " + error.what());
  }
}

}  // namespace

FieldSource::FieldSource(const std::vector<std::string>& arguments, std::istream& input) : input(input) {
  std::size_t number = 0;
  for (const std::string& argument : arguments) {
    ++number;
    // The position counts from 1 and includes each "-": in 09 - 10, an id 10 that failed to
    // convert would be reported as FELD 3.
    this->arguments.push_back(argument == "-" ? FieldArgument{"-", ""}
                                              : fieldArgument(argument, "FELD " + std::to_string(number)));
  }
}

bool FieldSource::readLine(std::string& line) {
  line.clear();
  // Read from the buffer directly, since std::getline would catch an exception of the buffer and
  // only set badbit, which is easily taken for the end.
  std::streambuf* buffer_ = input.rdbuf();
  if (buffer_ == nullptr) {
    throw UsageError("cannot read standard input: it has no buffer");
  }
  try {
    for (;;) {
      const auto character = buffer_->sbumpc();
      if (std::streambuf::traits_type::eq_int_type(character, std::streambuf::traits_type::eof())) {
        return !line.empty();
      }
      if (character == '\n') {
        return true;
      }
      // Tested before the byte is stored, so a line of exactly longestInputLine bytes passes, its
      // CR counted.
      if (line.size() == longestInputLine) {
        throw UsageError("standard input line " + std::to_string(lineNumber + 1) + " is longer than " +
                         std::to_string(longestInputLine) + " bytes; a field id is a few characters");
      }
      line.push_back(std::streambuf::traits_type::to_char_type(character));
    }
  } catch (const std::system_error& error) {
    throw UsageError(std::string("cannot read standard input: ") + error.what());
  }
}

std::vector<FieldArgument> FieldSource::next(std::size_t atMost, std::size_t atMostBytes) {
  std::vector<FieldArgument> fields;
  std::size_t bytes = 0;
  std::string line;
  // The byte limit is tested before an id is taken, so the last one may go past it: with
  // atMostBytes 3, the ids 09, 21 and 39 give a block of 09 and 21, 4 bytes.
  while (fields.size() < atMost && (fields.empty() || bytes < atMostBytes)) {
    if (inInput) {
      if (!readLine(line)) {
        inInput = false;
        inputRead = true;
        continue;
      }
      // Empty lines are counted too, so that messages name the line as it stands in the input.
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (!line.empty()) {
        bytes += line.size();
        fields.push_back(fieldArgument(line, "standard input line " + std::to_string(lineNumber)));
      }
      continue;
    }
    if (nextArgument == arguments.size()) {
      break;
    }
    FieldArgument& argument = arguments[nextArgument++];
    if (argument.utf8 == "-" && argument.cp1252.empty()) {
      inInput = !inputRead;
      continue;
    }
    bytes += argument.utf8.size();
    fields.push_back(std::move(argument));
  }
  return fields;
}

std::vector<FieldArgument> readFields(const std::vector<std::string>& arguments, std::istream& input) {
  FieldSource source(arguments, input);
  std::vector<FieldArgument> fields;
  constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
  for (auto block = source.next(all, all); !block.empty(); block = source.next(all, all)) {
    fields.insert(fields.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  }
  return fields;
}

}  // namespace feldstamm::feldinfo_cli
