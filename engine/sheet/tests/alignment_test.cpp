#include "alignment.h"

#include <gtest/gtest.h>

#include "column_alignment.h"
#include "header_row.h"
#include "key_columns.h"
#include "move_detection.h"
#include "neighbour_pass.h"
#include "row_alignment.h"
#include "unit_order.h"

namespace jx::sheet {
namespace {

Grid grid(const std::vector<std::vector<std::string>>& rows) {
  Table t;
  for (const auto& r : rows) {
    Row row;
    for (const auto& c : r) row.emplace_back(c);
    t.push_back(row);
  }
  return Grid::fromTable(t);
}

TEST(UnitOrder, OriginalOnlyUnitsGoBeforeTheFirstLargerOriginalIndex) {
  struct Case {
    std::vector<Unit> modified;
    std::vector<int> originalOnly;
    std::vector<Unit> expected;
  };
  const std::vector<Case> cases = {
      // deleted 1 and 2 go before the unit with original index 3
      {{{0, 0}, {3, 1}}, {1, 2}, {{0, 0}, {1, -1}, {2, -1}, {3, 1}}},
      // modified-only units never place an original-only unit
      {{{0, 0}, {-1, 1}, {2, 2}}, {1}, {{0, 0}, {-1, 1}, {1, -1}, {2, 2}}},
      // nothing larger: at the end
      {{{0, 0}, {-1, 1}}, {1, 5}, {{0, 0}, {-1, 1}, {1, -1}, {5, -1}}},
      // a moved unit with a large index early pulls the deleted one before it
      {{{0, 0}, {4, 1}, {1, 2}}, {2}, {{0, 0}, {2, -1}, {4, 1}, {1, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(orderUnits(c.modified, c.originalOnly), c.expected);
}

TEST(MoveDetection, ShorterBlocksOnTheWrongSideOfLongerOnesMove) {
  struct Case {
    std::vector<Unit> units;
    std::vector<std::uint8_t> moved;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {1, 1}, {2, 2}}, {0, 0, 0}},
      // block [1,2] stays, [3] moved ahead of it is moved
      {{{0, 0}, {3, 1}, {1, 2}, {2, 3}, {4, 4}}, {0, 1, 0, 0, 0}},
      // equal lengths: the earlier block stays
      {{{1, 0}, {0, 1}}, {0, 1}},
      // one-sided units take no part
      {{{0, 0}, {-1, 1}, {2, -1}, {1, 2}}, {0, 0, 0, 0}},
      // two blocks swapped around a long one
      {{{5, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 4}}, {1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(detectMoves(c.units), c.moved);
}

TEST(ColumnAlignment, BestPairAmongFirstFiveRowsMatchesColumns) {
  // Header renamed: the data rows pair the columns.
  Grid a = grid({{"id", "name"}, {"1", "Ann"}});
  Grid b = grid({{"id", "fullname"}, {"1", "Ann"}});
  ColumnMatch m = alignColumns(a, b);
  EXPECT_EQ(m.rowA, 1);
  EXPECT_EQ(m.rowB, 1);
  EXPECT_EQ(m.units, (std::vector<Unit>{{0, 0}, {1, 1}}));
}

TEST(ColumnAlignment, RepeatedTextsLeaveColumnsOut) {
  // A starter-like table: empty columns repeat "" and take no part.
  Grid a = grid({{"a", "b", "", ""}, {"1", "2", "", ""}});
  Grid b = grid({{"a", "b", "c", ""}, {"1", "2", "3", ""}});
  ColumnMatch m = alignColumns(a, b);
  EXPECT_EQ(m.units, (std::vector<Unit>{{0, 0}, {1, 1}, {-1, 2}, {-1, 3}}));
  // "" occurs once in b's row and twice in a's: b's column 3 counts as added.
}

TEST(HeaderRow, MostDistinctOfTheFirstFiveRows) {
  EXPECT_EQ(headerRow(grid({{"Title", "", "", ""}, {"", "", "", ""}, {"a", "b", "c", "d"}})), 2);
  EXPECT_EQ(headerRow(grid({{"a", "b"}, {"c", "d"}})), 0);
  EXPECT_EQ(headerRow(grid({})), -1);
}

std::vector<int> keyColumnsOf(const Grid& a, const Grid& b) {
  std::vector<Unit> matched;
  for (int c = 0; c < a.width(); ++c) matched.push_back({c, c});
  std::vector<int> out;
  for (const ColumnIds& k : chooseKeyColumns(a, b, matched)) out.push_back(k.column.l);
  return out;
}

TEST(KeyColumns, MostDistinctTextsWinAndTiesGoToTheEarlierColumn) {
  // 3,000 rows, column 0 constant, columns 1 to 6 distinct. One repeat placed
  // between the sampled rows drops a column out of the five, wherever it is.
  struct Case {
    int repeatedColumn;  // -1 for none
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {-1, {1, 2, 3, 4, 5}},
      {3, {1, 2, 4, 5, 6}},
      {6, {1, 2, 3, 4, 5}},
      {1, {2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 3000; ++r) {
      std::vector<std::string> row = {"x"};
      for (int k = 1; k <= 6; ++k) row.push_back(std::to_string(k * 10000 + r));
      rows.push_back(row);
    }
    if (c.repeatedColumn > 0) rows[60][c.repeatedColumn] = rows[50][c.repeatedColumn];
    EXPECT_EQ(keyColumnsOf(grid(rows), grid(rows)), c.keys) << c.repeatedColumn;
  }
}

TEST(KeyColumns, SidesOfDifferentShapesKeepTheirOwnRowsAndColumns) {
  // The modified side has its columns in reverse order and lacks the first
  // original row: every key's ids must still pair row r with row r - 1.
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 3000; ++r) {
    std::vector<std::string> row = {"x"};
    for (int k = 1; k <= 6; ++k) row.push_back(std::to_string(k * 10000 + r));
    rows.push_back(row);
  }
  std::vector<std::vector<std::string>> reversed;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    reversed.emplace_back(rows[r].rbegin(), rows[r].rend());
  }
  const Grid a = grid(rows);
  const Grid b = grid(reversed);
  std::vector<Unit> matched;
  for (int c = 0; c < 7; ++c) matched.push_back({c, 6 - c});
  std::vector<int> keys;
  for (const ColumnIds& k : chooseKeyColumns(a, b, matched)) {
    keys.push_back(k.column.l);
    EXPECT_EQ(k.column.r, 6 - k.column.l);
    EXPECT_EQ(k.distinct[0], 3000u);
    EXPECT_EQ(k.distinct[1], 2999u);
    for (int r = 1; r < 3000; ++r) {
      ASSERT_EQ(k.ids[0][r], k.ids[1][r - 1]) << "column " << k.column.l << ", row " << r;
    }
    EXPECT_NE(k.ids[0][0], k.ids[1][0]);
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(KeyColumns, IdsAreSharedByBothSides) {
  Grid a = grid({{"k"}, {"p"}, {"q"}, {"p"}});
  Grid b = grid({{"k"}, {"q"}, {"r"}, {""}});
  const ColumnIds c = columnIds(a, b, {{0, 0}}).front();
  EXPECT_EQ(c.ids[0][1], c.ids[0][3]);
  EXPECT_EQ(c.ids[0][2], c.ids[1][1]);
  EXPECT_NE(c.ids[1][2], c.ids[0][1]);
  EXPECT_EQ(c.ids[1][3], c.emptyId);
  EXPECT_EQ(c.distinct[0], 3u);
  EXPECT_EQ(c.distinct[1], 4u);
  EXPECT_EQ(c.top, 2);
  // "_k", the first rows' key, is a text of its own.
  EXPECT_EQ(c.firstRowId[0], c.firstRowId[1]);
  EXPECT_NE(c.firstRowId[0], c.ids[0][0]);
}

TEST(RowMatching, SubsetsStopOnceEveryOriginalRowIsMatched) {
  Grid a = grid({{"id", "v"}, {"1", "x"}, {"2", "y"}});
  Grid b = grid({{"id", "v"}, {"2", "y"}, {"1", "x"}});
  RowKeys keys(a, b, columnIds(a, b, {{0, 0}, {1, 1}}));
  RowMatch m = matchRowsByKey(keys, a.rows(), b.rows());
  EXPECT_EQ(m.aToB, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(m.triedMask, 1u);
  EXPECT_FALSE(m.reachedLast);
}

TEST(RowMatching, FrequentKeysSkipASubsetUnlessItIsTheLast) {
  // Column 0 repeats "g" in most rows: top frequency 6 is not below
  // 0.1 * (7 + 20), so {k0} is skipped and {k1} pairs the rows.
  std::vector<std::vector<std::string>> rows = {{"k", "id"}};
  for (int i = 0; i < 6; ++i) rows.push_back({"g", std::to_string(i)});
  Grid a = grid(rows);
  std::swap(rows[1], rows[6]);
  Grid b = grid(rows);
  RowKeys keys(a, b, columnIds(a, b, {{0, 0}, {1, 1}}));
  RowMatch m = matchRowsByKey(keys, a.rows(), b.rows());
  EXPECT_EQ(m.aToB, (std::vector<int>{0, 6, 2, 3, 4, 5, 1}));
  EXPECT_EQ(m.triedMask, 3u);
}

TEST(RowMatching, RowsDifferingOnlyInCaseAreNotMatched) {
  Grid a = grid({{"id"}, {"ABC"}});
  Grid b = grid({{"id"}, {"abc"}});
  RowKeys keys(a, b, columnIds(a, b, {{0, 0}}));
  RowMatch m = matchRowsByKey(keys, a.rows(), b.rows());
  EXPECT_EQ(m.aToB, (std::vector<int>{0, -1}));
}

TEST(RowMatching, JoinedKeysCompareAsText) {
  // "a //" + " // " + "b" and "a" + " // " + "// b" join to the same key.
  Grid a = grid({{"x", "y"}, {"a //", "b"}});
  Grid b = grid({{"x", "y"}, {"a", "// b"}});
  RowKeys keys(a, b, columnIds(a, b, {{0, 0}, {1, 1}}));
  EXPECT_FALSE(keys.simple());
  EXPECT_TRUE(keys.equal(0, 1, 1, 1, 3u));
  // The first row's key has "_" in front: "_x" matches a data row "_x".
  Grid c = grid({{"x"}, {"q"}});
  Grid d = grid({{"y"}, {"_x"}});
  RowKeys keys2(c, d, columnIds(c, d, {{0, 0}}));
  EXPECT_TRUE(keys2.equal(0, 0, 1, 1, 1u));
}

TEST(NeighbourPass, UpPassStartsFromTheLastModifiedRow) {
  // Duplicates at the end, after an inserted row: only the upward pass,
  // whose first candidate is the last modified row, can pair them.
  Grid a = grid({{"k"}, {"x"}, {"x"}});
  Grid b = grid({{"k"}, {"new"}, {"x"}, {"x"}});
  RowKeys keys(a, b, columnIds(a, b, {{0, 0}}));
  RowMatch m = matchRowsByKey(keys, a.rows(), b.rows());
  ASSERT_TRUE(m.reachedLast);
  neighbourPass(keys, m);
  EXPECT_EQ(m.aToB, (std::vector<int>{0, 2, 3}));
}

TEST(Alignment, FirstRowsArePairedEvenWhenTheirKeysDiffer) {
  Alignment al = align(grid({{"a", "b"}, {"1", "2"}}), grid({{"A", "B"}, {"1", "2"}}));
  ASSERT_FALSE(al.rows.empty());
  EXPECT_EQ(al.rows[0], (Unit{0, 0}));
}

TEST(Alignment, ManyShuffledRowsStayLinear) {
  // A reversed table cuts into one block per row; the move step must cope.
  std::vector<std::vector<std::string>> rows = {{"id", "v"}};
  for (int i = 0; i < 20000; ++i) rows.push_back({std::to_string(i), "v" + std::to_string(i)});
  Grid a = grid(rows);
  std::reverse(rows.begin() + 1, rows.end());
  Alignment al = align(std::move(a), grid(rows));
  int moved = 0;
  for (auto m : al.rowMoved) moved += m;
  EXPECT_EQ(moved, 19999);
}

}  // namespace
}  // namespace jx::sheet
