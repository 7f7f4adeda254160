/*
 * Checks how delimited text turns into a grid of cells. The first two tests walk a list of cases,
 * hand each text to readDelimited and compare either the cells or the exact error message. Each
 * case gets its own grid and error string, so nothing carries over from one to the next. The last
 * test covers the choice of delimiter from a file name, which involves no text.
 */
#include "csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jx::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads every row at the grid's full width, so a short row appears with its padding as empty
// texts. Only texts are copied, not whether the grid counts a cell as present.
Rows rowsOf(const sheet::Grid& g) {
  Rows out;
  for (int r = 0; r < g.rows(); ++r) {
    auto& row = out.emplace_back();
    for (int c = 0; c < g.width(); ++c) row.emplace_back(g.text(r, c));
  }
  return out;
}

TEST(Delimited, ReadsQuotingAndLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    char delimiter;
    Rows rows;
  };
  // The first row sets the width: under "a,b" the row "1,2,3" loses its 3, and a lone "k" gains an
  // empty cell.
  const std::vector<Case> cases = {
      {"plain", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"no line break at the end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
      {"CR LF and lone CR", "a,b\r\n1,2\r3,4", ',', {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
      {"quoted delimiter, quote and line break",
       "k,v\n1,\"x,\"\"y\"\"\nz\"\n",
       ',',
       {{"k", "v"}, {"1", "x,\"y\"\nz"}}},
      {"empty fields and a trailing delimiter",
       "a,b,c\n,,\n1,2,\n",
       ',',
       {{"a", "b", "c"}, {"", "", ""}, {"1", "2", ""}}},
      {"short rows are padded, long ones cut",
       "a,b\n1\n1,2,3\n",
       ',',
       {{"a", "b"}, {"1", ""}, {"1", "2"}}},
      {"a byte order mark is skipped", "\xEF\xBB\xBFid,v\n1,2\n", ',', {{"id", "v"}, {"1", "2"}}},
      {"tabs", "a\tb,c\n1\t2\n", '\t', {{"a", "b,c"}, {"1", "2"}}},
      {"an empty quoted field", "a,\"\"\n", ',', {{"a", ""}}},
      // Fields searched for their end a block of bytes at a time, and the tail after them.
      {"fields longer than a block; stops at a block's last and first byte",
       "0123456789abcde,0123456789abcdef\r\n0123456789abcdefghij,x\rk\n",
       ',',
       {{"0123456789abcde", "0123456789abcdef"}, {"0123456789abcdefghij", "x"}, {"k", ""}}},
      {"only the file's own delimiter ends a long field",
       "a,b,c,d,e,f,g,h,i,j\tk\nl\tm;n;o;p;q;r;s;t;u;v;w\n",
       '\t',
       {{"a,b,c,d,e,f,g,h,i,j", "k"}, {"l", "m;n;o;p;q;r;s;t;u;v;w"}}},
      {"nothing", "", ',', {}},
  };
  for (const Case& c : cases) {
    sheet::Grid grid;
    std::string error;
    // A refused case ends the test, since there would be no cells to compare, while differing
    // cells let the remaining cases run.
    ASSERT_TRUE(readDelimited(c.text, c.delimiter, grid, error)) << c.name << ": " << error;
    EXPECT_EQ(rowsOf(grid), c.rows) << c.name;
  }
}

TEST(Delimited, RefusesBrokenQuotingAndBinaryFiles) {
  struct Case {
    std::string text, error;
  };
  // The NUL bytes come from a counted string, because a literal converted to std::string ends at
  // its first NUL.
  const std::string binary = "\x89PNG\r\n\x1a\n" + std::string(4, '\0') + "IHDR";
  const std::vector<Case> cases = {
      {binary, "not a text file (a NUL byte near the start)"},
      {"a,b\n" + std::string(1000, 'x') + '\0', "not a text file (a NUL byte near the start)"},
      {"a,b\n1,\"open\n", "a quoted field opened on line 2 is not closed"},
      {"a,\"x\"y\n", "unexpected text after a closing quote on line 1"},
      {"a\n\"multi\nline\"z\n", "unexpected text after a closing quote on line 3"},
  };
  for (const Case& c : cases) {
    sheet::Grid grid;
    std::string error;
    EXPECT_FALSE(readDelimited(c.text, ',', grid, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The extension is matched without regard to case, and '\0' stands for a name that is not
// delimited text. A bare "csv" has no extension.
TEST(Delimited, FormatFollowsTheFileName) {
  EXPECT_EQ(delimiterFor("data/a.csv"), ',');
  EXPECT_EQ(delimiterFor("A.CSV"), ',');
  EXPECT_EQ(delimiterFor("x.tsv"), '\t');
  EXPECT_EQ(delimiterFor("x.tab"), '\t');
  EXPECT_EQ(delimiterFor("x.json"), '\0');
  EXPECT_EQ(delimiterFor("csv"), '\0');
}

}  // namespace
}  // namespace jx::cli
