#pragma once

// What diff counts: the queries whose answers differ, or that one dump alone asked.

#include <cstddef>
#include <string>

namespace feldstamm::dump {

// The queries that differ: asked by both with different answers, or by one.
struct DiffCounts {
  std::size_t changed = 0;
  std::size_t onlyInOld = 0;
  std::size_t onlyInNew = 0;

  bool any() const { return changed + onlyInOld + onlyInNew != 0; }
};

// "4845 changed, 0 only in OLD, 6004 only in NEW".
std::string countsText(const DiffCounts& counts);

}  // namespace feldstamm::dump
