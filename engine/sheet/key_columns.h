#pragma once

#include <cstddef>
#include <vector>

#include "cell.h"
#include "unit.h"

namespace jx::sheet {

struct ColumnStats {
  std::size_t distinct = 0;  // distinct texts (a missing cell reads as empty)
  int top = 0;               // largest number of cells sharing one text
  int topNonEmpty = 0;       // the same, empty texts left out
};

ColumnStats columnStats(const Grid& g, int column);

// Key columns among the matched columns (both sides present), given in
// original column order: all of them when there are 5 or fewer, otherwise
// the 5 with the most distinct texts on both sides together, ties going to
// the earlier column. The result keeps original column order.
std::vector<Unit> chooseKeyColumns(const Grid& a, const Grid& b, std::vector<Unit> matched);

}  // namespace jx::sheet
