/*
 * Extends existing row pairs to their neighbours: each walk follows one side and keeps a candidate
 * row on the other, next to the last partner seen. Pairs made by one walk go into the shared
 * RowMatch, so the next walk can build on them.
 */
#include "neighbour_pass.h"

#include <cstdint>
#include <vector>

namespace jx::sheet {
namespace {

class Pass {
 public:
  Pass(const RowKeys& keys, RowMatch& m) : keys_(keys), m_(m), full_((1u << keys.count()) - 1) {}

  // Walks side `w` down (step +1) or up (step -1); candidates on the other side.
  void walk(int w, int step) {
    const int c = 1 - w;
    std::vector<int>& mine = w == 0 ? m_.aToB : m_.bToA;
    std::vector<int>& theirs = w == 0 ? m_.bToA : m_.aToB;
    const int n = static_cast<int>(mine.size());
    const int nc = static_cast<int>(theirs.size());
    // Going down, rows before the first pair are passed over; going up, the last rows of both
    // sides are tried first.
    int cand = step > 0 ? -1 : nc - 1;
    int unmatchedWalked = 0;
    for (int x : mine) unmatchedWalked += x < 0;
    for (int i = step > 0 ? 0 : n - 1; i >= 0 && i < n; i += step) {
      if (unmatchedWalked == 0 || m_.unmatchedA == 0) return;
      if (mine[i] >= 0) {
        // Going down, a row paired with 7 makes 8 the candidate; an unmatched row equal to 8 then
        // pairs and moves it to 9, while an unequal one leaves it at 8.
        cand = mine[i] + step;
      } else if (cand >= 0 || step < 0) {
        if (cand < 0 || cand >= nc) return;
        if (theirs[cand] < 0 && sameKey(w, i, c, cand)) {
          if (w == 0) {
            m_.match(i, cand);
          } else {
            m_.match(cand, i);
          }
          --unmatchedWalked;
          cand += step;
        }
      }
      if (cand >= nc || (step < 0 && cand < 0)) return;
    }
  }

 private:
  // Keys are hashed only for the rows compared: few, next to unmatched rows.
  bool sameKey(int sx, int x, int sy, int y) const {
    std::uint64_t hx = 0, hy = 0;
    return keys_.key(sx, x, full_, hx) && keys_.key(sy, y, full_, hy) && hx == hy &&
           keys_.equal(sx, x, sy, y, full_);
  }

  const RowKeys& keys_;
  RowMatch& m_;
  unsigned full_;
};

}  // namespace

void neighbourPass(const RowKeys& keys, RowMatch& m) {
  if (keys.count() == 0) return;
  Pass pass(keys, m);
  pass.walk(0, +1);
  pass.walk(0, -1);
  pass.walk(1, +1);
  pass.walk(1, -1);
}

}  // namespace jx::sheet
