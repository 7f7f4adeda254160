#pragma once

#include <cstdint>
#include <vector>

namespace jx::sheet {

// Rows to write, given which rows are active: every active row with one
// unchanged row of context on each side; each run of left-out rows becomes
// one gap (-1). With showAll every row is kept and there are no gaps.
std::vector<int> keptRows(const std::vector<std::uint8_t>& active, bool showAll);

// Columns to write: active columns with one neighbour of context on each side;
// each run of left-out columns becomes one "..." column (-1). With showAll
// every column is kept.
std::vector<int> keptColumns(const std::vector<std::uint8_t>& active, bool showAll);

}  // namespace jx::sheet
