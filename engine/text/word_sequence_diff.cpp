/*
 * Diffs two sequences by splitting them at anchors. The two wordSequenceDiff overloads only bring
 * the keys into a small non-negative range, by using them as they are, renumbering them or
 * interning strings, and then call wordSequenceDiffDense. That function takes ranges from a stack,
 * trims equal ends, and either emits a hunk, runs the Myers step or pushes the gaps between
 * anchors. Ranges are popped from left to right, which keeps the hunks in order.
 */
#include "word_sequence_diff.h"

#include <algorithm>

#include "capped_myers.h"
#include "hunk_list.h"
#include "key_interner.h"
#include "patience_anchors.h"

namespace jx::text {
namespace {

struct Range {
  int32_t a0, a1, b0, b1;
};

}  // namespace

std::vector<Hunk> wordSequenceDiffDense(std::span<const int32_t> a, std::span<const int32_t> b,
                                        int32_t keyLimit) {
  std::vector<Hunk> hunks;
  AnchorFinder anchors(keyLimit);
  CappedMyers myers;

  // Ranges still to diff, the next one on top. An explicit stack instead of
  // recursion: nested anchors can go as deep as the input is long.
  std::vector<Range> pending{
      {0, static_cast<int32_t>(a.size()), 0, static_cast<int32_t>(b.size())}};
  while (!pending.empty()) {
    // auto copies the range; a reference would dangle after pop_back().
    auto [a0, a1, b0, b1] = pending.back();
    pending.pop_back();

    while (a0 < a1 && b0 < b1 && a[a0] == b[b0]) {
      ++a0;
      ++b0;
    }
    // Starts from the advanced a0 and b0, so no element is paired twice: {1, 1} against {1} leaves
    // a[1, 2) as deleted.
    while (a0 < a1 && b0 < b1 && a[a1 - 1] == b[b1 - 1]) {
      --a1;
      --b1;
    }
    if (a0 == a1 || b0 == b1) {
      appendHunk(hunks, {a0, a1, b0, b1});
      continue;
    }

    const std::vector<Anchor> chain = anchors.chain(a, a0, a1, b, b0, b1);
    if (chain.empty()) {
      myers.run(a, a0, a1, b, b0, b1, hunks);
      continue;
    }

    // Stretches around the anchors, pushed last-first so they pop in order.
    Range tail{chain.back().a + 1, a1, chain.back().b + 1, b1};
    if (tail.a0 < tail.a1 || tail.b0 < tail.b1) pending.push_back(tail);
    // With a[0, 10), b[0, 9) and anchors (3, 4) and (7, 6), the pushes are {8, 10, 7, 9}, {4, 7,
    // 5, 6} and {0, 3, 0, 4}, so the leftmost gap pops first.
    for (size_t i = chain.size(); i-- > 0;) {
      Range gap{i > 0 ? chain[i - 1].a + 1 : a0, chain[i].a, i > 0 ? chain[i - 1].b + 1 : b0,
                chain[i].b};
      if (gap.a0 < gap.a1 || gap.b0 < gap.b1) pending.push_back(gap);
    }
  }
  return hunks;
}

std::vector<Hunk> wordSequenceDiff(std::span<const int32_t> a, std::span<const int32_t> b) {
  int64_t lo = 0;
  // With both inputs empty hi stays -1, which gives a key limit of 0.
  int64_t hi = -1;
  for (auto seq : {a, b}) {
    for (int32_t k : seq) {
      lo = std::min<int64_t>(lo, k);
      hi = std::max<int64_t>(hi, k);
    }
  }
  // Dense enough to index per-key counters directly.
  const int64_t bound = 4 * (static_cast<int64_t>(a.size()) + b.size()) + 65536;
  // Two inputs of 10 keys each are used directly up to key 65615.
  if (lo >= 0 && hi < bound) return wordSequenceDiffDense(a, b, static_cast<int32_t>(hi + 1));

  // The renumbering works in place, so it needs copies of the read-only inputs.
  std::vector<int32_t> da(a.begin(), a.end());
  std::vector<int32_t> db(b.begin(), b.end());
  const int32_t keyLimit = densifyKeys(da, db);
  return wordSequenceDiffDense(da, db, keyLimit);
}

std::vector<Hunk> wordSequenceDiff(std::span<const std::string> a, std::span<const std::string> b) {
  // One interner serves both sides, so equal strings get the same number; its size is read only
  // after both are in.
  KeyInterner interner;
  const std::vector<int32_t> ia = interner.internAll(a);
  const std::vector<int32_t> ib = interner.internAll(b);
  return wordSequenceDiffDense(ia, ib, interner.size());
}

}  // namespace jx::text
