#include "feldinfo/Uebergabe.h"

#include <algorithm>

#include "host/interface/KovaString.h"

namespace feldstamm::feldinfo {

// An empty host string has exactly the room it keeps in itself; no string
// has less.
std::size_t eigenerPlatz() {
  static const std::size_t platz = KovaString().str().capacity();
  return platz;
}

bool ohneSpeicherZuweisbar(const kova::common::Formular& neu) {
  const std::size_t platz = eigenerPlatz();
  return neu.getVeranlagungszeitraum().getText().length() <= platz &&
         neu.getUnterfallart().getText().length() <= platz && neu.getName().length() <= platz;
}

void uebergibFormular(kova::common::Formular& ziel, const kova::common::Formular& neu) {
  if (ohneSpeicherZuweisbar(neu)) {
    ziel = neu;
  } else {
    uebergib(ziel, neu);
  }
}

bool imSatzFuellbar(const Kennzahl& erste, const Kennzahl* zeile) {
  const std::size_t platz = eigenerPlatz();
  if (erste.laengsterWertText() > platz) {
    return false;
  }
  if (zeile == nullptr || zeile == &erste) {
    return true;
  }
  // The second fill's field name goes where the first fill's is.
  return zeile->laengsterWertText() <= platz && zeile->feldNameLaenge() <= std::max(erste.feldNameLaenge(), platz);
}

}  // namespace feldstamm::feldinfo
