#include "key_columns.h"

#include <algorithm>

#include "hashing.h"

namespace jx::sheet {

ColumnStats columnStats(const Grid& g, int column) {
  ColumnStats s;
  HashIndex index(static_cast<std::size_t>(std::min(g.rows(), 1 << 20)));
  std::vector<int> counts;
  counts.reserve(64);
  int emptySlot = -1;
  for (int r = 0; r < g.rows(); ++r) {
    std::string_view t = g.text(r, column);
    bool added = false;
    std::uint32_t slot = index.insert(hashBytes(t), added);
    if (added) counts.push_back(0);
    int n = ++counts[slot];
    if (t.empty()) emptySlot = static_cast<int>(slot);
    s.top = std::max(s.top, n);
  }
  s.distinct = counts.size();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (static_cast<int>(i) != emptySlot) s.topNonEmpty = std::max(s.topNonEmpty, counts[i]);
  }
  return s;
}

std::vector<Unit> chooseKeyColumns(const Grid& a, const Grid& b, std::vector<Unit> matched) {
  constexpr std::size_t kMaxKeys = 5;
  std::sort(matched.begin(), matched.end(), [](const Unit& x, const Unit& y) { return x.l < y.l; });
  if (matched.size() <= kMaxKeys) return matched;
  std::vector<std::pair<std::size_t, std::size_t>> scored;  // (score, position)
  for (std::size_t i = 0; i < matched.size(); ++i) {
    std::size_t score =
        columnStats(a, matched[i].l).distinct + columnStats(b, matched[i].r).distinct;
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
