#pragma once

// The fuzz targets' check of an invariant: FUZZ_CHECK ends the run on a broken one,
// so that the fuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace feldstamm::fuzz {

// A broken invariant is a finding: say which and end the run, so that the
// fuzzer keeps the input that shows it.
[[noreturn]] inline void violated(const char* was, const char* datei, int zeile) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", datei, zeile, was);
  std::abort();
}

inline void check(bool gilt, const char* was, const char* datei, int zeile) {
  if (!gilt) {
    violated(was, datei, zeile);
  }
}

}  // namespace feldstamm::fuzz

// The condition's text and place belong in the finding; only a macro has them.
#define FUZZ_CHECK(bedingung) ::feldstamm::fuzz::check((bedingung), #bedingung, __FILE__, __LINE__)
