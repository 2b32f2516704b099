// The sub-case type from any number or text. Checked: the number and text
// each constructor gives, that the comparison is antisymmetric and agrees
// with equality, and that among sub-case types that all have numbers it is
// a strict weak order (the only kind the plug-in's own sets hold).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/Pruefung.h"
#include "host/schnittstelle/StringUtil.h"
#include "host/schnittstelle/Unterfallart.h"

namespace {

Unterfallart erzeuge(FuzzedDataProvider& eingabe) {
  if (eingabe.ConsumeBool()) {
    const int nummer = eingabe.ConsumeIntegral<int>();
    const Unterfallart u(nummer);
    FUZZ_PRUEFE(u.getNummer() == nummer);
    FUZZ_PRUEFE(u.getText() == int2String(nummer));
    return u;
  }
  const std::string text = eingabe.ConsumeRandomLengthString(12);
  const Unterfallart u(text.c_str());
  const KovaString alsText(text.c_str());
  FUZZ_PRUEFE(u.getText() == alsText);
  FUZZ_PRUEFE(u.getNummer() == (isNumeric(alsText) ? string2Int(alsText) : Unterfallart::keineNummer));
  return u;
}

bool hatNummer(const Unterfallart& u) { return u.getNummer() != Unterfallart::keineNummer; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzedDataProvider eingabe(daten, groesse);
  const Unterfallart a = erzeuge(eingabe);
  const Unterfallart b = erzeuge(eingabe);
  const Unterfallart c = erzeuge(eingabe);

  for (const auto* paar : {&a, &b, &c}) {
    FUZZ_PRUEFE(paar->compare(*paar) == 0 && *paar == *paar && !(*paar < *paar));
    const Unterfallart kopie(*paar);
    FUZZ_PRUEFE(kopie == *paar && kopie.getNummer() == paar->getNummer() && kopie.getText() == paar->getText());
  }
  const int ab = a.compare(b);
  FUZZ_PRUEFE(ab >= -1 && ab <= 1);
  FUZZ_PRUEFE(b.compare(a) == -ab);
  FUZZ_PRUEFE((a == b) == (ab == 0));
  FUZZ_PRUEFE((a < b) == (ab == -1));
  if (hatNummer(a) && hatNummer(b)) {
    FUZZ_PRUEFE((a == b) == (a.getNummer() == b.getNummer()));
    FUZZ_PRUEFE((a < b) == (a.getNummer() < b.getNummer()));
  }
  if (hatNummer(a) && hatNummer(b) && hatNummer(c)) {
    if (a < b && b < c) {
      FUZZ_PRUEFE(a < c);
    }
    if (a == b && b == c) {
      FUZZ_PRUEFE(a == c);
    }
  }
  if (!hatNummer(a) && !hatNummer(b) && !hatNummer(c) && a < b && b < c) {
    FUZZ_PRUEFE(a < c);  // names alone compare as lower-cased texts: an order too
  }
  return 0;
}
