// feldpflege's whole run on any words (but the report, which writes a file).
// Checked: the status is 0, 1 or 2; a usage error writes nothing on standard
// output and on standard error one line "feldpflege: ..." (after the usage
// line when there were no words), an answer nothing on standard error; what
// it writes on standard error holds no raw control character and is valid
// UTF-8, whatever the words held.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/Charset.h"
#include "tools/feldpflege_cli/FeldpflegeRun.h"

namespace {

const char* const words[] = {"list",  "diff", "history", "--json", "--csv",       "--help",     "--version",
                             "help",  "57",   "58",      "2002",   "2009",        "2010",       "10",
                             "-2010", "09",   "9",       "54",     "BERATER_PLZ", "berater_plz"};

bool withoutControlCharacters(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      return false;
    }
  }
  try {
    feldstamm::cli::checkUtf8(text);
  } catch (const feldstamm::cli::ConversionError&) {
    return false;
  }
  return true;
}

std::size_t lines(const std::string& text) {
  std::size_t anzahl = 0;
  for (const char c : text) {
    anzahl += c == '\n' ? 1 : 0;
  }
  return anzahl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t sizeInBytes) {
  FuzzedDataProvider input(daten, sizeInBytes);
  std::vector<std::string> argumente;
  const int anzahl = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < anzahl; ++i) {
    if (input.ConsumeBool()) {
      argumente.emplace_back(words[input.ConsumeIntegralInRange<std::size_t>(0, std::size(words) - 1)]);
    } else {
      argumente.push_back(input.ConsumeRandomLengthString(16));
    }
  }
  for (const std::string& argument : argumente) {
    if (argument == "report") {
      return 0;
    }
  }
  std::ostringstream output;
  std::ostringstream fehler;
  const int status = feldstamm::feldpflege_cli::run(argumente, output, fehler);
  FUZZ_CHECK(status == 0 || status == 1 || status == 2);
  FUZZ_CHECK(withoutControlCharacters(fehler.str()));
  if (status == feldstamm::cli::statusUsageError) {
    FUZZ_CHECK(output.str().empty());
    FUZZ_CHECK(lines(fehler.str()) == (argumente.empty() ? 2u : 1u));
    FUZZ_CHECK(fehler.str().find("feldpflege: ") != std::string::npos);
  } else if (status == feldstamm::cli::statusAnswered) {
    FUZZ_CHECK(fehler.str().empty());
    FUZZ_CHECK(!output.str().empty() && output.str().back() == '\n');
  }
  return 0;
}
