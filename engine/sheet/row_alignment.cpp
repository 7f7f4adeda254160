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

// Tries the subsets of the key columns one by one, keeping its scratch memory
// from one subset to the next.
class SubsetMatcher {
 public:
  SubsetMatcher(const RowKeys& keys, RowMatch& m)
      : keys_(keys),
        m_(m),
        na_(static_cast<int>(m.aToB.size())),
        nb_(static_cast<int>(m.bToA.size())),
        limit_(0.1 * (std::max({na_, nb_, 1}) + 20)),
        candidates_(keys.count()) {
    unmatched_.resize(na_);
    for (int r = 0; r < na_; ++r) unmatched_[r] = r;
  }

  // Counts the keys of one subset and, when the subset is used (its keys are
  // rare enough, or `force`), matches the rows whose key is unique on both
  // sides. Returns whether the subset was used.
  bool tryMask(unsigned mask, bool force) {
    const bool used = keys_.simple() && std::popcount(mask) == 1 && !fewLeft()
                          ? trySingleColumn(std::countr_zero(mask), force)
                          : tryByIndex(mask, force);
    if (used) dropMatched();
    return used;
  }

 private:
  // One key column of simple keys: keys are the column's ids, counted in arrays.
  bool trySingleColumn(int k, bool force) {
    const ColumnIds& c = keys_.ids(k);
    for (int side = 0; side < 2; ++side) {
      std::vector<int>& kc = keyCount_[side];
      rowsPerId(c, side, kc);
      if (c.ids[side].empty()) continue;
      --kc[c.ids[side][0]];  // row 0 is keyed by "_" + its text
      ++kc[c.firstRowId[side]];
    }
    int top = 0;
    for (std::size_t id = 0; id < c.idCount; ++id) {
      if (id != c.emptyId) top = std::max({top, keyCount_[0][id], keyCount_[1][id]});
    }
    if (!(top < limit_) && !force) return false;

    const auto keyId = [&](int side, int r) {
      return r == 0 ? c.firstRowId[side] : c.ids[side][r];
    };
    rowOfId_.resize(c.idCount);
    for (int r = 0; r < nb_; ++r) rowOfId_[keyId(1, r)] = r;
    const unsigned mask = 1u << k;
    for (int r : unmatched_) {
      const std::uint32_t id = keyId(0, r);
      if (r != 0 && id == c.emptyId) continue;  // an empty key matches nothing
      if (keyCount_[0][id] != 1 || keyCount_[1][id] != 1) continue;
      const int b = rowOfId_[id];
      if (m_.bToA[b] < 0 && keys_.equal(0, r, 1, b, mask)) m_.match(r, b);
    }
    return true;
  }

  // Any subset: keys hashed into an index.
  bool tryByIndex(unsigned mask, bool force) {
    // Upper bound of the top frequency from single columns (simple keys only):
    // rows with equal keys share the text of every column of the subset, and
    // row 0 can join one group through its "_" prefix.
    bool usable = false;
    bool known = false;
    if (keys_.simple()) {
      int bound = std::numeric_limits<int>::max();
      const bool single = std::popcount(mask) == 1;
      for (int k = 0; k < keys_.count(); ++k) {
        if (mask & (1u << k)) bound = std::min(bound, keys_.topFrequency(k, single) + 1);
      }
      usable = known = bound < limit_;
    }
    const Candidates* only = known ? fewestCandidates(mask) : nullptr;
    const int top = only ? countUnmatchedKeys(mask, *only) : countAllKeys(mask);
    if (!known) usable = top < limit_;
    if (!usable && !force) return false;

    std::uint64_t h = 0;
    for (int r : unmatched_) {
      if (!keys_.key(0, r, mask, h)) continue;
      const std::int64_t s = index_.find(h);
      if (s < 0) continue;
      const KeyCount& c = counts_[s];
      if (c.inA != 1 || c.inB != 1 || m_.bToA[c.lastB] >= 0) continue;
      if (keys_.equal(0, r, 1, c.lastB, mask)) m_.match(r, c.lastB);
    }
    return true;
  }

