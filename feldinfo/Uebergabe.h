#pragma once

// The service's hand-over of a record built aside into the caller's record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaFormular.h"
#include "host/interface/KovaString.h"
#include "tables/Kennzahl.h"
#include "tables/KennzahlTabelle.h"

namespace feldstamm::feldinfo {

// Hands a host record built aside over to the caller's record, so that a
// service operation that throws leaves the caller's record as it was.
//
// The host's records offer no exchange that cannot fail, only their copy
// and assignment, and their assignment copies member by member: should one
// of its allocations fail (a text longer than the caller's had room for),
// the members before it hold new values. The caller's record is then given
// its old values back. That second assignment allocates nothing: each text
// of the caller's record still holds its old value or has grown to at least
// the room of its old value, and a host string keeps its room when a shorter
// text is assigned to it.
template <typename Datensatz>
void uebergib(Datensatz& ziel, const Datensatz& neu) {
  const Datensatz alt(ziel);  // before anything of the caller's changes
  try {
    ziel = neu;
  } catch (...) {
    ziel = alt;
    throw;
  }
}

// The room that every host string has without storage of its own: a text
// no longer than this is set into any host string without an allocation,
// and a copy of it needs none either. A host string keeps its text in a
// standard string; an empty one has exactly the room it keeps in itself,
// and no standard string has less. Known to the compiler, so that the
// hand-over check asks no guard on every hit.
inline std::size_t eigenerPlatz() { return std::string().capacity(); }

// Whether assigning `neu` to any host form needs no storage, and so cannot
// fail: every text of it (the period's, the sub-case type's, the name) fits
// the room of any host string.
inline bool ohneSpeicherZuweisbar(const kova::common::Formular& neu) {
  const std::size_t platz = eigenerPlatz();
  return neu.getVeranlagungszeitraum().getText().length() <= platz &&
         neu.getUnterfallart().getText().length() <= platz && neu.getName().length() <= platz;
}

// Gives the caller's form the values of `neu`; a failure leaves it as it
// was. Where the assignment cannot fail (ohneSpeicherZuweisbar), it runs
// straight on the caller's form; otherwise through uebergib. Inline, as it
// runs on every hit.
inline void uebergibFormular(kova::common::Formular& ziel, const kova::common::Formular& neu) {
  if (ohneSpeicherZuweisbar(neu)) {
    ziel = neu;
  } else {
    uebergib(ziel, neu);
  }
}

// Whether the fill from `erste` and then the fill from `zeile` (null for
// none) can run on the caller's record itself: when no step after the first
// setter, the field name's, can need storage. That holds when every other
// text of both fits the room of any host string, and the field name of
// `zeile` fits the room that the first fill left. The first setter itself
// may allocate: when it fails, nothing has changed yet.
bool imSatzFuellbar(const Kennzahl& erste, const Kennzahl* zeile);

// Fills the caller's record from the Kennzahl records of a lookup (not
// empty) as the service answers: from the first, then again from the first
// whose line index is `zeilenindex`, if any, then `abschluss(record)`, which
// may change only texts the fills set, to texts no longer than the room of
// any host string. A failure leaves the caller's record as it was. Where
// nothing can fail once the record has changed (imSatzFuellbar), the setters
// run on the caller's record itself, whose texts already have room, so that
// no text is copied twice; otherwise on a copy of it, handed over at the end.
template <typename Abschluss>
void fuelleAusKennzahlen(const std::vector<Kennzahl>& kennzahlen, std::uint32_t zeilenindex,
                         kova::data::KennzahlMetaInformation& info, Abschluss&& abschluss) {
  const Kennzahl& erste = kennzahlen.front();
  const Kennzahl* zeile = nullptr;
  for (const Kennzahl& kennzahl : kennzahlen) {
    if (static_cast<std::uint32_t>(kennzahl.getZeilenindex()) == zeilenindex) {
      zeile = &kennzahl;
      break;
    }
  }
  const auto fuelle = [&](kova::data::KennzahlMetaInformation& satz) {
    fillKennzahlMetaInformation(erste, satz);
    if (zeile != nullptr) {
      fillKennzahlMetaInformation(*zeile, satz);
    }
    abschluss(satz);
  };
  if (imSatzFuellbar(erste, zeile)) {
    fuelle(info);
    return;
  }
  // A copy, not an empty record: the fill leaves an unknown inserted-Kennzahl
  // code's value as it finds it, which is the caller's.
  kova::data::KennzahlMetaInformation neu(info);
  fuelle(neu);
  uebergib(info, neu);
}

}  // namespace feldstamm::feldinfo
