#pragma once

#include <vector>

#include "cell.h"
#include "unit.h"

namespace jx::sheet {

struct ColumnMatch {
  // Rows whose texts matched the columns (-1 when that side has no rows).
  int rowA = -1;
  int rowB = -1;
  // Matched, removed (r = -1) and added (l = -1) columns; columns whose text is
  // repeated in its row of the matching pair are absent.
  std::vector<Unit> units;
};

// Pairs the columns of two tables by the texts of the best-matching pair
// among their first five rows.
ColumnMatch alignColumns(const Grid& a, const Grid& b);

}  // namespace jx::sheet
