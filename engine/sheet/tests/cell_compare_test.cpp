/*
 * Checks the text a cell shows, how grids store and compare cells, and the rules by which two
 * texts count as equal or are written as a change. Most tests walk a table of inputs and expected
 * results, so a new edge case is one more row. The grid tests build a Table first and read it back
 * through Grid, while the hash test compares hashBytes with a slow byte-by-byte version written
 * out in the test.
 */
#include "cell_compare.h"

#include <gtest/gtest.h>

#include "cell.h"
#include "hashing.h"

namespace jx::sheet {
namespace {

// Plain digits are used from 0.000001 up to below 1e21, and an exponent outside that range. The
// digits are the fewest that read back as the same double, which is why 0.1 + 0.2 needs seventeen.
TEST(NumberText, WrittenTheWayJavaScriptWritesNumbers) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-12.5, "-12.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {123456789012345678.0, "123456789012345680"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(numberText(v), text) << text;
}

// A token passes through a double, so digits beyond its precision become zeros and 1e400 overflows
// to Infinity.
TEST(NumberText, JsonTokensKeepTheirValueNotTheirSpelling) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.50", "1.5"},       {"1e2", "100"},
      {"-0", "0"},           {"0.30000000000000004", "0.30000000000000004"},
      {"1E-7", "1e-7"},      {"12345678901234567890", "12345678901234567000"},
      {"1e400", "Infinity"},
  };
  for (const auto& [token, text] : cases) EXPECT_EQ(numberTokenText(token), text) << token;
}

TEST(CellText, BooleansAndMissingCells) {
  EXPECT_EQ(cellText(Cell{true}), "true");
  EXPECT_EQ(cellText(Cell{false}), "false");
  EXPECT_EQ(cellText(Cell{}), "");
  EXPECT_EQ(cellText(Cell{std::string("x")}), "x");
}

TEST(Grid, KeepsEveryTextLengthByteForByteAcrossArenaGrowth) {
  // Every length around the copy paths' edges, in a grid that starts with no
  // room, then copied and moved.
  Table table(1);
  for (std::size_t n = 0; n <= 70; ++n) {
    std::string text;
    // The starting letter shifts with the length, so a text read from a wrong offset shows up as a
    // mismatch.
    for (std::size_t k = 0; k < n; ++k) text.push_back(static_cast<char>('a' + (n + k) % 26));
    table[0].push_back(Cell{text});
  }
  const Grid grid = Grid::fromTable(table);
  const Grid copy = grid;
  Grid moved = Grid(copy);
  Grid target;
  target = std::move(moved);
  // The cast gives the list one element type, since target is not const and the other two are.
  for (const Grid* g : {&grid, &copy, static_cast<const Grid*>(&target)}) {
    ASSERT_EQ(g->width(), 71);
    for (int c = 0; c < 71; ++c) EXPECT_EQ(g->text(0, c), std::get<std::string>(table[0][c]));
  }
  // A grid that has been moved from must report no rows, not its old count.
  EXPECT_EQ(moved.rows(), 0);
}

TEST(Grid, SameRowComparesCellsNotJustTheirBytes) {
  const Cell none;
  const auto text = [](const char* s) { return Cell{std::string(s)}; };
  // Row 0 ends in a missing cell: row 1 starts where that mark is kept.
  const Grid a = Grid::fromTable(
      {{text("x"), none}, {text("ab"), text("c")}, {text(""), text("q")}, {text("p"), text("q")}});
  struct Case {
    int row;
    Table other;
    int otherRow;
    bool same;
  };
  const std::vector<Case> cases = {
      {1, {{text("ab"), text("c")}}, 0, true},
      {1, {{text("a"), text("bc")}}, 0, false},  // the same bytes, split elsewhere
      {1, {{text("ab"), text("d")}}, 0, false},
      {2, {{none, text("q")}}, 0, false},  // a missing cell is not an empty text
      {2, {{text(""), text("q")}}, 0, true},
      {0, {{text("x"), none}}, 0, true},
      {0, {{text("x"), text("")}}, 0, false},
      {3, {{text("zz"), none}, {text("p"), text("q")}}, 1, true},
      {1, {{text("ab"), text("c"), text("")}}, 0, false},  // another width
  };
  for (const Case& c : cases) {
    const Grid b = Grid::fromTable(c.other);
    EXPECT_EQ(a.sameRow(c.row, b, c.otherRow), c.same) << "row " << c.row;
    // The comparison must be symmetric, whichever grid holds the missing cell or the extra column.
    EXPECT_EQ(b.sameRow(c.otherRow, a, c.row), c.same) << "row " << c.row << ", other way";
  }
}

