/*
 * Pairs up the keys that occur once in each of two ranges and keeps the longest chain of pairs
 * that rises on both sides. The per-key slots are shared by successive calls, so each call resets
 * those it touched.
 */
#include "patience_anchors.h"

#include <algorithm>

namespace jx::text {

std::vector<Anchor> longestIncreasingChain(std::span<const Anchor> pairs) {
  std::vector<int32_t> tops;                     // index into pairs of each pile's top
  std::vector<int32_t> links(pairs.size(), -1);  // top of the pile before, when placed
  for (int32_t i = 0; i < static_cast<int32_t>(pairs.size()); ++i) {
    const int32_t b = pairs[i].b;
    // The tops rise in b from pile to pile, which the binary search needs. An equal b replaces a
    // top instead of opening a pile, which keeps chains strict. For b = 0, 9, 1, 2 the 1 replaces
    // 9, 2 opens a third pile, and the links give 0, 1, 2.
    auto pile = std::lower_bound(tops.begin(), tops.end(), b,
                                 [&](int32_t top, int32_t v) { return pairs[top].b < v; });
    if (pile != tops.begin()) links[i] = *(pile - 1);
    if (pile == tops.end()) {
      tops.push_back(i);
    } else {
      *pile = i;
    }
  }
  std::vector<Anchor> chain;
  if (tops.empty()) return chain;
  chain.reserve(tops.size());
  for (int32_t i = tops.back(); i >= 0; i = links[i]) chain.push_back(pairs[i]);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

AnchorFinder::AnchorFinder(int32_t keyLimit) : slots_(static_cast<size_t>(keyLimit)) {}

std::vector<Anchor> AnchorFinder::chain(std::span<const int32_t> a, int32_t a0, int32_t a1,
                                        std::span<const int32_t> b, int32_t b0, int32_t b1) {
  for (int32_t i = a0; i < a1; ++i) {
    Slot& s = slots_[a[i]];
    if (s.inA < 2) ++s.inA;
  }
  for (int32_t j = b0; j < b1; ++j) {
    Slot& s = slots_[b[j]];
    if (s.inB < 2) ++s.inB;
    // Later occurrences overwrite this, but it is read only when inB is 1.
    s.posB = j;
  }
  pairs_.clear();
  for (int32_t i = a0; i < a1; ++i) {
    const Slot& s = slots_[a[i]];
    if (s.inA == 1 && s.inB == 1) pairs_.push_back({i, s.posB});
  }
  // Leave the counters clean for the next range.
  for (int32_t i = a0; i < a1; ++i) slots_[a[i]] = Slot{};
  for (int32_t j = b0; j < b1; ++j) slots_[b[j]] = Slot{};
  return longestIncreasingChain(pairs_);
}

}  // namespace jx::text
