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

template <typename Zahl>
bool gleicherWert(std::string_view text, Zahl wert) {
  Zahl gelesen{};
  const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), gelesen);
  return fehler == std::errc() && ende == text.data() + text.size() && gelesen == wert;
}

// A year is four digits without a sign, 1000 to 9999.
bool isYear(const std::string& text) {
  return text.size() == 4 && text.front() >= '1' && text.front() <= '9' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void checkNumbers(const std::string& text) {
  try {
    const int jahr = feldstamm::cli::readYear(text, "JAHR");
    FUZZ_CHECK(isYear(text) && gleicherWert(text, jahr));
  } catch (const UsageError& e) {
    FUZZ_CHECK(oneLine(e.what()) || text.find('\n') != std::string::npos);
    FUZZ_CHECK(!isYear(text));
  }
  try {
    const std::uint32_t zahl = feldstamm::cli::readUint32(text, "--zeile");
    FUZZ_CHECK(gleicherWert(text, zahl));
    FUZZ_CHECK(text.front() >= '0' && text.front() <= '9');
  } catch (const UsageError&) {
    std::uint32_t wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    FUZZ_CHECK(fehler != std::errc() || ende != text.data() + text.size() || text.front() == '-');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzedDataProvider eingabe(daten, groesse);
  std::vector<std::string> argumente;
  const int anzahl = eingabe.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < anzahl; ++i) {
    if (eingabe.ConsumeBool()) {
      argumente.emplace_back(words[eingabe.ConsumeIntegralInRange<std::size_t>(0, std::size(words) - 1)]);
    } else {
      argumente.push_back(eingabe.ConsumeRandomLengthString(24));
    }
  }
  const std::string standardEingabe = eingabe.ConsumeRemainingBytesAsString();

  for (const std::string& argument : argumente) {
    checkNumbers(argument);
  }

  try {
    const auto ergebnis = feldstamm::feldinfo_cli::parseArguments(argumente);
    if (const auto* aufruf = std::get_if<feldstamm::feldinfo_cli::Invocation>(&ergebnis)) {
      FUZZ_CHECK(aufruf->run && !aufruf->command.empty());
    } else {
      const auto& hilfe = std::get<feldstamm::cli::Help>(ergebnis);
      FUZZ_CHECK(!hilfe.text.empty() && hilfe.text.back() == '\n');
    }
  } catch (const UsageError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
  }

  // A query read from the first arguments keeps its sub-case type both ways.
  if (argumente.size() >= 2) {
    try {
      const auto abfrage = feldstamm::feldinfo_cli::readQuery({argumente[0], argumente[1], {}, "0", "0"});
      FUZZ_CHECK(feldstamm::cli::utf8ToCp1252(abfrage.unterfallartUtf8) == abfrage.unterfallart);
      FUZZ_CHECK(feldstamm::cli::cp1252ToUtf8(abfrage.unterfallart) == abfrage.unterfallartUtf8);
    } catch (const UsageError& e) {
      FUZZ_CHECK(e.what()[0] != '\0');
    }
  }

  std::istringstream eingabeStrom(standardEingabe);
  try {
    for (const auto& feld : feldstamm::feldinfo_cli::readFields(argumente, eingabeStrom)) {
      FUZZ_CHECK(feldstamm::cli::utf8ToCp1252(feld.utf8) == feld.cp1252);
      FUZZ_CHECK(!feld.utf8.empty() || std::find(argumente.begin(), argumente.end(), "") != argumente.end());
    }
  } catch (const UsageError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
  }
  return 0;
}
