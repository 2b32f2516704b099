// feldinfo's field ids as it reads them from standard input block by block,
// on any bytes, block bounds and point of a read error. Checked: the blocks
// give, in order, exactly the ids that reading all at once gives; no block
// is larger than asked; a read error is always reported, never taken for the
// end of the input; every fault is a Bedienfehler with a one-line message.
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

#include "fuzz/Pruefung.h"
#include "tools/feldinfo_cli/FeldinfoArgumente.h"
#include "tools/feldinfo_cli/Feldquelle.h"

namespace {

using feldstamm::cli::Bedienfehler;
using feldstamm::cli::FeldAngabe;
using feldstamm::cli::Feldquelle;

// The input's bytes, then a read error (EIO) if asked, as the program's
// standard input reports one.
class Eingabe : public std::streambuf {
 public:
  Eingabe(std::string inhalt, bool fehlerAmEnde) : inhalt(std::move(inhalt)), fehlerAmEnde(fehlerAmEnde) {
    setg(this->inhalt.data(), this->inhalt.data(), this->inhalt.data() + this->inhalt.size());
  }

 protected:
  int_type underflow() override {
    if (fehlerAmEnde) {
      throw std::system_error(EIO, std::generic_category());
    }
    return traits_type::eof();
  }

 private:
  std::string inhalt;
  bool fehlerAmEnde;
};

bool einzeilig(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

struct Gelesen {
  std::vector<FeldAngabe> felder;
  std::string fehler;  // empty: read to the end
};

Gelesen alleAufEinmal(const std::vector<std::string>& argumente, const std::string& text) {
  Eingabe puffer(text, false);
  std::istream eingabe(&puffer);
  try {
    return {feldstamm::cli::leseFelder(argumente, eingabe), ""};
  } catch (const Bedienfehler& e) {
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

  const Gelesen alle = alleAufEinmal(argumente, text);

  Eingabe puffer(text, lesefehler);
  std::istream strom(&puffer);
  std::vector<FeldAngabe> gestreamt;
  std::string fehler;
  try {
    Feldquelle quelle(argumente, strom);
    for (auto block = quelle.naechste(hoechstens, hoechstensBytes); !block.empty();
         block = quelle.naechste(hoechstens, hoechstensBytes)) {
      FUZZ_PRUEFE(block.size() <= hoechstens);
      std::size_t bytes = 0;
      for (std::size_t i = 0; i + 1 < block.size(); ++i) {
        bytes += block[i].utf8.size();
      }
      FUZZ_PRUEFE(bytes < hoechstensBytes);
      gestreamt.insert(gestreamt.end(), block.begin(), block.end());
    }
  } catch (const Bedienfehler& e) {
    fehler = e.what();
    FUZZ_PRUEFE(!fehler.empty() && einzeilig(e.what()));
  }

  const bool liestEingabe = std::find(argumente.begin(), argumente.end(), "-") != argumente.end();
  if (lesefehler && liestEingabe && alle.fehler.empty()) {
    // The whole input was good: the read error after it is what ends the run.
    FUZZ_PRUEFE(fehler == "cannot read standard input: Input/output error");
  } else if (!lesefehler || !liestEingabe) {
    FUZZ_PRUEFE(fehler == alle.fehler);
  }
  if (fehler.empty()) {
    FUZZ_PRUEFE(gestreamt.size() == alle.felder.size());
    for (std::size_t i = 0; i < gestreamt.size(); ++i) {
      FUZZ_PRUEFE(gestreamt[i].utf8 == alle.felder[i].utf8 && gestreamt[i].cp1252 == alle.felder[i].cp1252);
    }
  }
  return 0;
}
