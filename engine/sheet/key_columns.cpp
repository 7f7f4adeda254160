#include "key_columns.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <string>

#include "hashing.h"

namespace jx::sheet {
namespace {

constexpr std::size_t kMaxKeys = 5;
constexpr int kSampleRows = 1024;  // per side, to order the columns
constexpr int kSampleBlockRows = 32;
constexpr int kBatch = 32;

// Ranking of key column candidates: more distinct texts first, then the
// earlier column.
bool ranksAbove(std::size_t score, int column, std::size_t otherScore, int otherColumn) {
  return score > otherScore || (score == otherScore && column < otherColumn);
}

std::size_t score(const ColumnIds& c) { return c.distinct[0] + c.distinct[1]; }

// A column must rank above this to be counted to the end.
struct Bar {
  std::size_t score;
  int column;
};

// Counts the texts of one column, side by side, into ColumnIds.
class ColumnCounter {
 public:
  ColumnCounter(IdTable& table, ColumnIds& out, Unit u, std::size_t total, const Bar* bar)
      : table_(table), out_(out), bar_(bar), bound_(total) {
    table_.clear();
    out_.column = u;
  }

  // Adds the texts of one side, or their hashes when `known` has them (one a
  // row); false once the column can no longer rank above the bar. On the
  // modified side each row's text is first compared with that of the original
  // row after the last one found: rows mostly keep their order, which saves
  // most table look-ups.
  bool addSide(const Grid& g, int side, int column, const std::uint64_t* known) {
    const int n = g.rows();
    std::vector<std::uint32_t>& ids = out_.ids[side];
    ids.resize(n);
    const std::vector<std::uint32_t>& originalIds = out_.ids[0];
    const std::size_t guessable = side == 1 ? originalIds.size() : 0;
    const auto guess = [&](std::size_t next, std::uint64_t h) {
      return next < guessable && table_.hashOf(originalIds[next]) == h;
    };
    std::size_t next = 0;  // original row expected next
    std::string_view texts[kBatch];
    std::uint64_t batch[kBatch];
    for (int from = 0; from < n; from += kBatch) {
      const int m = std::min(kBatch, n - from);
      const std::uint64_t* hashes = known != nullptr ? known + from : batch;
      if (known == nullptr) {
        for (int i = 0; i < m; ++i) {
          texts[i] = g.text(from + i, column);
          __builtin_prefetch(texts[i].data());
        }
        for (int i = 0; i < m; ++i) batch[i] = hashBytes(texts[i]);
      }
      // Fetching the table slots of the rows that will likely miss.
      for (int i = 0, ahead = static_cast<int>(next); i < m; ++i) {
        if (guess(ahead, hashes[i])) {
          ++ahead;
        } else {
          table_.prefetch(hashes[i]);
        }
      }
      for (int i = 0; i < m; ++i) {
        std::uint32_t id;
        if (guess(next, hashes[i])) {
          id = originalIds[next++];
        } else {
          bool added = false;
          id = table_.idOf(hashes[i], side == 0 ? from + i : -1, added);
          // Follow the original row found; a text new to the modified side is
          // taken for a changed cell.
          next = table_.rowOf(id) >= 0 ? static_cast<std::size_t>(table_.rowOf(id)) + 1 : next + 1;
        }
        if (!count(side, id)) return false;
        ids[from + i] = id;
      }
    }
    return true;
  }

  // The empty text's id and the first rows' "_" ids.
  void finish(const Grid& a, const Grid& b) {
    out_.emptyId = table_.find(hashBytes(""));
    for (int side = 0; side < 2; ++side) {
      const Grid& g = side == 0 ? a : b;
      out_.firstRowId[side] = kNoId;
      if (g.rows() == 0) continue;
      const int column = side == 0 ? out_.column.l : out_.column.r;
      bool added = false;
      out_.firstRowId[side] =
          table_.idOf(hashBytes("_" + std::string(g.text(0, column))), -1, added);
    }
    out_.idCount = static_cast<std::uint32_t>(table_.size());
  }

 private:
  bool count(int side, std::uint32_t id) {
    const auto bit = static_cast<std::uint8_t>(1u << side);
    if (!(table_.sides(id) & bit)) {
      table_.sides(id) |= bit;
      ++out_.distinct[side];
      return true;
    }
    // A repeat: one distinct text fewer is possible.
    return !bar_ || ranksAbove(--bound_, out_.column.l, bar_->score, bar_->column);
  }

