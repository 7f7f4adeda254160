#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell.h"
#include "key_columns.h"
#include "unit.h"

namespace jx::sheet {

// Row keys over subsets of the key columns. A key is the texts of the row's
// cells in the subset's columns joined by " // ", with "_" in front for a
// table's first row; the empty key matches nothing. Subsets are bit masks
// over the key columns (bit k = key column k).
class RowKeys {
 public:
  RowKeys(const Grid& a, const Grid& b, std::vector<ColumnIds> columns);

  int count() const { return static_cast<int>(columns_.size()); }
  const std::vector<Unit>& columns() const { return units_; }
  const Grid& grid(int side) const { return side == 0 ? a_ : b_; }
  int column(int side, int k) const { return side == 0 ? units_[k].l : units_[k].r; }

  // Hash of the key of row r of a side (0 original, 1 modified); false when
  // the key is empty.
  bool key(int side, int r, unsigned mask, std::uint64_t& hash) const;
  // Whether two rows have the same non-empty key.
  bool equal(int sideX, int rx, int sideY, int ry, unsigned mask) const;

  // True when the joined key texts split back into their cells unambiguously
  // (no key text contains "//" or begins or ends with "/"); then equal keys
  // mean equal cells and the per-cell ids below can stand in for texts.
  bool simple() const { return simple_; }
  // The ids of key column k (texts with equal hashes share an id).
  const ColumnIds& ids(int k) const { return columns_[k]; }
  std::uint32_t cellId(int side, int k, int r) const { return columns_[k].ids[side][r]; }
  // Id of "_" + text of row 0 in key column k.
  std::uint32_t firstRowId(int side, int k) const { return columns_[k].firstRowId[side]; }
  // Largest number of rows of one side sharing a text in key column k, over
  // both sides; with nonEmpty, empty texts left out.
  int topFrequency(int k, bool nonEmpty) const {
    return nonEmpty ? columns_[k].topNonEmpty : columns_[k].top;
  }

 private:
  std::string_view text(int side, int k, int r) const {
    return grid(side).text(r, column(side, k));
  }
  void joined(int side, int r, unsigned mask, std::string& out) const;

  const Grid& a_;
  const Grid& b_;
  std::vector<ColumnIds> columns_;
  std::vector<Unit> units_;
  bool simple_ = true;
  mutable std::string scratchX_, scratchY_;
};

}  // namespace jx::sheet
