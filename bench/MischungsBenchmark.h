#pragma once

namespace feldstamm::bench {

// The operations over mixes of hits and of misses, the caller's record kept
// across calls and made anew, the Kennzahl hits beside their floor and the
// SQLite peer. Checks first that every query of a mix answers as the mix
// says, and ends the program if one does not.
void registriereMischungsBenchmarks();

}  // namespace feldstamm::bench
