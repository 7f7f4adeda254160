/*
 * Compares rows by the joined text of chosen key cells, but avoids building that text when no cell
 * could be confused with the separator. The constructor settles this once for both grids, and
 * hashing and equality then both branch on it.
 */
#include "row_keys.h"

#include <algorithm>
#include <bit>

#include "cell_compare.h"
#include "hashing.h"

namespace jx::sheet {
namespace {

// Cells "a" and "b // c" join to the same text as "a // b" and "c", so such texts rule out
// comparing cell by cell.
bool ambiguousText(std::string_view t) {
  if (t.empty()) return false;
  if (t.front() == '/' || t.back() == '/') return true;
  return t.find("//") != std::string_view::npos;
}

constexpr std::uint64_t kKeySeed = 0x2545f4914f6cdd1dULL;

}  // namespace

RowKeys::RowKeys(const Grid& a, const Grid& b, std::vector<ColumnIds> columns)
    : a_(a), b_(b), columns_(std::move(columns)) {
  for (const ColumnIds& c : columns_) units_.push_back(c.column);
  for (int side = 0; side < 2; ++side) {
    const Grid& g = grid(side);
    if (!g.anyTextHas('/')) continue;
    for (int k = 0; simple_ && k < count(); ++k) {
      for (int r = 0; simple_ && r < g.rows(); ++r) {
        if (ambiguousText(text(side, k, r))) simple_ = false;
      }
    }
  }
}

void RowKeys::joined(int side, int r, unsigned mask, std::string& out) const {
  out.clear();
  if (r == 0) out.push_back('_');
  bool first = true;
  for (int k = 0; k < count(); ++k) {
    if (!(mask & (1u << k))) continue;
    if (!first) out += " // ";
    out += text(side, k, r);
    first = false;
  }
}

bool RowKeys::key(int side, int r, unsigned mask, std::uint64_t& hash) const {
  if (simple_) {
    // Only a lone empty cell gives an empty key: two empty cells still join to " // ", and row 0
    // has its "_".
    if (r != 0 && std::popcount(mask) == 1 && text(side, std::countr_zero(mask), r).empty()) {
      return false;
    }
    std::uint64_t h = kKeySeed;
    bool first = true;
    for (int k = 0; k < count(); ++k) {
      if (!(mask & (1u << k))) continue;
      // The "_" stands before the whole key, so only the first chosen column takes the prefixed
      // id.
      const std::uint64_t id = (r == 0 && first) ? firstRowId(side, k) : cellId(side, k, r);
      h = mix64(h ^ id) + 0x9e3779b97f4a7c15ULL;
      first = false;
    }
    hash = h;
    return true;
  }
  joined(side, r, mask, scratchX_);
  if (scratchX_.empty()) return false;
  hash = hashBytes(scratchX_, kKeySeed);
  return true;
}

bool RowKeys::equal(int sideX, int rx, int sideY, int ry, unsigned mask) const {
  // Row 0 with "a" and a later row with "_a" have the same key, so a mixed pair needs the joined
  // texts.
  if (simple_ && (rx == 0) == (ry == 0)) {
    bool anyText = rx == 0;
    int n = 0;
    for (int k = 0; k < count(); ++k) {
      if (!(mask & (1u << k))) continue;
      std::string_view x = text(sideX, k, rx);
      if (!sameText(x, text(sideY, k, ry))) return false;
      anyText = anyText || !x.empty();
      ++n;
    }
    return n > 1 || anyText;
  }
  joined(sideX, rx, mask, scratchX_);
  joined(sideY, ry, mask, scratchY_);
  return !scratchX_.empty() && scratchX_ == scratchY_;
}

}  // namespace jx::sheet
