#include "row_alignment.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "hashing.h"

namespace jx::sheet {
namespace {

struct KeyCount {
  int inA = 0;
  int inB = 0;
  int lastB = -1;
};

// Rows of both sides that share the text of some still unmatched original row
// in one key column: every row whose key can equal such a row's key (for
// simple keys) is among them. Row 0 of each side is always included.
struct Candidates {
  std::vector<int> a, b;
  bool built = false;
};

void buildCandidates(const RowKeys& keys, const RowMatch& m, int k, Candidates& out) {
  const int na = static_cast<int>(m.aToB.size());
  const int nb = static_cast<int>(m.bToA.size());
  HashIndex wanted(static_cast<std::size_t>(m.unmatchedA) + 2);
  bool added = false;
  for (int r = 0; r < na; ++r) {
    if (m.aToB[r] >= 0) continue;
    wanted.insert(keys.cellId(0, k, r), added);
    if (r == 0) wanted.insert(keys.firstRowId(0, k), added);
  }
  for (int r = 0; r < na; ++r) {
    if (r == 0 || wanted.find(keys.cellId(0, k, r)) >= 0) out.a.push_back(r);
  }
  for (int r = 0; r < nb; ++r) {
    if (r == 0 || wanted.find(keys.cellId(1, k, r)) >= 0) out.b.push_back(r);
  }
  out.built = true;
}

}  // namespace

RowMatch matchRowsByKey(const RowKeys& keys, int na, int nb) {
  RowMatch m;
  m.aToB.assign(na, -1);
  m.bToA.assign(nb, -1);
  m.unmatchedA = na;
  const int kc = keys.count();
  if (kc == 0) return m;

  const unsigned full = (1u << kc) - 1;
  const double limit = 0.1 * (std::max({na, nb, 1}) + 20);
  bool anyUsed = false;
  std::vector<Candidates> candidates(kc);
  std::vector<KeyCount> counts;

  for (unsigned mask = 1; mask <= full; ++mask) {
    if (m.unmatchedA == 0) break;
    m.triedMask |= mask;
    if (mask == full) m.reachedLast = true;

    // Upper bound of the top frequency from single columns (simple keys only):
    // rows with equal keys share the text of every column of the subset, and
    // row 0 can join one group through its "_" prefix.
    bool usable = false;
    bool known = false;
    if (keys.simple()) {
      int bound = std::numeric_limits<int>::max();
      const bool single = std::popcount(mask) == 1;
      for (int k = 0; k < kc; ++k) {
        if (mask & (1u << k)) bound = std::min(bound, keys.topFrequency(k, single) + 1);
      }
      if (bound < limit) usable = known = true;
    }

    // Rows to index: all of them, or only the candidates of the most selective
    // column when few original rows are left and keys are simple.
    const std::vector<int>* onlyA = nullptr;
    const std::vector<int>* onlyB = nullptr;
    if (known && static_cast<long>(m.unmatchedA) * 8 < static_cast<long>(na) + nb) {
      int bestK = -1;
      std::size_t bestSize = 0;
      for (int k = 0; k < kc; ++k) {
        if (!(mask & (1u << k))) continue;
        if (!candidates[k].built) buildCandidates(keys, m, k, candidates[k]);
        std::size_t size = candidates[k].a.size() + candidates[k].b.size();
        if (bestK < 0 || size < bestSize) {
          bestK = k;
          bestSize = size;
        }
      }
      if (bestSize * 2 < static_cast<std::size_t>(na) + nb) {
        onlyA = &candidates[bestK].a;
        onlyB = &candidates[bestK].b;
      }
    }

    HashIndex index(onlyA ? static_cast<std::size_t>(m.unmatchedA) + 4
                          : static_cast<std::size_t>(std::max(na, nb)));
    counts.clear();
    std::uint64_t h = 0;
    bool added = false;
    int top = 0;
    if (onlyA) {
      // Count only the keys of unmatched original rows.
      for (int r = 0; r < na; ++r) {
        if (m.aToB[r] < 0 && keys.key(0, r, mask, h)) {
          index.insert(h, added);
          if (added) counts.emplace_back();
        }
      }
      for (int r : *onlyA) {
        if (!keys.key(0, r, mask, h)) continue;
        std::int64_t s = index.find(h);
        if (s >= 0) ++counts[s].inA;
      }
      for (int r : *onlyB) {
        if (!keys.key(1, r, mask, h)) continue;
        std::int64_t s = index.find(h);
        if (s >= 0) {
          ++counts[s].inB;
          counts[s].lastB = r;
        }
      }
    } else {
      for (int r = 0; r < na; ++r) {
        if (!keys.key(0, r, mask, h)) continue;
        std::uint32_t s = index.insert(h, added);
        if (added) counts.emplace_back();
        top = std::max(top, ++counts[s].inA);
      }
      for (int r = 0; r < nb; ++r) {
        if (!keys.key(1, r, mask, h)) continue;
        std::uint32_t s = index.insert(h, added);
        if (added) counts.emplace_back();
        top = std::max(top, ++counts[s].inB);
        counts[s].lastB = r;
      }
      if (!known) usable = top < limit;
    }
    if (!usable && mask == full && !anyUsed) usable = true;
    if (!usable) continue;
    anyUsed = true;

    for (int r = 0; r < na; ++r) {
      if (m.aToB[r] >= 0 || !keys.key(0, r, mask, h)) continue;
      std::int64_t s = index.find(h);
      if (s < 0) continue;
      const KeyCount& c = counts[s];
      if (c.inA != 1 || c.inB != 1 || m.bToA[c.lastB] >= 0) continue;
      if (keys.equal(0, r, 1, c.lastB, mask)) m.match(r, c.lastB);
    }
  }
  return m;
}

}  // namespace jx::sheet
