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
    std::int64_t* target = nullptr;
    switch (format[i]) {
      case 'Y': target = &e.jahr; break;
      case 'M':
      case 'Z': target = &e.zeitraum; break;
      case 'T': target = &e.tag; break;
      default: return e;
    }
    *target = *target * 10 + ziffer;
    if (*target > grenze) {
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t sizeInBytes) {
  FuzzedDataProvider input(daten, sizeInBytes);
  const int number = input.ConsumeIntegral<int>();
  const std::string format = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRandomLengthString(16);
  const std::string format2 = input.ConsumeRemainingBytesAsString();

  // The constructor: never the parser's exception, and its number's text.
  const Veranlagungszeitraum fromNumber(number, format.c_str());
  FUZZ_CHECK(fromNumber.getText() == int2String(number));
  FUZZ_CHECK(fromNumber.getUngueltig() == 0 || fromNumber.getUngueltig() == 1);
  const std::string cFormat(format.c_str());  // up to its first NUL, as the constructor reads it
  const Expectation fromNumberExpected =
      expect(formatNumeric(int2String(number), static_cast<unsigned int>(cFormat.size())).str(), cFormat);
  FUZZ_CHECK((fromNumber.getUngueltig() == 0) == fromNumberExpected.gueltig);
  if (fromNumberExpected.gueltig) {
    checkRead(fromNumber, fromNumberExpected);
  }
  if (cFormat == "YYYY" && number >= 1000 && number <= 9999) {
    FUZZ_CHECK(fromNumber.getJahr() == number && fromNumber.getArt() == Veranlagungszeitraum::artJahr);
  }

  // The parser on a fresh period: accepts exactly what the rules accept.
  Veranlagungszeitraum gelesen;
  const std::string cFormat2(format2.c_str());
  const Expectation expected = expect(text, cFormat2);
  bool geworfen = false;
  try {
    gelesen.parse(KovaString(text), format2.c_str());
  } catch (const kova::exception::InvalidFormatException&) {
    geworfen = true;
  }
  FUZZ_CHECK(geworfen != expected.gueltig);
  if (!geworfen) {
    checkRead(gelesen, expected);
  }

  checkOrder(fromNumber, gelesen);
  checkOrder(gelesen, Veranlagungszeitraum(2010, "YYYY"));
  return 0;
}
