#pragma once

#include <cstdint>

// Counts the program's calls of operator new, with this program's own
// replacement of the global allocation functions (a loaded plug-in's
// allocations land there as well). The count is kept per thread, so that
// counting never makes threads share a cache line; the bytes held are kept
// only while a measurement asks for them.
namespace feldstamm::bench {

// Allocations made by the calling thread since it started.
std::uint64_t threadAllocations();

// While on, the bytes requested and not yet freed are summed over all
// threads. Switch on only around single-threaded measurements.
void trackHeldBytes(bool on);
// Bytes requested through operator new and not yet freed while the
// measurement was on.
std::int64_t heldBytes();

}  // namespace feldstamm::bench