  IdTable& table_;
  ColumnIds& out_;
  const Bar* bar_;
  std::size_t bound_;  // distinct texts still possible on both sides
};

// The hashes of the texts of a side's rows for each column counted to the
// end, made before counting them.
struct KnownHashes {
  std::array<std::vector<std::uint64_t>, 2> side;  // [column * rows + row]
  std::array<std::size_t, 2> rows = {0, 0};
  std::size_t columns = 0;
  // Column k's hashes on side s; nullptr for a column not hashed here.
  const std::uint64_t* of(int s, std::size_t k) const {
    return k < columns ? side[s].data() + k * rows[s] : nullptr;
  }
};

// Hashes of the texts of some columns, read row by row: a row's cells lie
// together, so that each row comes from memory once for all of them instead
// of once per column.
KnownHashes hashColumns(const Grid& a, const Grid& b, const std::vector<Unit>& columns) {
  KnownHashes known;
  const std::size_t count = known.columns = columns.size();
  for (int s = 0; s < 2; ++s) {
    const Grid& g = s == 0 ? a : b;
    const std::size_t rows = known.rows[s] = static_cast<std::size_t>(g.rows());
    std::vector<std::uint64_t>& out = known.side[s];
    out.resize(count * rows);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t k = 0; k < count; ++k) {
        const int c = s == 0 ? columns[k].l : columns[k].r;
        out[k * rows + r] = hashBytes(g.text(static_cast<int>(r), c));
      }
    }
  }
  return known;
}

// Counts one column of both sides into `out`, from the texts' hashes when
// `known` has them. With a bar, gives up (false) once repeated texts have
// left too few distinct ones to rank above it.
bool countColumn(const Grid& a, const Grid& b, Unit u, IdTable& table, ColumnIds& out,
                 const Bar* bar, const std::uint64_t* knownA = nullptr,
                 const std::uint64_t* knownB = nullptr) {
  out.distinct[0] = out.distinct[1] = 0;
  ColumnCounter counter(table, out, u, static_cast<std::size_t>(a.rows()) + b.rows(), bar);
  if (!counter.addSide(a, 0, u.l, knownA) || !counter.addSide(b, 1, u.r, knownB)) return false;
  counter.finish(a, b);
  return true;
}

// About `count` rows of a side in blocks of consecutive rows spread over it
// (all rows when there are not many more).
std::vector<int> sampleRows(int rows, int count) {
  std::vector<int> out;
  const int blocks = count / kSampleBlockRows;
  if (rows <= count) {
    for (int r = 0; r < rows; ++r) out.push_back(r);
    return out;
  }
  for (int k = 0; k < blocks; ++k) {
    const int start =
        static_cast<int>(static_cast<long>(k) * (rows - kSampleBlockRows) / (blocks - 1));
    for (int r = start; r < start + kSampleBlockRows; ++r) out.push_back(r);
  }
  return out;
}

// Distinct texts of some columns among about `count` sampled rows of each
// side. Sampled rows are read row by row.
std::vector<std::size_t> sampleDistinct(const Grid& a, const Grid& b,
                                        const std::vector<Unit>& columns, int count) {
  const std::size_t nc = columns.size();
  std::vector<std::uint64_t> hashes[2];  // [column * samples + sample] per side
  for (int side = 0; side < 2; ++side) {
    const Grid& g = side == 0 ? a : b;
    const std::vector<int> rows = sampleRows(g.rows(), count);
    hashes[side].resize(nc * rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
      for (std::size_t i = 0; i < nc; ++i) {
        const int c = side == 0 ? columns[i].l : columns[i].r;
        hashes[side][i * rows.size() + j] = hashBytes(g.text(rows[j], c)) ^ side;
      }
    }
  }
  IdTable table;
  table.prepare(hashes[0].size() / std::max<std::size_t>(nc, 1) +
                hashes[1].size() / std::max<std::size_t>(nc, 1));
  std::vector<std::size_t> distinct(nc, 0);
  for (std::size_t i = 0; i < nc; ++i) {
    table.clear();
    for (int side = 0; side < 2; ++side) {
      const std::size_t n = hashes[side].size() / nc;
      for (std::size_t j = 0; j < n; ++j) {
        bool added = false;
        table.idOf(hashes[side][i * n + j], -1, added);
      }
    }
    distinct[i] = table.size();
  }
  return distinct;
}

