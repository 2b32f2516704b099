/*
 * Words the three counts as one line without a line break, which DiffSummary::write adds.
 */
#include "tools/dump/DiffCounts.h"

namespace feldstamm::dump {

std::string countsText(const DiffCounts& counts) {
  return std::to_string(counts.changed) + " changed, " + std::to_string(counts.onlyInOld) + " only in OLD, " +
         std::to_string(counts.onlyInNew) + " only in NEW";
}

}  // namespace feldstamm::dump
