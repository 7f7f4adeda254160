#pragma once

#include <vector>

#include "unit.h"

namespace jx::sheet {

// Display order of units: those present on the modified side in modified
// order (`modifiedSide`, l may be -1); each original-only unit (`originalOnly`,
// original indices in increasing order) goes just before the first of them
// whose original index is larger than its own, or at the end.
std::vector<Unit> orderUnits(const std::vector<Unit>& modifiedSide,
                             const std::vector<int>& originalOnly);

}  // namespace jx::sheet
