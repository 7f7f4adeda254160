#include "move_detection.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace jx::sheet {
namespace {

// Min and max of block start ranks over block positions, with removal.
class RankTree {
 public:
  explicit RankTree(const std::vector<int>& values) {
    size_ = 1;
    while (size_ < values.size()) size_ <<= 1;
    lo_.assign(2 * size_, kNone);
    hi_.assign(2 * size_, -1);
    for (std::size_t i = 0; i < values.size(); ++i) lo_[size_ + i] = hi_[size_ + i] = values[i];
    for (std::size_t i = size_ - 1; i >= 1; --i) pull(i);
  }
  void remove(std::size_t i) {
    i += size_;
    lo_[i] = kNone;
    hi_[i] = -1;
    for (i >>= 1; i >= 1; i >>= 1) pull(i);
  }
  // First position in [from, to) whose value is above v, or npos.
  std::size_t firstAbove(std::size_t from, std::size_t to, int v) const {
    return find(1, 0, size_, from, to, v, true);
  }
  // First position in [from, to) whose value is below v, or npos.
  std::size_t firstBelow(std::size_t from, std::size_t to, int v) const {
    return find(1, 0, size_, from, to, v, false);
  }
  static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

 private:
  static constexpr int kNone = std::numeric_limits<int>::max();
  void pull(std::size_t i) {
    lo_[i] = std::min(lo_[2 * i], lo_[2 * i + 1]);
    hi_[i] = std::max(hi_[2 * i], hi_[2 * i + 1]);
  }
  std::size_t find(std::size_t node, std::size_t nl, std::size_t nr, std::size_t from,
                   std::size_t to, int v, bool above) const {
    if (nr <= from || to <= nl) return npos;
    if (above ? hi_[node] <= v : lo_[node] >= v) return npos;
    if (nr - nl == 1) return nl;
    std::size_t mid = (nl + nr) / 2;
    std::size_t r = find(2 * node, nl, mid, from, to, v, above);
    if (r != npos) return r;
    return find(2 * node + 1, mid, nr, from, to, v, above);
  }
  std::size_t size_;
  std::vector<int> lo_, hi_;
};

}  // namespace

std::vector<std::uint8_t> detectMoves(const std::vector<Unit>& ordered) {
  std::vector<std::uint8_t> moved(ordered.size(), 0);
  // Units present on both sides, in modified order, with their original rank
  // (indices are distinct on each side: both orders come from buckets).
  int maxL = -1, maxR = -1;
  for (const Unit& u : ordered) {
    if (u.l < 0 || u.r < 0) continue;
    maxL = std::max(maxL, u.l);
    maxR = std::max(maxR, u.r);
  }
  std::vector<int> byR(static_cast<std::size_t>(maxR + 1), -1);
  std::vector<int> byL(static_cast<std::size_t>(maxL + 1), -1);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (ordered[i].l < 0 || ordered[i].r < 0) continue;
    byR[ordered[i].r] = static_cast<int>(i);
  }
  std::vector<std::size_t> both;
  both.reserve(ordered.size());
  for (int i : byR) {
    if (i < 0) continue;
    byL[ordered[i].l] = static_cast<int>(both.size());
    both.push_back(static_cast<std::size_t>(i));
  }
  const std::size_t n = both.size();
  if (n < 2) return moved;
  std::vector<int> rank(n);
  int nextRank = 0;
  for (int k : byL) {
    if (k >= 0) rank[k] = nextRank++;
  }

  // Blocks of consecutive rank, in modified order.
  std::vector<std::size_t> blockStart;  // index into `both`
  std::vector<int> blockRank;           // rank of the block's first unit
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || rank[i] != rank[i - 1] + 1) {
      blockStart.push_back(i);
      blockRank.push_back(rank[i]);
    }
  }
  const std::size_t nb = blockStart.size();
  if (nb < 2) return moved;
  std::vector<std::size_t> blockLen(nb);
  for (std::size_t b = 0; b < nb; ++b) {
    blockLen[b] = (b + 1 < nb ? blockStart[b + 1] : n) - blockStart[b];
  }
  std::vector<std::size_t> byLength(nb);
  std::iota(byLength.begin(), byLength.end(), 0);
  std::stable_sort(byLength.begin(), byLength.end(),
                   [&](std::size_t x, std::size_t y) { return blockLen[x] > blockLen[y]; });

  // Blocks are disjoint rank intervals, so comparing start ranks orders them.
  RankTree tree(blockRank);
  std::vector<std::uint8_t> gone(nb, 0);
  auto drop = [&](std::size_t b) {
    gone[b] = 1;
    tree.remove(b);
    for (std::size_t i = blockStart[b]; i < blockStart[b] + blockLen[b]; ++i) moved[both[i]] = 1;
  };
  for (std::size_t p : byLength) {
    if (gone[p]) continue;
    // Before p in modified order but after it in original order, and the reverse.
    for (std::size_t q; (q = tree.firstAbove(0, p, blockRank[p])) != RankTree::npos;) drop(q);
    for (std::size_t q; (q = tree.firstBelow(p + 1, nb, blockRank[p])) != RankTree::npos;) drop(q);
  }
  return moved;
}

}  // namespace jx::sheet
