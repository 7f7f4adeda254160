#include "html_render.h"

#include <gtest/gtest.h>

#include "summary.h"

namespace jx::sheet {
namespace {

TEST(HtmlEscape, OnlyAmpersandAndAngleBrackets) {
  std::string out;
  appendEscaped(out, "<b>\"x\" & 'y'</b>");
  EXPECT_EQ(out, "&lt;b&gt;\"x\" &amp; 'y'&lt;/b&gt;");
}

TEST(ChangeHtml, SpacesOnOneSideOnlyAreShown) {
  struct Case {
    std::string before, after, html;
  };
  const std::vector<Case> cases = {
      {"a", "b", "a\u2192b"},
      {"a b", "a  b", "a b\u2192a \u2423b"},
      {" a", "a", "\u2423a\u2192a"},
      {"a b", "ab", "a\u2423b\u2192ab"},
      {"a < b", "a <  b", "a &lt; b\u2192a &lt; \u2423b"},
      {"a b", "a c", "a b\u2192a c"},  // differs in more than spaces
      {"NULL", "x", "NULL\u2192x"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendChangeHtml(out, c.before, c.after);
    EXPECT_EQ(out, c.html) << c.before;
  }
}

TEST(LabelSchemaRow, LabelsEachSchemaMarkAndMarksMovedColumns) {
  const std::string html =
      "<table>\n<thead>\n"
      "<tr class=\"index\"><td class=\"index\">@:@</td><td></td><td>A:A</td><td>B:C</td>"
      "<td>C:B</td><td class=\"add\">-:D</td><td class=\"remove\">D:-</td></tr>\n"
      "<tr class=\"spec\"><td class=\"index\"></td><td>!</td><td>(a&lt;b)</td><td>:</td>"
      "<td>:(x &amp; y)</td><td class=\"add\">+++</td><td class=\"remove\">---</td></tr>\n"
      "<tr class=\"header\"><th class=\"index\"></th><th>@@</th><th>c</th><th>p</th>"
      "<th>q</th><th class=\"add\">n</th><th class=\"remove\">o</th></tr>\n"
      "</thead>\n<tbody>\n</tbody>\n</table>\n";
  const std::string out = labelSchemaRow(html);
  EXPECT_NE(out.find("<td class=\"move\">Renamed from a&lt;b</td><td class=\"move\">Moved</td>"
                     "<td class=\"move\">Moved \u00b7 Renamed from x &amp; y</td>"
                     "<td class=\"add\">Added</td><td class=\"remove\">Removed</td>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<th class=\"move\">c</th><th class=\"move\">p</th><th class=\"move\">q</th>"
                     "<th class=\"add\">n</th>"),
            std::string::npos)
      << out;
  // Without a schema row nothing changes.
  const std::string plain = "<table>\n<thead>\n</thead>\n<tbody>\n</tbody>\n</table>\n";
  EXPECT_EQ(labelSchemaRow(plain), plain);
}

TEST(StatusCounts, CombineRowAndColumnCounts) {
  Summary s;
  s.row_deletes = 2;
  s.col_deletes = 1;
  s.row_inserts = 3;
  s.col_inserts = 4;
  s.row_updates = 5;
  s.col_updates = 7;
  s.row_reorders = 1;
  s.col_reorders = 2;
  s.col_renames = 3;
  EXPECT_EQ(statusCounts(s), (StatusCounts{3, 7, 13, 3}));
}

}  // namespace
}  // namespace jx::sheet
