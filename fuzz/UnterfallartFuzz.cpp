// The sub-case type from any number or text. Checked: the number and text
// each constructor gives, that the comparison is antisymmetric and agrees
// with equality, and that among sub-case types that all have numbers it is
// a strict weak order (the only kind the plug-in's own sets hold).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/interface/StringUtil.h"
#include "host/interface/Unterfallart.h"

namespace {

Unterfallart generate(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) {
    const int nummer = input.ConsumeIntegral<int>();
    const Unterfallart u(nummer);
    FUZZ_CHECK(u.getNummer() == nummer);
    FUZZ_CHECK(u.getText() == int2String(nummer));
    return u;
  }
  const std::string text = input.ConsumeRandomLengthString(12);
  const Unterfallart u(text.c_str());
  const KovaString asText(text.c_str());
  FUZZ_CHECK(u.getText() == asText);
  FUZZ_CHECK(u.getNummer() == (isNumeric(asText) ? string2Int(asText) : Unterfallart::keineNummer));
  return u;
}

bool hasNumber(const Unterfallart& u) { return u.getNummer() != Unterfallart::keineNummer; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t sizeInBytes) {
  FuzzedDataProvider input(daten, sizeInBytes);
  const Unterfallart a = generate(input);
  const Unterfallart b = generate(input);
  const Unterfallart c = generate(input);

  for (const auto* pair : {&a, &b, &c}) {
    FUZZ_CHECK(pair->compare(*pair) == 0 && *pair == *pair && !(*pair < *pair));
    const Unterfallart kopie(*pair);
    FUZZ_CHECK(kopie == *pair && kopie.getNummer() == pair->getNummer() && kopie.getText() == pair->getText());
  }
  const int ab = a.compare(b);
  FUZZ_CHECK(ab >= -1 && ab <= 1);
  FUZZ_CHECK(b.compare(a) == -ab);
  FUZZ_CHECK((a == b) == (ab == 0));
  FUZZ_CHECK((a < b) == (ab == -1));
  if (hasNumber(a) && hasNumber(b)) {
    FUZZ_CHECK((a == b) == (a.getNummer() == b.getNummer()));
    FUZZ_CHECK((a < b) == (a.getNummer() < b.getNummer()));
  }
  if (hasNumber(a) && hasNumber(b) && hasNumber(c)) {
    if (a < b && b < c) {
      FUZZ_CHECK(a < c);
    }
    if (a == b && b == c) {
      FUZZ_CHECK(a == c);
    }
  }
  if (!hasNumber(a) && !hasNumber(b) && !hasNumber(c) && a < b && b < c) {
    FUZZ_CHECK(a < c);  // names alone compare as lower-cased texts: an order too
  }
  return 0;
}
