#include "feldinfo/Uebergabe.h"

#include <algorithm>

#include "host/interface/KovaString.h"

namespace feldstamm::feldinfo {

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
