#pragma once

// The language these headers are written in. Every installed header includes
// this one first, so that a host compiled for an older C++ stops here with one
// line that names the fix, not at the first C++20 construct. The few headers
// whose declarations are C++20 through and through hold them under
// FELDSTAMM_CXX20, so that nothing else is said.

#if __cplusplus < 202002L
#  error "feldstamm's headers need C++20 (-std=c++20)"
#else
#  define FELDSTAMM_CXX20 1
#endif
