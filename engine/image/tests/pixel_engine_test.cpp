/*
 * Checks the parts of the picture comparison one by one and then the whole run. The early tests
 * pin down the rules for a single pixel: tolerances, antialiasing and rounding. Later ones cover
 * region masks, changed areas, crops, resampling and the options record, and the last ones run
 * runPixelDiff from end to end. Most pictures are built with filled and paintRect, so the expected
 * counts and boxes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <map>

#include "codec/pixel_json.h"
#include "pixel_areas.h"
#include "pixel_case_picture.h"
#include "pixel_compare.h"
#include "pixel_crops.h"
#include "pixel_diff.h"
#include "pixel_figures.h"
#include "pixel_options.h"
#include "pixel_regions.h"
#include "pixel_resample.h"
#include "pixel_test.h"

namespace jx::image {
namespace {

using testing::filled;
using testing::paintRect;
using testing::pixelAt;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// One row of the expected table; the four tolerances are colour, brightness, alpha and contrast,
// in that order.
struct ToleranceCase {
  Ignore ignore;
  Sensitivity sensitivity;
  Tolerances expected;
};

// Sensitivity multiplies only the colour and brightness tolerances, by 0, 0.5, 1, 2 or 4 from
// highest to lowest. With kLess, 16 becomes 0, 8, 16, 32 or 64, while alpha and contrast depend on
// the ignore mode alone.
TEST(Tolerances, FollowTheTableAndTheMultiplier) {
  const ToleranceCase cases[] = {
      {Ignore::kLess, Sensitivity::kNormal, {16, 16, 16, 240}},
      {Ignore::kLess, Sensitivity::kHighest, {0, 0, 16, 240}},
      {Ignore::kLess, Sensitivity::kHigh, {8, 8, 16, 240}},
      {Ignore::kLess, Sensitivity::kLow, {32, 32, 16, 240}},
      {Ignore::kLess, Sensitivity::kLowest, {64, 64, 16, 240}},
      {Ignore::kColors, Sensitivity::kNormal, {16, 16, 16, 240}},
      {Ignore::kAntialiasing, Sensitivity::kNormal, {32, 64, 32, 96}},
      {Ignore::kAntialiasing, Sensitivity::kHigh, {16, 32, 32, 96}},
      {Ignore::kAntialiasing, Sensitivity::kLow, {64, 128, 32, 96}},
      // 64 x 4 = 256 is limited to 255.
      {Ignore::kAntialiasing, Sensitivity::kLowest, {128, 255, 32, 96}},
      {Ignore::kAntialiasing, Sensitivity::kHighest, {0, 0, 32, 96}},
      {Ignore::kAlpha, Sensitivity::kNormal, {16, 16, 255, 240}},
      {Ignore::kAlpha, Sensitivity::kLowest, {64, 64, 255, 240}},
  };
  for (const ToleranceCase& c : cases) {
    const Tolerances t = tolerancesFor(c.ignore, c.sensitivity);
    // The trace adds the mode and sensitivity to each failure, since the four checks below look
    // the same for every row.
    SCOPED_TRACE(std::string(ignoreName(c.ignore)) + "/" +
                 std::string(sensitivityName(c.sensitivity)));
    EXPECT_EQ(t.colour, c.expected.colour);
    EXPECT_EQ(t.brightness, c.expected.brightness);
    EXPECT_EQ(t.alpha, c.expected.alpha);
    EXPECT_EQ(t.contrast, c.expected.contrast);
  }
}

// A difference must be smaller than the tolerance or be zero: with 16, a step of 15 passes and 16
// fails. The zero case matters at the highest sensitivity, where "smaller than 0" alone would
// reject identical pixels.
TEST(PixelTest, WithinMeansEqualOrLessThanTheTolerance) {
  const PixelLimits normal = PixelLimits::from({16, 16, 16, 240});
  const PixelLimits zero = PixelLimits::from({0, 0, 16, 240});
  const std::uint8_t o[4] = {100, 100, 100, 255};
  const std::uint8_t d15[4] = {115, 100, 100, 255};
  const std::uint8_t d16[4] = {116, 100, 100, 255};
  // Alpha has its own tolerance of 16: 255 against 240 differs by 15 and passes, 255 against 239
  // differs by 16 and fails.
  const std::uint8_t a15[4] = {100, 100, 100, 240};
  const std::uint8_t a16[4] = {100, 100, 100, 239};
  EXPECT_TRUE(colourWithin(o, d15, normal));
  EXPECT_FALSE(colourWithin(o, d16, normal));
  EXPECT_TRUE(colourWithin(o, a15, normal));
  EXPECT_FALSE(colourWithin(o, a16, normal));
  EXPECT_TRUE(colourWithin(o, o, zero));
  EXPECT_FALSE(colourWithin(o, d15, zero));
  // Brightness 0.3 R: 16 x 0.3 = 4.8 within 16; a green step of 28 gives 16.52.
  const std::uint8_t g27[4] = {100, 127, 100, 255};
  const std::uint8_t g28[4] = {100, 128, 100, 255};
  // The same pixel failed the colour test above. Brightness weighs the channels, so a
  // single-channel step may be larger; a green step of 27 gives 27 x 0.59 = 15.93 and still
  // passes.
  EXPECT_TRUE(brightnessWithin(o, d16, normal));
  EXPECT_TRUE(brightnessWithin(o, g27, normal));
  EXPECT_FALSE(brightnessWithin(o, g28, normal));
}

// A 3 x 3 picture: centre plus neighbours in reading order (centre skipped).
Picture around(Rgb centre, std::initializer_list<Rgb> neighbours) {
  Picture p = filled(3, 3, centre);
  int i = 0;
  for (Rgb n : neighbours) {
    // Index 4 is the centre at (1, 1), so the fifth neighbour moves on to index 5, which is (2,
    // 1).
    if (i == 4) ++i;
    paintRect(p, i % 3, i / 3, 1, 1, n);
    ++i;
  }
  return p;
}

// The centre pixel of the picture is the one tested.
struct AntialiasCase {
  const char* name;
  Picture picture;
  bool expected;
};

// A pixel counts as antialiased when at least two neighbours differ strongly in brightness, or at
// least two differ in hue, or fewer than two equal it. The cases sit on both sides of each limit;
// those for contrast and hue keep six or more equal neighbours, so the last rule cannot decide
// them.
TEST(Antialiasing, CountsHueContrastAndEqualNeighbours) {
  const Rgb red{200, 0, 0}, green{0, 200, 0}, dark{10, 0, 0};
  const Rgb hue03{10, 3, 0}, hue04{10, 4, 0};
  // The hue is (0 - 1) / 10 = -0.1, moved up by 6 to 5.9. Against a hue of 0 that is a difference
  // of 5.9, although the colours lie 0.1 apart on the circle.
  const Rgb magentaish{10, 0, 1};  // hue just below 6, wraps past red
  // The contrast limit is given in hundredths of a brightness step, so 96 becomes 9600; black
  // against white is 25500.
  const int contrast = 96 * 100;
  const AntialiasCase cases[] = {
      {"all equal",
       around(kBlack, {kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}), false},
      {"one equal neighbour",
       around(
           kBlack,
           {kBlack, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}}),
       true},
      {"two equal neighbours",
       around(kBlack,
              {kBlack, kBlack, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}}),
       false},
      {"two high-contrast neighbours",
       around(kBlack, {kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}), true},
      {"one high-contrast neighbour",
       around(kBlack, {kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}), false},
      {"two hue-shifted neighbours", around(red, {green, green, red, red, red, red, red, red}),
       true},
      {"hue difference of exactly 0.3 is no shift",
       around(dark, {hue03, hue03, dark, dark, dark, dark, dark, dark}), false},
      {"hue difference of 0.4 is a shift",
       around(dark, {hue04, hue04, dark, dark, dark, dark, dark, dark}), true},
      {"hue is not wrapped round the circle",
       around(dark, {magentaish, magentaish, dark, dark, dark, dark, dark, dark}), true},
  };
  for (const AntialiasCase& c : cases) {
    EXPECT_EQ(isAntialiased(c.picture.view(), 1, 1, contrast), c.expected) << c.name;
  }
}

// At (0, 0) only (1, 0), (0, 1) and (1, 1) exist. The count of equal neighbours is not scaled for
// the missing ones: two are still needed at a corner.
TEST(Antialiasing, CornerPixelsHaveThreeNeighbours) {
  Picture p = filled(3, 3, kBlack);
  paintRect(p, 1, 0, 1, 1, {9, 9, 9});
  paintRect(p, 1, 1, 1, 1, {9, 9, 9});
  EXPECT_TRUE(isAntialiased(p.view(), 0, 0, 9600));  // one equal of three
  // Now (0, 1) and (1, 1) both equal the corner, which reaches the two equal neighbours needed.
  paintRect(p, 1, 1, 1, 1, kBlack);
  EXPECT_FALSE(isAntialiased(p.view(), 0, 0, 9600));
}

// Percentages are held as whole hundredths. One of 800 is 0.125 percent, or 12.5 hundredths, and
// rounds up to 13; one of 20000 is exactly half a hundredth and gives 1, while one of 20001 falls
// just short and gives 0.
TEST(Figures, RoundHalvesUpToTwoDecimals) {
  struct Case {
    std::int64_t changed, total, hundredths;
  };
  const Case cases[] = {
      {0, 100, 0},  {1, 3, 3333},  {2, 3, 6667},  {1, 8, 1250},      {1, 800, 13},
      {1, 1600, 6}, {1, 20000, 1}, {1, 20001, 0}, {100, 100, 10000}, {12000000, 12000000, 10000}};
  for (const Case& c : cases) {
    EXPECT_EQ(mismatchHundredths(c.changed, c.total), c.hundredths) << c.changed << "/" << c.total;
  }
  EXPECT_EQ(formatHundredths(5), "0.05");
  EXPECT_EQ(formatHundredths(10000), "100.00");
  const Similarity s = similarityOf(12.3456);
  EXPECT_EQ(s.differ, "12.35");
  EXPECT_EQ(s.similar, "87.65");
  // Values outside 0 to 100 are limited, so neither text shows a negative number.
  EXPECT_EQ(similarityOf(150).similar, "0.00");
  EXPECT_EQ(similarityOf(-3).differ, "0.00");
  // 0.29 x 100 is slightly below 29 in floating point, so cutting off instead of rounding would
  // give 99.72.
  EXPECT_EQ(similarityOf(0.29).similar, "99.71");
}

// The same box selects different pixels in the two modes. Strict means 10 < x < 20, which leaves
// columns 11 to 19; half-open means 10 <= x < 20 and adds column 10. Spans are half-open in both,
// so their end is 20 either way.
TEST(Regions, StrictForTheComparisonHalfOpenForTheSearch) {
  Options options;
  options.compareRegion = Box{10, 0, 20, 30};
  std::vector<Span> spans;
  RegionMask strict(options, 30, 30, Inside::kStrict);
  strict.row(5, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].begin, 11);
  EXPECT_EQ(spans[0].end, 20);
  strict.row(0, spans);  // top edge is outside
  EXPECT_TRUE(spans.empty());
  RegionMask open(options, 30, 30, Inside::kHalfOpen);
  open.row(0, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].begin, 10);
  EXPECT_EQ(spans[0].end, 20);
}

TEST(Regions, IgnoreRegionsCutHolesAndFractionsRound) {
  Options options;
  // The third box has edges far beyond the int range, so they must be limited before they become
  // column numbers. In strict mode it needs 0 < y < 1 and therefore matches no row at all.
  options.ignoreRegions = {{2.5, 0, 4.5, 10}, {6, -5, 8, 100}, {-1e300, 0, 1e300, 1}};
  std::vector<Span> spans;
  RegionMask strict(options, 10, 10, Inside::kStrict);
  strict.row(3, spans);
  // Excluded: 3, 4 (2.5 < x < 4.5) and 7 (6 < x < 8).
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].begin, 0);
  EXPECT_EQ(spans[0].end, 3);
  EXPECT_EQ(spans[1].begin, 5);
  EXPECT_EQ(spans[1].end, 7);
  EXPECT_EQ(spans[2].begin, 8);
  EXPECT_EQ(spans[2].end, 10);
  RegionMask open(options, 10, 10, Inside::kHalfOpen);
  open.row(0, spans);  // the huge box covers row 0 when half-open
  EXPECT_TRUE(spans.empty());
}

// Each case has a single fault and expects its exact message. The pictures are checked before any
// pixel is read, which is what lets the views below claim sizes their buffers do not have.
TEST(Compare, RejectsBadPicturesAndOptions) {
  const Picture good = filled(4, 4, kWhite);
  const std::uint8_t bytes[16] = {};
  // A view lists its data, byte count, width and height, in that order.
  struct Case {
    const char* name;
    PixelsView original, modified;
    Options options;
    const char* message;
  };
  Options badTransparency;
  badTransparency.transparency = 1.5;
  Options tooManyRegions;
  // Six is one more than the five allowed; the boxes themselves are valid, so only their number
  // can be refused.
  tooManyRegions.ignoreRegions.assign(6, Box{0, 0, 1, 1});
  Options nanRegion;
  // NaN compares false with everything, so an ordinary range check would not catch it.
  nanRegion.compareRegion = Box{0, 0, std::nan(""), 1};
  const Case cases[] = {
      {"zero width", {bytes, 0, 0, 4}, good.view(), {}, "The original picture has no pixels."},
      {"short buffer",
       good.view(),
       {bytes, 16, 4, 4},
       {},
       "The modified picture should hold 64 bytes of RGBA pixels but holds 16."},
      {"huge claim",
       {bytes, 16, 1 << 30, 1 << 30},
       good.view(),
       {},
       "The original picture is too large."},
      {"null data",
       {nullptr, 64, 4, 4},
       good.view(),
       {},
       "The original picture has no pixel data."},
      {"transparency", good.view(), good.view(), badTransparency,
       "transparency must be a number from 0 to 1."},
      {"six ignore regions", good.view(), good.view(), tooManyRegions,
       "At most 5 ignoreRegions are allowed."},
      {"nan region", good.view(), good.view(), nanRegion,
       "compareRegion must hold finite numbers."},
  };
  for (const Case& c : cases) {
    const auto result = comparePixels(c.original, c.modified, c.options);
    EXPECT_EQ(result.error, c.message) << c.name;
    // The area search must refuse the same input, but only the failure is checked here, not its
    // wording.
    const auto areas = findChangedAreas(c.original, c.modified, c.options);
    EXPECT_FALSE(areas.ok()) << c.name;
  }
}

TEST(Compare, RefusesACanvasTooLargeWithoutResize) {
  // Each picture alone is fine; the canvas of the larger sides is not.
  std::vector<std::uint8_t> wide(static_cast<std::size_t>(1 << 20) * 4);
  Options options;
  options.resize = false;
  const PixelsView a{wide.data(), wide.size(), 1 << 20, 1};
  const PixelsView b{wide.data(), wide.size(), 1, 1 << 20};
  EXPECT_EQ(comparePixels(a, b, options).error, "The comparison canvas would be too large.");
}

TEST(Areas, KeepTheHundredLargestOrderedByTopThenLeft) {
  // 12 x 12 separate blocks of growing size on an 800 x 800 picture (cell 4).
  const Picture original = filled(800, 800, kBlack);
  Picture modified = original;
  int n = 0;
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < 12; ++col, ++n) {
      // The 144 blocks run through sides 2 to 21 seven times, with four left over that take sides
      // 2 to 5. The block n = 5 is the first with side 7, in row 0 and column 5, so its left edge
      // is 5 x 64 = 320.
      const int side = 2 + n % 20;  // never more than 21 px, blocks 64 px apart
      paintRect(modified, col * 64, row * 64, side, side, kWhite);
    }
  }
  const auto found = findChangedAreas(original.view(), modified.view(), Options{});
  ASSERT_TRUE(found.ok());
  const auto& areas = found.value.areas;
  ASSERT_EQ(areas.size(), 100u);
  // Sides 21 down to 8 appear 7 times each (98 areas); of the seven 7 x 7 blocks
  // the two first by top then left complete the hundred.
  std::map<std::int64_t, int> bySide;
  std::vector<PixelBox> sevens;
  for (const ChangedArea& a : areas) {
    // Boxes fit the changed pixels, not the cells: a block of side 7 spans two cells of 4, yet its
    // box is 7 wide and not 8. A box that was not square would mean a lost edge or a merged
    // neighbour.
    ASSERT_EQ(a.box.right - a.box.left, a.box.bottom - a.box.top);
    ++bySide[a.box.right - a.box.left];
    if (a.box.right - a.box.left == 7) sevens.push_back(a.box);
  }
  for (int side = 8; side <= 21; ++side) EXPECT_EQ(bySide[side], 7) << side;
  // Reading a missing side with [] above inserts it, but only from 8 up, so the smallest key still
  // comes from a real area.
  EXPECT_EQ(bySide.begin()->first, 7);
  ASSERT_EQ(sevens.size(), 2u);
  // The second block of side 7 is n = 25, in row 2 and column 1, hence left 64 and top 128. The
  // next one, n = 45, starts at top 192 and is dropped.
  EXPECT_EQ(sevens[0], (PixelBox{320, 0, 327, 7}));
  EXPECT_EQ(sevens[1], (PixelBox{64, 128, 71, 135}));
  // Areas are chosen by size but returned by position, and no two blocks share a corner, so each
  // must come strictly after the one before.
  for (std::size_t i = 1; i < areas.size(); ++i) {
    const PixelBox& p = areas[i - 1].box;
    const PixelBox& q = areas[i].box;
    EXPECT_TRUE(p.top < q.top || (p.top == q.top && p.left < q.left)) << i;
  }
}

// The values follow the longer side divided by 200, rounded up, with a minimum of 4: 801 / 200 is
// just over 4 and gives 5.
TEST(Areas, CellSizeGrowsWithThePicture) {
  EXPECT_EQ(areaCellSize(10, 10), 4);
  EXPECT_EQ(areaCellSize(800, 600), 4);
  EXPECT_EQ(areaCellSize(801, 600), 5);
  EXPECT_EQ(areaCellSize(4000, 3000), 20);
}

TEST(Areas, LargeCellsNeedTwoPercentActive) {
  // 4000 px wide: cells of 20, an active cell needs round(400 x 0.02) = 8 pixels.
  Picture original = filled(4000, 40, kBlack);
  Picture modified = original;
  // One pixel fewer than needed, so this cell stays inactive and its pixels do not show up in the
  // result.
  paintRect(modified, 0, 0, 7, 1, kWhite);    // 7 pixels in cell (0, 0)
  paintRect(modified, 100, 0, 8, 1, kWhite);  // 8 pixels in cell (5, 0)
  const auto found = findChangedAreas(original.view(), modified.view(), Options{});
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found.value.areas.size(), 1u);
  // The box covers just the 8 changed pixels, although the active cell is 20 x 20.
  EXPECT_EQ(found.value.areas[0].box, (PixelBox{100, 0, 108, 1}));
}

// The modified picture is drawn at half size, so its white 40 x 40 quarter becomes 20 x 20 in the
// original's coordinates. With resize off the comparison would keep both sizes, but the area
// search still scales.
TEST(Areas, ModifiedIsDrawnAtTheOriginalSizeWhateverTheResizeOption) {
  const Picture original = filled(40, 40, kBlack);
  Picture modified = filled(80, 80, kBlack);
  paintRect(modified, 0, 0, 40, 40, kWhite);  // top-left quarter at double size
  Options options;
  options.resize = false;
  const auto found = findChangedAreas(original.view(), modified.view(), options);
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found.value.areas.size(), 1u);
  const PixelBox box = found.value.areas[0].box;
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  // The resampling filter mixes black and white along the edge, so the border may move by one
  // pixel.
  EXPECT_NEAR(box.right, 20, 1);
  EXPECT_NEAR(box.bottom, 20, 1);
}

TEST(Crops, WidenByThreeCellsAndScaleTheLongerSideTo900) {
  // 2000 x 1000: cells of 10, widening max(12, 10 x 3) = 30.
  const std::vector<ChangedArea> areas = {{{100, 100, 1600, 300}, 1, 1}};
  const auto boxes = cropBoxes(areas, 2000, 1000, 6);
  ASSERT_EQ(boxes.size(), 1u);
  // Each side moves out by 30, which gives 1560 x 260. Scaling 1560 to 900 turns the height into
  // 260 x 900 / 1560 = 150.
  EXPECT_EQ(boxes[0], (PixelBox{70, 70, 1630, 330}));
  const Picture picture = filled(2000, 1000, {1, 2, 3});
  const Picture crop = cutCrop(picture.view(), boxes[0]);
  EXPECT_EQ(crop.width, 900);
  EXPECT_EQ(crop.height, 150);
  EXPECT_EQ(pixelAt(crop, 450, 75)[0], 1);
  // Small crops keep their size.
  const Picture small = cutCrop(picture.view(), {10, 20, 40, 60});
  EXPECT_EQ(small.width, 30);
  EXPECT_EQ(small.height, 40);
}

// Cells are 5 here, so boxes widen by 15. All three areas have a pixel count of 1, so the ranking
// rests on the box size: 10000 and 2500 stay, 100 is dropped. The survivors are then ordered from
// the top, not by size.
TEST(Crops, KeepTheNLargestThenOrderByPosition) {
  const std::vector<ChangedArea> areas = {
      {{500, 10, 510, 20}, 1, 1}, {{100, 100, 200, 200}, 1, 1}, {{10, 500, 60, 550}, 1, 1}};
  const auto boxes = cropBoxes(areas, 1000, 1000, 2);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (PixelBox{85, 85, 215, 215}));
  // The left edge would be 10 - 15 = -5 and is limited to 0; the other sides move the full 15.
  EXPECT_EQ(boxes[1], (PixelBox{0, 485, 75, 565}));
  EXPECT_TRUE(cropBoxes(areas, 1000, 1000, 0).empty());
}

TEST(Resample, SameSizeIsACopyAndUniformStaysUniform) {
  Picture p = filled(7, 5, {10, 20, 30}, 200);
  paintRect(p, 2, 2, 1, 1, {90, 80, 70}, 255);
  const Picture same = resample(p.view(), 7, 5);
  EXPECT_EQ(same.rgba, p.rgba);
  const Picture u = filled(13, 9, {10, 20, 30}, 77);
  // These sizes shrink both sides, enlarge one while shrinking the other, and reduce everything to
  // one pixel. The filter weights must add up to one in each case, or the flat colour and its
  // alpha of 77 would drift.
  for (auto [w, h] : {std::pair{5, 4}, std::pair{40, 3}, std::pair{1, 1}}) {
    const Picture r = resample(u.view(), w, h);
    for (std::size_t i = 0; i < r.rgba.size(); i += 4) {
      ASSERT_EQ(r.rgba[i], 10);
      ASSERT_EQ(r.rgba[i + 1], 20);
      ASSERT_EQ(r.rgba[i + 2], 30);
      ASSERT_EQ(r.rgba[i + 3], 77);
    }
  }
}

// Colours are weighted by alpha. The transparent black pixel adds nothing to the colour, which
// stays 200 instead of dropping to 100, while alpha is the plain average: 127.5, rounded up to
// 128.
TEST(Resample, TransparentPixelsDoNotDarkenColours) {
  Picture p = filled(2, 1, {0, 0, 0}, 0);
  paintRect(p, 1, 0, 1, 1, {200, 100, 50}, 255);
  const Picture r = resample(p.view(), 1, 1);
  EXPECT_EQ(r.rgba[0], 200);
  EXPECT_EQ(r.rgba[1], 100);
  EXPECT_EQ(r.rgba[2], 50);
  EXPECT_EQ(r.rgba[3], 128);
}

TEST(OptionsJson, ReadsEveryOptionAndRefusesBadValues) {
  // Hex digits may be in either case, as the mixed "a0Ff" shows.
  const auto good = optionsFromJson(nlohmann::json::parse(R"({
    "highlightColor": "#10a0Ff", "transparency": 0.2, "diffType": "diffOnly",
    "ignore": "ignoreAntialiasing", "sensitivity": "low", "resize": false,
    "compareRegion": {"left": 1, "top": 2, "right": 3, "bottom": 4},
    "ignoreRegions": [{"left": 5, "top": 6, "right": 7, "bottom": 8}]})"));
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.value.highlightColor, (Rgb{0x10, 0xa0, 0xff}));
  EXPECT_EQ(good.value.transparency, 0.2);
  EXPECT_EQ(good.value.diffType, DiffType::kDiffOnly);
  EXPECT_EQ(good.value.ignore, Ignore::kAntialiasing);
  EXPECT_EQ(good.value.sensitivity, Sensitivity::kLow);
  EXPECT_FALSE(good.value.resize);
  ASSERT_TRUE(good.value.compareRegion.has_value());
  EXPECT_EQ(good.value.compareRegion->bottom, 4);
  ASSERT_EQ(good.value.ignoreRegions.size(), 1u);
  EXPECT_EQ(good.value.ignoreRegions[0].left, 5);

  // Each text is valid JSON with one fault: a wrong value or type, an incomplete region, an
  // unknown key, or a document that is not an object. Parsing therefore succeeds and the refusal
  // must come from the options reader.
  for (const char* bad :
       {R"({"highlightColor": "red"})", R"({"diffType": "sparkle"})",
        R"({"ignore": "ignoreNothing"})", R"({"sensitivity": 3})", R"({"resize": "yes"})",
        R"({"transparency": 2})", R"({"compareRegion": {"left": 1}})", R"({"ignoreRegions": {}})",
        R"({"colour": "#ffffff"})", R"([1, 2])"}) {
    EXPECT_FALSE(optionsFromJson(nlohmann::json::parse(bad)).ok()) << bad;
  }
}

TEST(PixelDiff, LargePicturesCompareWithoutSampling) {
  // A single changed pixel in a 3000 x 2000 picture is found exactly.
  const Picture original = filled(3000, 2000, {40, 40, 40});
  Picture modified = original;
  paintRect(modified, 2999, 1999, 1, 1, kWhite);
  const auto run = runPixelDiff(original.view(), modified.view(), Options{});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.value.comparison.changedPixels, 1);
  // Bounds include their last pixel, so a single changed pixel has equal left and right and equal
  // top and bottom.
  EXPECT_EQ(run.value.comparison.diffBounds, (Bounds{2999, 1999, 2999, 1999}));
  // One of 6000000 pixels is far below half a hundredth of a percent and rounds to 0. A mismatch
  // of 0 therefore does not prove the pictures equal; changedPixels does.
  EXPECT_EQ(run.value.comparison.misMatchPercentage, 0);
  EXPECT_TRUE(run.value.areas.empty());  // one pixel never fills a cell
}

TEST(PixelDiff, UnchangedRunsKeepEachPixelsOwnAlpha) {
  // Unchanged pixels are painted a run at a time; a run mixing opaque and
  // translucent pixels must still scale each alpha, across an odd row width.
  Picture original = filled(7, 3, {10, 20, 30});
  // The first 12 pixels cover row 0 and five pixels of row 1, so the mixed alphas run across the
  // row end.
  const std::uint8_t alphas[] = {255, 128, 255, 0, 255, 255, 255, 1, 254, 255, 255, 255};
  for (int i = 0; i < 12; ++i) original.rgba[static_cast<std::size_t>(i) * 4 + 3] = alphas[i];
  Picture modified = original;
  // Pixel 20, the last of the 21, is the one change, so the loop below stops before it.
  paintRect(modified, 6, 2, 1, 1, kWhite);
  Options options;
  options.transparency = 0.5;
  const auto run = runPixelDiff(original.view(), modified.view(), options);
  ASSERT_TRUE(run.ok());
  const Picture& diff = run.value.comparison.diff;
  for (int i = 0; i < 20; ++i) {
    const std::uint8_t* p = &diff.rgba[static_cast<std::size_t>(i) * 4];
    const int alpha = i < 12 ? alphas[i] : 255;
    EXPECT_EQ(p[0], 10) << i;
    EXPECT_EQ(p[2], 30) << i;
    // At transparency 0.5 an alpha of 255 gives 128, 1 gives 1 and 0 stays 0.
    EXPECT_EQ(p[3], (alpha + 1) / 2) << i;  // half rounded up
  }
  EXPECT_EQ(run.value.comparison.changedPixels, 1);
}

TEST(PixelDiff, ReusedImageStorageGivesTheSameImage) {
  // Storage left over from another comparison (same size, or another size) is
  // painted over completely, whatever the options leave out.
  const Picture original = testing::pictureFromJson(nlohmann::json::parse(
      R"({"size": [37, 23], "fill": [200, 180, 40, 200], "noise": {"seed": 7, "amount": 0.2}})"));
  Picture modified = original;
  paintRect(modified, 3, 4, 9, 5, kBlack);
  Options options;
  // The two regions leave pixels outside the comparison; those must be written too, or old bytes
  // would remain there.
  options.ignoreRegions = {{20, 0, 30, 23}};
  options.compareRegion = Box{1, 1, 33, 20};
  for (DiffType type : {DiffType::kMovement, DiffType::kFlat, DiffType::kDiffOnly}) {
    for (Ignore ignore : {Ignore::kLess, Ignore::kColors, Ignore::kAntialiasing}) {
      options.diffType = type;
      options.ignore = ignore;
      // Made without handed-over storage, this result is the reference for the three reused ones.
      const auto fresh = runPixelDiff(original.view(), modified.view(), options);
      ASSERT_TRUE(fresh.ok());
      // The sizes are exactly the 851 pixels needed, more than needed and far fewer. The old
      // picture is one row high, so its width and height have to be replaced even when the byte
      // count fits.
      for (const int side : {37 * 23, 40 * 23, 10}) {
        Picture dirty;
        dirty.width = side;
        dirty.height = 1;
        dirty.rgba.assign(static_cast<std::size_t>(side) * 4, 0x77);
        // Moving a vector hands over its buffer, so this address can be compared afterwards to see
        // whether the storage was reused or allocated again.
        const std::uint8_t* before = dirty.rgba.data();
        const auto reused = runPixelDiff(original.view(), modified.view(), options,
                                         DiffImage::kPaint, std::move(dirty));
        ASSERT_TRUE(reused.ok());
        const Picture& image = reused.value.comparison.diff;
        EXPECT_EQ(image.width, 37);
        EXPECT_EQ(image.height, 23);
        EXPECT_EQ(image.rgba, fresh.value.comparison.diff.rgba) << side;
        // Storage of the right size is painted in place.
        if (side == 37 * 23) EXPECT_EQ(image.rgba.data(), before);
      }
    }
  }
}

}  // namespace
}  // namespace jx::image
