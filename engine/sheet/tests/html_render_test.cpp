/*
 * Pins the exact HTML that the escaping and change helpers append, by comparing whole output
 * strings.
 */
#include "html_render.h"

#include <gtest/gtest.h>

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
  // From "a b" to "a  b" the first space is common to both sides, so only the second gets the
  // visible mark U+2423; a side without extra spaces stays plain.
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

}  // namespace
}  // namespace jx::sheet
