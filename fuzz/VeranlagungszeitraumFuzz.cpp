// The period's constructor from a number and a format, and its parser, on any
// number, format and text. Checked: the constructor never lets the parser's
// exception out; the parser accepts exactly digit texts of the format's width
// under the letters Y, M, Z and T whose values fit 32 bits, and then holds
// those values, the year widened and the kind and quarter agreeing; the
// comparison is an order on what was built.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/interface/InvalidFormatException.h"
#include "host/interface/StringUtil.h"
#include "host/interface/Veranlagungszeitraum.h"

namespace {

// The values that the parser must read, computed apart from it.
struct Expectation {
  bool gueltig = false;
  std::int64_t jahr = 0;
  std::int64_t zeitraum = 0;
  std::int64_t tag = 0;
};

Expectation expect(const std::string& ziffern, const std::string& format) {
  Expectation e;
  if (ziffern.size() != format.size()) {
    return e;
  }
  constexpr std::int64_t grenze = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (ziffern[i] < '0' || ziffern[i] > '9') {
      return e;
    }
    const std::int64_t ziffer = ziffern[i] - '0';
    std::int64_t* ziel = nullptr;
    switch (format[i]) {
      case 'Y': ziel = &e.jahr; break;
      case 'M':
      case 'Z': ziel = &e.zeitraum; break;
      case 'T': ziel = &e.tag; break;
      default: return e;
    }
    *ziel = *ziel * 10 + ziffer;
    if (*ziel > grenze) {
      return e;
    }
  }
  e.gueltig = true;
  return e;
}

bool quarterCode(std::int32_t q) { return q >= 41 && q <= 44; }

// What every parsed period shows, whatever it was read from.
void checkRead(const Veranlagungszeitraum& vz, const Expectation& e) {
  const std::int64_t jahr = e.jahr >= 1000 ? e.jahr : e.jahr + ((e.jahr == 98 || e.jahr == 99) ? 1900 : 2000);
  FUZZ_CHECK(vz.getJahr() == jahr);
  FUZZ_CHECK(vz.getZeitraum() == e.zeitraum);
  FUZZ_CHECK(vz.getTag() == e.tag);
  switch (vz.getArt()) {
    case Veranlagungszeitraum::artTag:
      FUZZ_CHECK(e.tag != 0);
      FUZZ_CHECK(quarterCode(vz.getQuartal()));
      break;
    case Veranlagungszeitraum::artJahr: FUZZ_CHECK(e.tag == 0 && (e.zeitraum == 0 || e.zeitraum == 19)); break;
    case Veranlagungszeitraum::artQuartal:
      FUZZ_CHECK(e.tag == 0 && quarterCode(vz.getZeitraum()) && vz.getQuartal() == vz.getZeitraum());
      break;
    case Veranlagungszeitraum::artMonat:
      FUZZ_CHECK(e.tag == 0 && e.zeitraum != 0 && e.zeitraum != 19 && !quarterCode(vz.getZeitraum()));
      FUZZ_CHECK(quarterCode(vz.getQuartal()));
      break;
    default: FUZZ_CHECK(!"a parsed period has a kind");
  }
}

void checkOrder(const Veranlagungszeitraum& a, const Veranlagungszeitraum& b) {
  const int ab = a.compare(b);
  FUZZ_CHECK(ab >= -1 && ab <= 1);
  FUZZ_CHECK(b.compare(a) == -ab);
  FUZZ_CHECK(a.compare(a) == 0);
  FUZZ_CHECK((a == b) == (ab == 0));
  const Veranlagungszeitraum kopie(a);
  FUZZ_CHECK(kopie == a && kopie.getText() == a.getText() && kopie.getUngueltig() == a.getUngueltig());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzedDataProvider eingabe(daten, groesse);
  const int zahl = eingabe.ConsumeIntegral<int>();
  const std::string format = eingabe.ConsumeRandomLengthString(16);
  const std::string text = eingabe.ConsumeRandomLengthString(16);
  const std::string format2 = eingabe.ConsumeRemainingBytesAsString();

  // The constructor: never the parser's exception, and its number's text.
  const Veranlagungszeitraum ausZahl(zahl, format.c_str());
  FUZZ_CHECK(ausZahl.getText() == int2String(zahl));
  FUZZ_CHECK(ausZahl.getUngueltig() == 0 || ausZahl.getUngueltig() == 1);
  const std::string cFormat(format.c_str());  // up to its first NUL, as the constructor reads it
  const Expectation ausZahlErwartet =
      expect(formatNumeric(int2String(zahl), static_cast<unsigned int>(cFormat.size())).str(), cFormat);
  FUZZ_CHECK((ausZahl.getUngueltig() == 0) == ausZahlErwartet.gueltig);
  if (ausZahlErwartet.gueltig) {
    checkRead(ausZahl, ausZahlErwartet);
  }
  if (cFormat == "YYYY" && zahl >= 1000 && zahl <= 9999) {
    FUZZ_CHECK(ausZahl.getJahr() == zahl && ausZahl.getArt() == Veranlagungszeitraum::artJahr);
  }

  // The parser on a fresh period: accepts exactly what the rules accept.
  Veranlagungszeitraum gelesen;
  const std::string cFormat2(format2.c_str());
  const Expectation erwartet = expect(text, cFormat2);
  bool geworfen = false;
  try {
    gelesen.parse(KovaString(text), format2.c_str());
  } catch (const kova::exception::InvalidFormatException&) {
    geworfen = true;
  }
  FUZZ_CHECK(geworfen != erwartet.gueltig);
  if (!geworfen) {
    checkRead(gelesen, erwartet);
  }

  checkOrder(ausZahl, gelesen);
  checkOrder(gelesen, Veranlagungszeitraum(2010, "YYYY"));
  return 0;
}
