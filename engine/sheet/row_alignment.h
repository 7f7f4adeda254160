#pragma once

#include <vector>

#include "row_keys.h"

namespace jx::sheet {

struct RowMatch {
  std::vector<int> aToB;     // partner of each original row, or -1
  std::vector<int> bToA;     // partner of each modified row, or -1
  unsigned triedMask = 0;    // key columns of the subsets tried
  bool reachedLast = false;  // the subset of all key columns was tried
  int unmatchedA = 0;

  void match(int a, int b) {
    aToB[a] = b;
    bToA[b] = a;
    --unmatchedA;
  }
};

// Matches rows whose key is unique on both sides, trying the subsets of the
// key columns in binary counting order until every original row is matched.
RowMatch matchRowsByKey(const RowKeys& keys, int rowsA, int rowsB);

}  // namespace jx::sheet
