// feldinfo's field ids as it reads them from standard input block by block,
// on any bytes, block bounds and point of a read error. Checked: the blocks
// give, in order, exactly the ids that reading all at once gives; no block
// is larger than asked; a read error is always reported, never taken for the
// end of the input; every fault is a UsageError with a one-line message.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/feldinfo_cli/FieldSource.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::FieldSource;

// The input's bytes, then a read error (EIO) if asked, as the program's
// standard input reports one.
class Input : public std::streambuf {
 public:
  Input(std::string inhalt, bool failAtEnd) : inhalt(std::move(inhalt)), failAtEnd(failAtEnd) {
    setg(this->inhalt.data(), this->inhalt.data(), this->inhalt.data() + this->inhalt.size());
  }

 protected:
  int_type underflow() override {
    if (failAtEnd) {
      throw std::system_error(EIO, std::generic_category());
    }
    return traits_type::eof();
  }

 private:
  std::string inhalt;
  bool failAtEnd;
};

bool oneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

struct ReadResult {
  std::vector<FieldArgument> felder;
  std::string fehler;  // empty: read to the end
};

ReadResult allAtOnce(const std::vector<std::string>& argumente, const std::string& text) {
  Input puffer(text, false);
  std::istream eingabe(&puffer);
  try {
    return {feldstamm::feldinfo_cli::readFields(argumente, eingabe), ""};
  } catch (const UsageError& e) {
    return {{}, e.what()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzedDataProvider eingabe(daten, groesse);
  std::vector<std::string> argumente;
  const int anzahl = eingabe.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < anzahl; ++i) {
    argumente.push_back(eingabe.ConsumeBool() ? std::string("-") : eingabe.ConsumeRandomLengthString(8));
  }
  const auto hoechstens = eingabe.ConsumeIntegralInRange<std::size_t>(1, 6);
  const auto hoechstensBytes = eingabe.ConsumeIntegralInRange<std::size_t>(1, 40);
  const bool lesefehler = eingabe.ConsumeBool();
  const std::string text = eingabe.ConsumeRemainingBytesAsString();

  const ReadResult alle = allAtOnce(argumente, text);

  Input puffer(text, lesefehler);
  std::istream strom(&puffer);
  std::vector<FieldArgument> gestreamt;
  std::string fehler;
  try {
    FieldSource quelle(argumente, strom);
    for (auto block = quelle.next(hoechstens, hoechstensBytes); !block.empty();
         block = quelle.next(hoechstens, hoechstensBytes)) {
      FUZZ_CHECK(block.size() <= hoechstens);
      std::size_t bytes = 0;
      for (std::size_t i = 0; i + 1 < block.size(); ++i) {
        bytes += block[i].utf8.size();
      }
      FUZZ_CHECK(bytes < hoechstensBytes);
      gestreamt.insert(gestreamt.end(), block.begin(), block.end());
    }
  } catch (const UsageError& e) {
    fehler = e.what();
    FUZZ_CHECK(!fehler.empty() && oneLine(e.what()));
  }

  const bool liestEingabe = std::find(argumente.begin(), argumente.end(), "-") != argumente.end();
  if (lesefehler && liestEingabe && alle.fehler.empty()) {
    // The whole input was good: the read error after it is what ends the run.
    FUZZ_CHECK(fehler == "cannot read standard input: Input/output error");
  } else if (!lesefehler || !liestEingabe) {
    FUZZ_CHECK(fehler == alle.fehler);
  }
  if (fehler.empty()) {
    FUZZ_CHECK(gestreamt.size() == alle.felder.size());
    for (std::size_t i = 0; i < gestreamt.size(); ++i) {
      FUZZ_CHECK(gestreamt[i].utf8 == alle.felder[i].utf8 && gestreamt[i].cp1252 == alle.felder[i].cp1252);
    }
  }
  return 0;
}
