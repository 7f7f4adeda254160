#include "row_keys.h"

#include <algorithm>
#include <bit>

#include "hashing.h"
#include "key_columns.h"

namespace jx::sheet {
namespace {

bool ambiguousText(std::string_view t) {
  if (t.empty()) return false;
  if (t.front() == '/' || t.back() == '/') return true;
  return t.find("//") != std::string_view::npos;
}

constexpr std::uint64_t kKeySeed = 0x2545f4914f6cdd1dULL;

}  // namespace

RowKeys::RowKeys(const Grid& a, const Grid& b, std::vector<Unit> columns, ColumnCache& cache)
    : a_(a), b_(b), columns_(std::move(columns)) {
  const int k = count();
  for (int side = 0; side < 2; ++side) {
    const Grid& g = grid(side);
    const bool slashes = g.anyTextHas('/');
    ids_[side].resize(k);
    firstIds_[side].assign(k, 0);
    for (int i = 0; i < k; ++i) {
      const int c = column(side, i);
      ids_[side][i] = cache.hashes(side, c);
      for (int r = 0; slashes && simple_ && r < g.rows(); ++r) {
        if (ambiguousText(g.text(r, c))) simple_ = false;
      }
      if (g.rows() > 0) firstIds_[side][i] = hashBytes("_" + std::string(g.text(0, c)));
    }
  }
  top_.assign(k, 0);
  topNonEmpty_.assign(k, 0);
  for (int i = 0; i < k; ++i) {
    const ColumnStats& sa = cache.stats(0, columns_[i].l);
    const ColumnStats& sb = cache.stats(1, columns_[i].r);
    top_[i] = std::max(sa.top, sb.top);
    topNonEmpty_[i] = std::max(sa.topNonEmpty, sb.topNonEmpty);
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
    if (r != 0 && std::popcount(mask) == 1 && text(side, std::countr_zero(mask), r).empty()) {
      return false;
    }
    std::uint64_t h = kKeySeed;
    bool first = true;
    for (int k = 0; k < count(); ++k) {
      if (!(mask & (1u << k))) continue;
      std::uint64_t id = (r == 0 && first) ? firstIds_[side][k] : ids_[side][k][r];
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
  if (simple_ && (rx == 0) == (ry == 0)) {
    bool anyText = rx == 0;
    int n = 0;
    for (int k = 0; k < count(); ++k) {
      if (!(mask & (1u << k))) continue;
      std::string_view x = text(sideX, k, rx);
      if (x != text(sideY, k, ry)) return false;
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