  // Counts the keys of every row of both sides; returns the top frequency.
  int countAllKeys(unsigned mask) {
    index_.reserve(static_cast<std::size_t>(std::max(na_, nb_)));
    counts_.clear();
    std::uint64_t h = 0;
    bool added = false;
    int top = 0;
    for (int side = 0; side < 2; ++side) {
      for (int r = 0; r < (side == 0 ? na_ : nb_); ++r) {
        if (!keys_.key(side, r, mask, h)) continue;
        const std::uint32_t s = index_.insert(h, added);
        if (added) counts_.emplace_back();
        KeyCount& c = counts_[s];
        top = std::max(top, side == 0 ? ++c.inA : ++c.inB);
        if (side == 1) c.lastB = r;
      }
    }
    return top;
  }

  // Counts only the keys of unmatched original rows, over the candidate rows
  // (which hold every row sharing such a key). The top frequency is not needed.
  int countUnmatchedKeys(unsigned mask, const Candidates& only) {
    index_.reserve(unmatched_.size() + 4);
    counts_.clear();
    std::uint64_t h = 0;
    bool added = false;
    for (int r : unmatched_) {
      if (!keys_.key(0, r, mask, h)) continue;
      index_.insert(h, added);
      if (added) counts_.emplace_back();
    }
    for (int side = 0; side < 2; ++side) {
      for (int r : side == 0 ? only.a : only.b) {
        if (!keys_.key(side, r, mask, h)) continue;
        const std::int64_t s = index_.find(h);
        if (s < 0) continue;
        KeyCount& c = counts_[s];
        if (side == 0) {
          ++c.inA;
        } else {
          ++c.inB;
          c.lastB = r;
        }
      }
    }
    return 0;
  }

  // The candidates of the most selective column of the subset, when few
  // original rows are left and they cut the work at least in half.
  const Candidates* fewestCandidates(unsigned mask) {
    if (!fewLeft()) return nullptr;
    const Candidates* best = nullptr;
    for (int k = 0; k < keys_.count(); ++k) {
      if (!(mask & (1u << k))) continue;
      if (!candidates_[k].built) buildCandidates(k);
      if (!best ||
          candidates_[k].a.size() + candidates_[k].b.size() < best->a.size() + best->b.size()) {
        best = &candidates_[k];
      }
    }
    if ((best->a.size() + best->b.size()) * 2 >= static_cast<std::size_t>(na_) + nb_)
      return nullptr;
    return best;
  }

  void buildCandidates(int k) {
    const ColumnIds& c = keys_.ids(k);
    std::vector<std::uint8_t>& wanted = wanted_;
    wanted.assign(c.idCount, 0);
    for (int r : unmatched_) {
      wanted[c.ids[0][r]] = 1;
      if (r == 0) wanted[c.firstRowId[0]] = 1;
    }
    Candidates& out = candidates_[k];
    for (int side = 0; side < 2; ++side) {
      std::vector<int>& rows = side == 0 ? out.a : out.b;
      const std::vector<std::uint32_t>& ids = c.ids[side];
      for (int r = 0; r < static_cast<int>(ids.size()); ++r) {
        if (r == 0 || wanted[ids[r]]) rows.push_back(r);
      }
    }
    out.built = true;
  }

  // Few original rows left to match: look only at rows that could pair with them.
  bool fewLeft() const {
    return static_cast<long>(unmatched_.size()) * 8 < static_cast<long>(na_) + nb_;
  }

  void dropMatched() {
    std::erase_if(unmatched_, [&](int r) { return m_.aToB[r] >= 0; });
  }

  const RowKeys& keys_;
  RowMatch& m_;
  const int na_, nb_;
  const double limit_;
  std::vector<int> unmatched_;  // original rows not yet matched, in order
  std::vector<Candidates> candidates_;
  HashIndex index_;
  std::vector<KeyCount> counts_;
  std::vector<int> keyCount_[2];
  std::vector<int> rowOfId_;
  std::vector<std::uint8_t> wanted_;
};

}  // namespace

RowMatch matchRowsByKey(const RowKeys& keys, int na, int nb) {
  RowMatch m;
  m.aToB.assign(na, -1);
  m.bToA.assign(nb, -1);
  m.unmatchedA = na;
  if (keys.count() == 0) return m;
  SubsetMatcher subsets(keys, m);
  const unsigned full = (1u << keys.count()) - 1;
  bool anyUsed = false;
  for (unsigned mask = 1; mask <= full && m.unmatchedA > 0; ++mask) {
    m.triedMask |= mask;
    m.reachedLast = mask == full;
    // The last subset is used when no earlier one was.
    if (subsets.tryMask(mask, mask == full && !anyUsed)) anyUsed = true;
  }
  return m;
}

}  // namespace jx::sheet