// The order in which to count the columns: likely key columns first, so that
// the others can be given up early. Columns are ranked by their distinct texts
// among 1,024 sampled rows per side; those that tie for the first five places
// are ranked again on a sixteenth of the rows, where repeats show.
std::vector<std::size_t> countingOrder(const Grid& a, const Grid& b,
                                       const std::vector<Unit>& columns) {
  std::vector<std::size_t> estimate = sampleDistinct(a, b, columns, kSampleRows);
  std::vector<std::size_t> order(columns.size());
  std::iota(order.begin(), order.end(), 0);
  const auto byEstimate = [&](std::size_t x, std::size_t y) { return estimate[x] > estimate[y]; };
  std::stable_sort(order.begin(), order.end(), byEstimate);

  const int larger = std::max(a.rows(), b.rows()) / 16 / kSampleBlockRows * kSampleBlockRows;
  const std::size_t fifth = estimate[order[kMaxKeys - 1]];
  std::vector<Unit> contenders;
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (estimate[i] < fifth) continue;
    contenders.push_back(columns[i]);
    positions.push_back(i);
  }
  if (contenders.size() <= kMaxKeys || larger <= kSampleRows) return order;
  const std::vector<std::size_t> refined = sampleDistinct(a, b, contenders, larger);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    estimate[positions[k]] = refined[k] + std::numeric_limits<std::uint32_t>::max();
  }
  std::stable_sort(order.begin(), order.end(), byEstimate);
  return order;
}

// The top frequencies of a counted column.
void setTops(ColumnIds& c) {
  std::vector<int> n[2];
  rowsPerId(c, 0, n[0]);
  rowsPerId(c, 1, n[1]);
  c.top = c.topNonEmpty = 0;
  for (std::uint32_t id = 0; id < c.idCount; ++id) {
    const int most = std::max(n[0][id], n[1][id]);
    c.top = std::max(c.top, most);
    if (id != c.emptyId) c.topNonEmpty = std::max(c.topNonEmpty, most);
  }
}

}  // namespace

void rowsPerId(const ColumnIds& column, int side, std::vector<int>& out) {
  out.assign(column.idCount, 0);
  for (std::uint32_t id : column.ids[side]) ++out[id];
}

std::vector<ColumnIds> columnIds(const Grid& a, const Grid& b, const std::vector<Unit>& columns) {
  IdTable table;
  table.prepare(static_cast<std::size_t>(std::max(a.rows(), b.rows())) + 2);
  std::vector<ColumnIds> out(columns.size());
  const KnownHashes known = hashColumns(a, b, columns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    countColumn(a, b, columns[i], table, out[i], nullptr, known.of(0, i), known.of(1, i));
    setTops(out[i]);
  }
  return out;
}

std::vector<ColumnIds> chooseKeyColumns(const Grid& a, const Grid& b, std::vector<Unit> matched) {
  std::sort(matched.begin(), matched.end(), [](const Unit& x, const Unit& y) { return x.l < y.l; });
  if (matched.size() <= kMaxKeys) return columnIds(a, b, matched);

  IdTable table;
  table.prepare(static_cast<std::size_t>(std::max(a.rows(), b.rows())) + 2);
  std::vector<ColumnIds> kept;  // the best so far, at most kMaxKeys
  ColumnIds scratch;
  const std::vector<std::size_t> order = countingOrder(a, b, matched);
  // The first kMaxKeys columns are counted to the end whatever they hold:
  // their hashes are made together.
  std::vector<Unit> first;
  for (std::size_t k = 0; k < kMaxKeys; ++k) first.push_back(matched[order[k]]);
  KnownHashes known = hashColumns(a, b, first);
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::size_t i = order[n];
    if (n == known.columns) known = KnownHashes();  // no longer needed
    std::size_t worst = 0;
    for (std::size_t k = 1; k < kept.size(); ++k) {
      if (ranksAbove(score(kept[worst]), kept[worst].column.l, score(kept[k]), kept[k].column.l)) {
        worst = k;
      }
    }
    const bool full = kept.size() == kMaxKeys;
    const Bar bar = full ? Bar{score(kept[worst]), kept[worst].column.l} : Bar{0, 0};
    if (!countColumn(a, b, matched[i], table, scratch, full ? &bar : nullptr, known.of(0, n),
                     known.of(1, n))) {
      continue;
    }
    if (!full) {
      kept.push_back(std::move(scratch));
      scratch = ColumnIds();
    } else if (ranksAbove(score(scratch), scratch.column.l, bar.score, bar.column)) {
      std::swap(kept[worst], scratch);
    }
  }
  std::sort(kept.begin(), kept.end(),
            [](const ColumnIds& x, const ColumnIds& y) { return x.column.l < y.column.l; });
  for (ColumnIds& c : kept) setTops(c);
  return kept;
}

}  // namespace jx::sheet
