/*
 * Computes a word diff by recursion. range() strips the equal ends of both sides, takes keys that
 * occur once on each side as anchors and calls itself on the gaps between them; without an anchor
 * it hands the stretch to myers(). Both write their result through append(), which compares only
 * with the last hunk, so stretches have to be visited from left to right. run() starts the
 * recursion on the full sequences and returns what has gathered in out_.
 */
#pragma once

// A deliberately plain transcription of the word diff (recursion, maps, full
// copies of the Myers frontier) to compare the optimised engine against.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "text/hunk.h"

namespace jx::text::testing {

class ReferenceWordDiff {
 public:
  // Only references are kept, so both vectors must outlive the object.
  ReferenceWordDiff(const std::vector<int32_t>& a, const std::vector<int32_t>& b) : a_(a), b_(b) {}

  // out_ is not cleared here, so an object serves a single run.
  std::vector<Hunk> run() {
    range(0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size()));
    return out_;
  }

 private:
  // Drops empty hunks and joins one that touches the last hunk on both sides: {2, 3, 5, 5}
  // followed by {3, 3, 5, 6} leaves the single hunk {2, 3, 5, 6}.
  void append(Hunk h) {
    if (h.a0 == h.a1 && h.b0 == h.b1) return;
    if (!out_.empty() && out_.back().a1 == h.a0 && out_.back().b1 == h.b0) {
      out_.back().a1 = h.a1;
      out_.back().b1 = h.b1;
    } else {
      out_.push_back(h);
    }
  }

  void range(int a0, int a1, int b0, int b1) {
    while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) ++a0, ++b0;
    while (a0 < a1 && b0 < b1 && a_[a1 - 1] == b_[b1 - 1]) --a1, --b1;
    if (a0 == a1 && b0 == b1) return;
    if (a0 == a1 || b0 == b1) return append({a0, a1, b0, b1});

    std::map<int32_t, int> countA, countB, posB;
    for (int i = a0; i < a1; ++i) ++countA[a_[i]];
    // posB ends up with the last position of a key, which is its only position wherever it is
    // read, since the count must be 1 there.
    for (int j = b0; j < b1; ++j) ++countB[b_[j]], posB[b_[j]] = j;
    std::vector<std::pair<int, int>> pairs;
    for (int i = a0; i < a1; ++i) {
      if (countA[a_[i]] == 1 && countB[a_[i]] == 1) pairs.push_back({i, posB[a_[i]]});
    }
    std::vector<int> tops, links(pairs.size(), -1);
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
      // Patience piles: tops[p] is the pair with the smallest b position that ends an increasing
      // chain of length p + 1, and links points to its predecessor. For b positions 4, 1, 3 the 1
      // replaces the 4, the 3 opens a second pile, and the chain read back is 1, 3.
      size_t p = 0;
      while (p < tops.size() && pairs[tops[p]].second < pairs[i].second) ++p;
      if (p > 0) links[i] = tops[p - 1];
      if (p == tops.size())
        tops.push_back(i);
      else
        tops[p] = i;
    }
    if (tops.empty()) return myers(a0, a1, b0, b1);
    std::vector<std::pair<int, int>> chain;
    for (int i = tops.back(); i >= 0; i = links[i]) chain.push_back(pairs[i]);
    std::reverse(chain.begin(), chain.end());
    int pa = a0, pb = b0;
    for (auto [ia, ib] : chain) {
      range(pa, ia, pb, ib);
      pa = ia + 1;
      pb = ib + 1;
    }
    range(pa, a1, pb, b1);
  }

  void myers(int a0, int a1, int b0, int b1) {
    // Diagonals run from -cap to cap and each step reads both neighbours, so off = cap + 1 and 2 *
    // cap + 3 slots keep the indices in bounds.
    const int n = a1 - a0, m = b1 - b0, cap = std::min(n + m, 600), off = cap + 1;
    std::vector<int> v(2 * cap + 3, 0);
    std::vector<std::vector<int>> saved;
    int found = -1;
    for (int d = 0; d <= cap && found < 0; ++d) {
      for (int k = -d; k <= d; k += 2) {
        int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                         : v[off + k - 1] + 1;
        int y = x - k;
        while (x < n && y < m && a_[a0 + x] == b_[b0 + y]) ++x, ++y;
        v[off + k] = x;
        if (x >= n && y >= m) {
          found = d;
          break;
        }
      }
      // saved[d] is the frontier after round d. The walk back reads saved[d - 1], so the last
      // round, cut short by the break, is not needed.
      saved.push_back(v);
    }
    if (found < 0) return append({a0, a1, b0, b1});
    std::vector<Hunk> edits;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
      const std::vector<int>& p = saved[d - 1];
      const int k = x - y;
      // Must repeat the choice of the forward pass, ties included, or the walk leaves the path
      // that was found.
      const bool down = k == -d || (k != d && p[off + k - 1] < p[off + k + 1]);
      const int pk = down ? k + 1 : k - 1;
      const int px = p[off + pk], py = px - pk;
      if (down)
        edits.push_back({a0 + px, a0 + px, b0 + py, b0 + py + 1});
      else
        edits.push_back({a0 + px, a0 + px + 1, b0 + py, b0 + py});
      x = px;
      y = py;
    }
    // The walk back yields the last edit first. For a = {1}, b = {2} it finds the insertion {1, 1,
    // 0, 1}, then the deletion {0, 1, 0, 0}; appended in reverse they merge into {0, 1, 0, 1}.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) append(*it);
  }

  const std::vector<int32_t>& a_;
  const std::vector<int32_t>& b_;
  std::vector<Hunk> out_;
};

}  // namespace jx::text::testing
