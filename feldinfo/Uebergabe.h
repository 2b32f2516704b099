#pragma once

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

}  // namespace feldstamm::feldinfo
