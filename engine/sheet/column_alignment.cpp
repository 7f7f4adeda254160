/*
 * Pairs the columns of two tables by comparing cell texts byte for byte. The texts of up to five
 * leading rows on each side are counted, the row pair sharing the most texts that occur once in
 * both is picked, and that pair gives the matched, removed and added columns. The counting maps
 * hold views into the grids, so they must not outlive them.
 */
#include "column_alignment.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace jx::sheet {
namespace {

constexpr int kCandidateRows = 5;

struct TextSlot {
  int column = 0;
  int count = 0;
};
using RowTexts = std::unordered_map<std::string_view, TextSlot>;

RowTexts rowTexts(const Grid& g, int r) {
  RowTexts m;
  m.reserve(static_cast<std::size_t>(g.width()) * 2);
  for (int c = 0; c < g.width(); ++c) {
    auto [it, added] = m.try_emplace(g.text(r, c), TextSlot{c, 0});
    ++it->second.count;
  }
  return m;
}

bool once(const RowTexts& m, std::string_view t, int* column = nullptr) {
  auto it = m.find(t);
  if (it == m.end() || it->second.count != 1) return false;
  if (column) *column = it->second.column;
  return true;
}

// "id, name, name" against "id, name, age" scores 1, since name is repeated on one side.
int pairScore(const RowTexts& x, const RowTexts& y) {
  const RowTexts& small = x.size() <= y.size() ? x : y;
  const RowTexts& large = x.size() <= y.size() ? y : x;
  int score = 0;
  for (const auto& [t, slot] : small) {
    if (slot.count == 1 && once(large, t)) ++score;
  }
  return score;
}

}  // namespace

ColumnMatch alignColumns(const Grid& a, const Grid& b) {
  ColumnMatch out;
  const int na = std::min(a.rows(), kCandidateRows);
  const int nb = std::min(b.rows(), kCandidateRows);
  std::vector<RowTexts> ta, tb;
  for (int i = 0; i < na; ++i) ta.push_back(rowTexts(a, i));
  for (int j = 0; j < nb; ++j) tb.push_back(rowTexts(b, j));

  int best = -1;
  if (na > 0 && nb > 0) {
    for (int i = 0; i < na; ++i) {
      for (int j = 0; j < nb; ++j) {
        int s = pairScore(ta[i], tb[j]);
        // A tie keeps the earliest pair; starting from -1 lets the pair 0, 0 stand even when
        // nothing matches.
        if (s > best) {
          best = s;
          out.rowA = i;
          out.rowB = j;
        }
      }
    }
  } else {
    // One side has no rows: its columns are all one-sided.
    out.rowA = na > 0 ? 0 : -1;
    out.rowB = nb > 0 ? 0 : -1;
  }

  static const RowTexts kEmpty;
  const RowTexts& ra = out.rowA >= 0 ? ta[out.rowA] : kEmpty;
  const RowTexts& rb = out.rowB >= 0 ? tb[out.rowB] : kEmpty;
  if (out.rowA >= 0) {
    for (int c = 0; c < a.width(); ++c) {
      std::string_view t = a.text(out.rowA, c);
      if (ra.at(t).count != 1) continue;
      int other = -1;
      if (once(rb, t, &other)) {
        out.units.push_back({c, other});
      } else {
        // A text that is repeated on the other side also ends here, as once refuses it.
        out.units.push_back({c, -1});
      }
    }
  }
  if (out.rowB >= 0) {
    for (int c = 0; c < b.width(); ++c) {
      std::string_view t = b.text(out.rowB, c);
      if (rb.at(t).count != 1) continue;
      // Columns matched above are already in units.
      if (!once(ra, t)) out.units.push_back({-1, c});
    }
  }
  return out;
}

}  // namespace jx::sheet
