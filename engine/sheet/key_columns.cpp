#include "key_columns.h"

#include <algorithm>

#include "hashing.h"

namespace jx::sheet {
namespace {

ColumnStats countTexts(const std::vector<std::uint64_t>& hashes, std::vector<CountSlot>& table) {
  // Open addressing over {hash, count} pairs: one memory access per cell. The
  // table is reused between columns; only the slots used are cleared.
  std::size_t cap = 16;
  while (cap < hashes.size() * 2) cap <<= 1;
  if (table.size() < cap) table.assign(cap, CountSlot{0, 0});
  const std::size_t mask = cap - 1;
  const std::uint64_t emptyHash = hashBytes("") | 1;
  std::vector<std::uint32_t> used;
  ColumnStats s;
  for (std::uint64_t h : hashes) {
    h |= 1;  // 0 marks a free slot
    std::size_t i = h & mask;
    while (table[i].key != 0 && table[i].key != h) i = (i + 1) & mask;
    if (table[i].key == 0) {
      table[i].key = h;
      used.push_back(static_cast<std::uint32_t>(i));
      ++s.distinct;
    }
    const int n = static_cast<int>(++table[i].count);
    s.top = std::max(s.top, n);
    if (h != emptyHash) s.topNonEmpty = std::max(s.topNonEmpty, n);
  }
  for (std::uint32_t i : used) table[i] = CountSlot{0, 0};
  return s;
}

}  // namespace

ColumnCache::Entry& ColumnCache::entry(int side, int column) {
  auto [it, added] = entries_[side].try_emplace(column);
  if (added) {
    const Grid& g = *grids_[side];
    it->second.hashes.resize(g.rows());
    for (int r = 0; r < g.rows(); ++r) it->second.hashes[r] = hashBytes(g.text(r, column));
  }
  return it->second;
}

void ColumnCache::prepare(int side, const std::vector<int>& columns) {
  const Grid& g = *grids_[side];
  std::vector<std::vector<std::uint64_t>*> targets;
  std::vector<int> todo;
  for (int c : columns) {
    auto [it, added] = entries_[side].try_emplace(c);
    if (!added) continue;
    it->second.hashes.resize(g.rows());
    targets.push_back(&it->second.hashes);
    todo.push_back(c);
  }
  for (int r = 0; r < g.rows(); ++r) {
    for (std::size_t k = 0; k < todo.size(); ++k) (*targets[k])[r] = hashBytes(g.text(r, todo[k]));
  }
}

const std::vector<std::uint64_t>& ColumnCache::hashes(int side, int column) {
  return entry(side, column).hashes;
}

const ColumnStats& ColumnCache::stats(int side, int column) {
  Entry& e = entry(side, column);
  if (!e.counted) {
    e.stats = countTexts(e.hashes, countTable_);
    e.counted = true;
  }
  return e.stats;
}

std::vector<Unit> chooseKeyColumns(ColumnCache& cache, std::vector<Unit> matched) {
  constexpr std::size_t kMaxKeys = 5;
  std::sort(matched.begin(), matched.end(), [](const Unit& x, const Unit& y) { return x.l < y.l; });
  if (matched.size() <= kMaxKeys) return matched;
  std::vector<int> left, right;
  for (const Unit& u : matched) {
    left.push_back(u.l);
    right.push_back(u.r);
  }
  cache.prepare(0, left);
  cache.prepare(1, right);
  std::vector<std::pair<std::size_t, std::size_t>> scored;  // (score, position)
  for (std::size_t i = 0; i < matched.size(); ++i) {
    std::size_t score =
        cache.stats(0, matched[i].l).distinct + cache.stats(1, matched[i].r).distinct;
    scored.push_back({score, i});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  std::vector<std::size_t> picked;
  for (std::size_t i = 0; i < kMaxKeys; ++i) picked.push_back(scored[i].second);
  std::sort(picked.begin(), picked.end());
  std::vector<Unit> keys;
  for (std::size_t i : picked) keys.push_back(matched[i]);
  return keys;
}

}  // namespace jx::sheet
