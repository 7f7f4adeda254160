/*
 * Fixes the limits within which two pictures count as alike or equal in size, and the index
 * arithmetic that carries token positions across hunks. The likeness tests start from one uniform
 * grey picture and push a single measure past its limit, so a failure points at one rule. The
 * position tests use small hand-made hunk lists, including pure insertions, where off-by-one
 * errors show first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/picture_likeness.h"
#include "document/word_positions.h"

namespace jx::document {
namespace {

FigureRecord grey(uint8_t value) {
  FigureRecord f;
  f.thumb.fill(value);
  f.rgb = {value, value, value};
  return f;
}

TEST(LooksAlike, ColourCellAndMeanThresholds) {
  const FigureRecord base = grey(100);
  FigureRecord colour = base;
  // Together with `close`, which is 16 off in one channel and still alike, this puts the colour
  // limit between 16 and 17.
  colour.rgb[1] = 117;  // 17 off
  FigureRecord cell = base;
  cell.thumb[500] = 149;  // one cell 49 off
  FigureRecord mean = base;
  mean.thumb.fill(106);  // every cell 6 off, colour alike
  mean.rgb = base.rgb;
  // Each measure sits just inside its limit: one cell is 48 off, and the mean is (1023 × 5 + 48) /
  // 1024, about 5.04.
  FigureRecord close = base;
  close.thumb.fill(105);
  close.thumb[3] = 148;
  close.rgb[0] = 116;

  const struct {
    const char* name;
    const FigureRecord& other;
    bool alike;
  } cases[] = {{"identical", base, true},
               {"colour 17 off", colour, false},
               {"one cell 49 off", cell, false},
               {"mean difference 6", mean, false},
               {"within every limit", close, true}};
  for (const auto& c : cases) EXPECT_EQ(looksAlike(base, c.other), c.alike) << c.name;
}

TEST(SameSize, ThreePercentOrTwoPoints) {
  const auto sized = [](double w, double h) {
    FigureRecord f;
    f.ptW = w;
    f.ptH = h;
    return f;
  };
  // Three percent of 100 is 3, so 103 is still equal. For the height, 3% of 50 is 1.5, less than
  // the 2 points allowed anyway.
  EXPECT_TRUE(sameSize(sized(100, 50), sized(103, 51.5)));
  EXPECT_FALSE(sameSize(sized(100, 50), sized(103.5, 50)));
  EXPECT_TRUE(sameSize(sized(20, 20), sized(22, 18)));  // small pictures get 2 pt
  EXPECT_FALSE(sameSize(sized(20, 20), sized(20, 22.5)));
}

TEST(MapThroughHunks, BeforeInsideAndAfterHunks) {
  // The first hunk turns two tokens into one, the second inserts three before original token 6.
  // Token 6 therefore lands after the insertion, at 8.
  const std::vector<Hunk> hunks = {{2, 4, 2, 3}, {6, 6, 5, 8}};
  const struct {
    int32_t t;
    int32_t forward;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {6, 8}, {9, 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(mapThroughHunks(c.t, hunks, true), c.forward) << c.t;
  }
  EXPECT_EQ(mapThroughHunks(6, hunks, false), 6);  // inside the insertion, back to its place
  EXPECT_EQ(mapThroughHunks(10, {}, true), 10);
}

TEST(MatchedTokens, MinusOneInsideHunks) {
  const std::vector<Hunk> hunks = {{1, 2, 1, 3}, {3, 3, 4, 5}};
  // Token 1 is replaced by two words, so token 2 pairs with 3; the insertion before token 3 then
  // moves it to 5.
  EXPECT_EQ(matchedTokens(5, hunks), (std::vector<int32_t>{0, -1, 3, 5, 6}));
}

TEST(PositionAt, FirstTokenNotAboveThePicture) {
  const std::vector<WordToken> tokens = {{1, "a", 0, 0.1, 0.1, 0.02, false},
                                         {1, "b", 0, 0.5, 0.1, 0.02, false},
                                         {2, "c", 0, 0.1, 0.1, 0.02, false}};
  // Token "a" has its centre at 0.11, above 0.3, while "b" has it at 0.51.
  EXPECT_EQ(positionAt(tokens, 1, 0.3), 1);
  EXPECT_EQ(positionAt(tokens, 1, 0.8), 2);  // past the page: the next page's first token
  EXPECT_EQ(positionAt(tokens, 2, 0.8), 3);  // the list end
  EXPECT_EQ(positionAt(tokens, 3, 0.0), 3);
}

}  // namespace
}  // namespace jx::document
