/*
 * Folds row and column counts into status totals; of the two update counts only the larger goes
 * in: 3 and 2 give 3.
 */
#include "summary.h"

#include <algorithm>

namespace jx::sheet {

StatusCounts statusCounts(const Summary& s) {
  StatusCounts c;
  c.removed = s.row_deletes + s.col_deletes;
  c.added = s.row_inserts + s.col_inserts;
  c.changes =
      std::max(s.row_updates, s.col_updates) + s.row_reorders + s.col_reorders + s.col_renames;
  c.reordered = s.row_reorders + s.col_reorders;
  return c;
}

}  // namespace jx::sheet
