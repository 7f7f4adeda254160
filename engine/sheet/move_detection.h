#pragma once

#include <cstdint>
#include <vector>

#include "unit.h"

namespace jx::sheet {

// Marks the units (present on both sides) that moved: the units are cut, in
// modified order, into blocks of consecutive original rank; the longest blocks
// stay and every block found on the other side of a kept block in one order
// than in the other is moved. Returns one flag per unit of `ordered`.
std::vector<std::uint8_t> detectMoves(const std::vector<Unit>& ordered);

}  // namespace jx::sheet
