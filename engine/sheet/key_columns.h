#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cell.h"
#include "unit.h"

namespace jx::sheet {

struct ColumnStats {
  std::size_t distinct = 0;  // distinct texts (a missing cell reads as empty)
  int top = 0;               // largest number of cells sharing one text
  int topNonEmpty = 0;       // the same, empty texts left out
};

struct CountSlot {
  std::uint64_t key;
  std::uint32_t count;
};

// Per-column text hashes and counts of both tables, computed once on demand.
class ColumnCache {
 public:
  ColumnCache(const Grid& a, const Grid& b) : grids_{&a, &b} {}
  const std::vector<std::uint64_t>& hashes(int side, int column);
  const ColumnStats& stats(int side, int column);
  // Computes the hashes of several columns of a side in one pass over its rows.
  void prepare(int side, const std::vector<int>& columns);

 private:
  struct Entry {
    std::vector<std::uint64_t> hashes;
    ColumnStats stats;
    bool counted = false;
  };
  Entry& entry(int side, int column);
  const Grid* grids_[2];
  std::vector<CountSlot> countTable_;
  std::unordered_map<int, Entry> entries_[2];
};

// Key columns among the matched columns (both sides present): all of them
// when there are 5 or fewer, otherwise the 5 with the most distinct texts on
// both sides together, ties going to the earlier column. The result is in
// original column order.
std::vector<Unit> chooseKeyColumns(ColumnCache& cache, std::vector<Unit> matched);

}  // namespace jx::sheet
