/*
 * Finds a shortest edit list by extending, for d = 0, 1, 2 and so on, the furthest point on each
 * diagonal, and keeps every row of points. Once the end is reached, a walk back through those rows
 * recovers the single edits.
 */
#include "capped_myers.h"

#include <algorithm>

#include "hunk_list.h"

namespace jx::text {
namespace {

// Rows 0 to d - 1 hold 1 + 2 + ... + d entries, so row 3 starts at 6.
constexpr size_t rowStart(int32_t d) { return static_cast<size_t>(d) * (d + 1) / 2; }

}  // namespace

void CappedMyers::run(std::span<const int32_t> a, int32_t a0, int32_t a1,
                      std::span<const int32_t> b, int32_t b0, int32_t b1,
                      std::vector<Hunk>& hunks) {
  const int32_t n = a1 - a0;
  const int32_t m = b1 - b0;
  const int32_t* xs = a.data() + a0;
  const int32_t* ys = b.data() + b0;
  const int32_t cap = static_cast<int32_t>(std::min<int64_t>(int64_t{n} + m, int64_t{kMaxEdits}));
  // The start of row cap + 1 is also the end of row cap, the last one the search can fill.
  if (frontier_.size() < rowStart(cap + 1)) frontier_.resize(rowStart(cap + 1));
  int32_t* f = frontier_.data();

  int32_t found = -1;
  for (int32_t d = 0; d <= cap && found < 0; ++d) {
    int32_t* row = f + rowStart(d);
    const int32_t* prev = d > 0 ? f + rowStart(d - 1) : nullptr;
    for (int32_t i = 0; i <= d; ++i) {
      const int32_t k = 2 * i - d;
      int32_t x;
      if (d == 0) {
        x = 0;
      } else if (i == 0 || (i != d && prev[i - 1] < prev[i])) {
        x = prev[i];  // down from diagonal k + 1: an insertion
      } else {
        x = prev[i - 1] + 1;  // right from diagonal k - 1: a deletion
      }
      int32_t y = x - k;
      while (x < n && y < m && xs[x] == ys[y]) {
        ++x;
        ++y;
      }
      row[i] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }

  if (found < 0) {
    appendHunk(hunks, {a0, a1, b0, b1});
    return;
  }

  edits_.clear();
  int32_t x = n;
  int32_t y = m;
  for (int32_t d = found; d > 0; --d) {
    const int32_t k = x - y;
    const int32_t i = (k + d) / 2;
    const int32_t* prev = f + rowStart(d - 1);
    // Must be the same choice as in the forward search, or the walk leaves the recorded path.
    // Equal runs need no step, since x and y jump to where row d - 1 stopped.
    if (i == 0 || (i != d && prev[i - 1] < prev[i])) {
      const int32_t px = prev[i];
      const int32_t py = px - (k + 1);
      edits_.push_back({a0 + px, a0 + px, b0 + py, b0 + py + 1});
      x = px;
      y = py;
    } else {
      const int32_t px = prev[i - 1];
      const int32_t py = px - (k - 1);
      edits_.push_back({a0 + px, a0 + px + 1, b0 + py, b0 + py});
      x = px;
      y = py;
    }
  }
  // The walk found the edits last to first; in forward order, appendHunk can join those that
  // touch.
  for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) appendHunk(hunks, *it);
}

}  // namespace jx::text
