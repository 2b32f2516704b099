#pragma once

// The fuzz targets' check of an invariant: FUZZ_CHECK ends the run on a broken one,
// so that the fuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace feldstamm::fuzz {

// A broken invariant is a finding: say which and end the run, so that the
// fuzzer keeps the input that shows it.
[[noreturn]] inline void violated(const char* was, const char* file_, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file_, line, was);
  std::abort();
}

inline void check(bool gilt, const char* was, const char* file_, int line) {
  if (!gilt) {
    violated(was, file_, line);
  }
}

}  // namespace feldstamm::fuzz

// The condition's text and place belong in the finding; only a macro has them.
#define FUZZ_CHECK(condition) ::feldstamm::fuzz::check((condition), #condition, __FILE__, __LINE__)
