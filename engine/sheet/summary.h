#pragma once

namespace jx::sheet {

// Counts of one comparison, independent of which rows and columns are kept.
struct Summary {
  int row_inserts = 0;
  int row_deletes = 0;
  int row_updates = 0;
  int row_reorders = 0;
  int col_inserts = 0;
  int col_deletes = 0;
  int col_updates = 0;
  int col_renames = 0;
  int col_reorders = 0;
  int row_count_initial = 0;
  int row_count_final = 0;
  int col_count_initial = 0;
  int col_count_final = 0;
  bool operator==(const Summary&) const = default;
};

}  // namespace jx::sheet