TEST(HashBytes, LastBytesReadAsOneLittleEndianNumber) {
  // The value of every tail length must not depend on how the bytes are loaded.
  const auto reference = [](std::string_view s) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ (s.size() * 0x100000001b3ULL);
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t w = 0;
      for (int k = 0; k < 8; ++k)
        w |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
      h = (h ^ mix64(w)) * 0x9fb21c651e98df25ULL;
    }
    // Lengths that are a multiple of 8, zero included, have no tail step.
    if (i < s.size()) {
      std::uint64_t w = 0;
      for (std::size_t k = 0; i + k < s.size(); ++k)
        w |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
      // The tail has at most 7 bytes, so the top byte of w is free for their count. For 11 bytes,
      // one full word is followed by a tail marked with 3.
      h = (h ^ mix64(w ^ (static_cast<std::uint64_t>(s.size() - i) << 56))) * 0x9fb21c651e98df25ULL;
    }
    return mix64(h);
  };
  std::string text;
  for (int n = 0; n <= 40; ++n) {
    EXPECT_EQ(hashBytes(text), reference(text)) << n;
    // The bytes run from 0xF7 down through 0 at n = 19 and then wrap, so values above 0x7F, which
    // a signed char would sign-extend, are covered as well.
    text.push_back(static_cast<char>(0xF7 - 13 * n));
  }
}

TEST(CellsEqual, OptionsApplyOnlyWhereAsked) {
  struct Case {
    std::string x, y;
    bool ignoreCase, ignoreWhitespace, equal;
  };
  const std::vector<Case> cases = {
      {"ABC", "abc", false, false, false},    {"ABC", "abc", true, false, true},
      {"ÉCOLE", "école", true, false, true},  {"İ", "i\xCC\x87", true, false, true},
      {" a\t", "a", false, true, true},       {"\r\na\x0b", "a", false, true, true},
      {"a  b", "a b", false, true, false},    {" A ", "a", true, true, true},
      {"a\xC2\xA0", "a", false, true, false},  // no-break space is not trimmed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cellsEqual(c.x, c.y, {c.ignoreCase, c.ignoreWhitespace}), c.equal) << c.x;
  }
}

// The separator has one dash more than the longest run of dashes directly before a ">" on either
// side: three dashes in "a--->b" give four. In "a- >" the space breaks the run, so the plain arrow
// is enough.
TEST(UpdateSeparator, GrowsPastEveryArrowInTheTables) {
  auto grid = [](std::string cell) { return Grid::fromTable({{Cell{cell}}}); };
  EXPECT_EQ(updateSeparator(grid("a"), grid("b")), "->");
  EXPECT_EQ(updateSeparator(grid("a->b"), grid("b")), "-->");
  EXPECT_EQ(updateSeparator(grid("x"), grid("a--->b")), "---->");
  EXPECT_EQ(updateSeparator(grid("a- >"), grid(">")), "->");
}

// Any number of underscores followed by exactly NULL gains one more, which keeps a real text
// "NULL" distinct from a missing cell.
TEST(ChangedValue, MissingIsNullAndNullLikeTextsGetAnUnderscore) {
  EXPECT_EQ(changedValue(false, ""), "NULL");
  EXPECT_EQ(changedValue(true, "NULL"), "_NULL");
  EXPECT_EQ(changedValue(true, "__NULL"), "___NULL");
  EXPECT_EQ(changedValue(true, "NULLx"), "NULLx");
  EXPECT_EQ(changedValue(true, ""), "");
}

}  // namespace
}  // namespace jx::sheet
