// feldinfo's reading of its command line and of field ids on standard input,
// on any words. Checked: every fault is a UsageError with a one-line
// message; what is read agrees with the words (the numbers with their digits,
// the Windows-1252 texts with their UTF-8 ones).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/Charset.h"
#include "tools/cli/Numbers.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"
#include "tools/feldinfo_cli/FieldSource.h"
#include "tools/feldinfo_cli/QueryCommand.h"

namespace {

using feldstamm::cli::UsageError;

// Words a command line is made of, so that the fuzzer reaches past the
// command and option checks; any other word comes from the input's bytes.
const char* const words[] = {"register", "forms",  "form", "format", "meta", "--plugin", "--json", "--debug", "--lfdnr",
                             "--zeile",  "--help", "-h",   "57",     "58",   "2010",     "-",      "09"};

bool oneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

template <typename Number>
bool sameValue(std::string_view text, Number value) {
  Number read_{};
  const auto [end_, error] = std::from_chars(text.data(), text.data() + text.size(), read_);
  return error == std::errc() && end_ == text.data() + text.size() && read_ == value;
}

// A year is four digits without a sign, 1000 to 9999.
bool isYear(const std::string& text) {
  return text.size() == 4 && text.front() >= '1' && text.front() <= '9' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void checkNumbers(const std::string& text) {
  try {
    const int year = feldstamm::cli::readYear(text, "JAHR");
    FUZZ_CHECK(isYear(text) && sameValue(text, year));
  } catch (const UsageError& e) {
    FUZZ_CHECK(oneLine(e.what()) || text.find('\n') != std::string::npos);
    FUZZ_CHECK(!isYear(text));
  }
  try {
    const std::uint32_t number_ = feldstamm::cli::readUint32(text, "--zeile");
    FUZZ_CHECK(sameValue(text, number_));
    FUZZ_CHECK(text.front() >= '0' && text.front() <= '9');
  } catch (const UsageError&) {
    std::uint32_t value = 0;
    const auto [end_, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    FUZZ_CHECK(error != std::errc() || end_ != text.data() + text.size() || text.front() == '-');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t size_) {
  FuzzedDataProvider input(daten, size_);
  std::vector<std::string> arguments;
  const int count_ = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count_; ++i) {
    if (input.ConsumeBool()) {
      arguments.emplace_back(words[input.ConsumeIntegralInRange<std::size_t>(0, std::size(words) - 1)]);
    } else {
      arguments.push_back(input.ConsumeRandomLengthString(24));
    }
  }
  const std::string standardInput = input.ConsumeRemainingBytesAsString();

  for (const std::string& argument : arguments) {
    checkNumbers(argument);
  }

  try {
    const auto result = feldstamm::feldinfo_cli::parseArguments(arguments);
    if (const auto* invocation = std::get_if<feldstamm::feldinfo_cli::Invocation>(&result)) {
      FUZZ_CHECK(invocation->run && !invocation->command.empty());
    } else {
      const auto& help_ = std::get<feldstamm::cli::Help>(result);
      FUZZ_CHECK(!help_.text.empty() && help_.text.back() == '\n');
    }
  } catch (const UsageError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
  }

  // A query read from the first arguments keeps its sub-case type both ways.
  if (arguments.size() >= 2) {
    try {
      const auto query = feldstamm::feldinfo_cli::readQuery({arguments[0], arguments[1], {}, "0", "0"});
      FUZZ_CHECK(feldstamm::cli::utf8ToCp1252(query.unterfallartUtf8) == query.unterfallart);
      FUZZ_CHECK(feldstamm::cli::cp1252ToUtf8(query.unterfallart) == query.unterfallartUtf8);
    } catch (const UsageError& e) {
      FUZZ_CHECK(e.what()[0] != '\0');
    }
  }

  std::istringstream inputStream(standardInput);
  try {
    for (const auto& field : feldstamm::feldinfo_cli::readFields(arguments, inputStream)) {
      FUZZ_CHECK(feldstamm::cli::utf8ToCp1252(field.utf8) == field.cp1252);
      FUZZ_CHECK(!field.utf8.empty() || std::find(arguments.begin(), arguments.end(), "") != arguments.end());
    }
  } catch (const UsageError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
  }
  return 0;
}
