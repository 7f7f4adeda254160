/*
 * Pins the text rules and layout rules by which tokens are recognised as page numbers or
 * footnotes, along with the text helpers for lower case, digits and clipping. Tables of accepted
 * and rejected strings cover the text rules. The layout tests build tokens by hand, with
 * footnoteSet giving back one flag per token in list order. Non-ASCII text is written as UTF-8
 * byte escapes, so the tests do not depend on the source encoding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/footnote_set.h"
#include "document/page_number_pattern.h"
#include "document/text_forms.h"

namespace jx::document {
namespace {

// The rejected rows matter as much as the accepted ones: too many digits, a malformed numeral, a
// page word without a number, and extra words after a full match must all stay in the document.
TEST(PageNumberText, ReadsTheUsualForms) {
  const struct {
    const char* text;
    bool pageNumber;
  } cases[] = {
      {"7", true},
      {"- 7 -", true},
      {"\xE2\x80\x94 12 \xE2\x80\x94", true},
      {"(3)", true},
      {"Page 3 of 10", true},
      {"PAGE 3 OF 10", true},
      {"p. iv", true},
      {"p7", true},
      {"Seite 2 von 9", true},
      {"P\xC3\x81GINA 4 de 20", true},
      {"\xED\x8E\x98\xEC\x9D\xB4\xEC\xA7\x80 5", true},
      {"3/20", true},
      {"  12  ", true},
      {"xvii", true},
      {"12345", false},
      {"viiiiiii", false},
      {"Confidential", false},
      {"Page", false},
      {"Chapter 3", false},
      {"3 of", false},
      {"Page 3 of 10 draft", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPageNumberText(c.text), c.pageNumber) << "'" << c.text << "'";
  }
}

// An empty label means the word is no footnote label. Brackets and a closing dot are stripped, a
// repeated sign is kept whole, and longer numbers, capitals and two-letter words are refused.
TEST(FootnoteLabel, KeepsTheCoreOfALabel) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"1", "1"},   {"12.", "12"}, {"[3]", "3"},
      {"a)", "a"},  {"*", "*"},    {"\xE2\x80\xA0\xE2\x80\xA0", "\xE2\x80\xA0\xE2\x80\xA0"},
      {"1234", ""}, {"as", ""},    {"A", ""},
      {"1.2", ""},  {"", ""},      {"[", ""},
      {"****", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(footnoteLabel(c.text), c.label) << "'" << c.text << "'";
}

// Height 0.015 carries 4 + 4 = 8 characters against 7 for the heading. The 20 superscript
// characters would win if they were counted.
TEST(BodyHeight, TheHeightCarryingMostCharactersWins) {
  const std::vector<WordToken> tokens = {
      {1, "Heading", 0.1, 0.1, 0.2, 0.03, false},
      {1, "body", 0.1, 0.2, 0.1, 0.015, false},
      {1, "text", 0.1, 0.2, 0.1, 0.015, false},
      {1, "12345678901234567890", 0.1, 0.3, 0.1, 0.01, true},  // superscripts do not count
  };
  EXPECT_DOUBLE_EQ(bodyHeight(tokens), 0.015);
  EXPECT_EQ(bodyHeight({}), 0);
}

// Words of one line, 0.05 apart; `sup` marks the superscript word.
void addLine(std::vector<WordToken>& tokens, int32_t page, double y, double h,
             std::initializer_list<const char*> words, int sup = -1) {
  double x = 0.1;
  int i = 0;
  for (const char* w : words) {
    // The index is compared before it is incremented, so `sup` counts from 0 and the default -1
    // marks no word. A superscript in a 0.015 line is 0.009 tall.
    const bool isSup = i++ == sup;
    tokens.push_back({page, w, x, y, 0.04, isSup ? 0.6 * h : h, isSup});
    x += 0.05;
  }
}

TEST(FootnoteSet, TheBlockStartsWhereTheLabelsRunInOrder) {
  // Foot lines labelled 1, 1, 2: the repeated label cannot start the block.
  std::vector<WordToken> tokens;
  addLine(tokens, 1, 0.10, 0.015, {"Body", "text", "here", "1"}, 3);
  addLine(tokens, 1, 0.13, 0.015, {"more", "body", "text", "2"}, 3);
  addLine(tokens, 1, 0.80, 0.010, {"1", "first."});
  addLine(tokens, 1, 0.82, 0.010, {"1", "again."});
  addLine(tokens, 1, 0.84, 0.010, {"2", "second."});
  const std::vector<uint8_t> none(tokens.size(), 0);
  const std::vector<uint8_t> notes = footnoteSet(tokens, none);
  // Ten zeros cover the eight body tokens and the first foot line (indices 8 and 9); the block
  // begins at index 10, the second "1".
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(notes, expected);
}

TEST(TextForms, ClipCountsCharactersNotBytes) {
  const std::string accented(95, 'a');
  std::string wide;
  for (int i = 0; i < 95; ++i) wide += "\xC3\xA9";  // é
  // The 95 characters take 190 bytes; the result is 89 of them plus the ellipsis, and its ending
  // shows that no character was split.
  EXPECT_EQ(codePointCount(clipText(wide)), 90u);
  EXPECT_TRUE(clipText(wide).ends_with("\xC3\xA9\xE2\x80\xA6"));
  // Exactly 90 characters is the longest text returned unchanged.
  EXPECT_EQ(clipText(std::string(90, 'a')), std::string(90, 'a'));
  EXPECT_EQ(clipText(accented), std::string(89, 'a') + "\xE2\x80\xA6");
  EXPECT_EQ(digitsAsHash(lowerCase("Chapter 12 of 2024")), "chapter # of #");
  EXPECT_EQ(lowerCase("\xC3\x81\xC3\x89"), "\xC3\xA1\xC3\xA9");
}

}  // namespace
}  // namespace jx::document
