// The memory bound of one run: pairs whose canvas or drawings would be huge are
// refused before anything is allocated; ordinary pairs still compare.
#include "pixel_budget.h"

#include <gtest/gtest.h>

#include "codec/pixel_json.h"
#include "pixel_areas.h"
#include "pixel_case_picture.h"
#include "pixel_compare.h"
#include "pixel_crops.h"
#include "pixel_diff.h"
#include "pixel_resample.h"

namespace jx::image {
namespace {

using testing::filled;

constexpr std::int64_t kMB = std::int64_t{1} << 20;

TEST(MemoryBound, ChecksEveryEntryPointBeforeAllocating) {
  // A 16384 x 1 strip against a 1 x 16384 one: 64 KB each, but with resize off
  // the canvas is 16384 x 16384 (1 GiB per picture drawn on it).
  const Picture wide = filled(16384, 1, {255, 255, 255});
  const Picture tall = filled(1, 16384, {0, 0, 0});
  Options noResize;
  noResize.resize = false;
  const std::string diffError = runPixelDiff(wide.view(), tall.view(), noResize).error;
  EXPECT_NE(diffError.find("These pictures are too large to compare: the comparison needs about "),
            std::string::npos)
      << diffError;
  EXPECT_NE(diffError.find("the limit is 1024 MB."), std::string::npos) << diffError;
  EXPECT_FALSE(comparePixels(wide.view(), tall.view(), noResize).ok());

  // The area search and the crops draw a picture at the original's size.
  const Picture big = filled(2048, 2048, {1, 2, 3});
  const Picture dot = filled(1, 1, {1, 2, 3});
  Options small;
  small.maxMemoryBytes = 8 * kMB;
  EXPECT_NE(findChangedAreas(big.view(), dot.view(), small).error.find("too large to compare"),
            std::string::npos);
  EXPECT_NE(changedAreaCrops(big.view(), dot.view(), small).error.find("too large to compare"),
            std::string::npos);
}

TEST(MemoryBound, OrdinaryPairsAndResizedStripsStillCompare) {
  // Drawing the tall strip at the wide one's size takes little memory (its
  // filter once kept every source row at the full width: 256 MB here).
  const Picture wide = filled(4096, 1, {255, 255, 255});
  const Picture tall = filled(1, 4096, {0, 0, 0});
  Options tight;
  tight.maxMemoryBytes = 64 * kMB;
  const Outcome<PixelDiff> strips = runPixelDiff(wide.view(), tall.view(), tight);
  ASSERT_TRUE(strips.ok()) << strips.error;
  EXPECT_EQ(strips.value.comparison.misMatchPercentage, 100);

  const Picture a = filled(300, 200, {10, 10, 10});
  Picture b = a;
  testing::paintRect(b, 10, 10, 20, 20, {200, 0, 0});
  const Outcome<PixelDiff> pair = runPixelDiff(a.view(), b.view(), Options{});
  ASSERT_TRUE(pair.ok()) << pair.error;
  EXPECT_EQ(pair.value.comparison.changedPixels, 400);
  EXPECT_EQ(pair.value.areas.size(), 1u);
}

TEST(MemoryBound, EstimateGrowsWithWhatARunDraws) {
  const Size original{1000, 1000}, larger{2000, 1000};
  const std::int64_t picture = 1000 * 1000 * 4;
  Options resize, keep;
  keep.resize = false;
  // Same size, no image: only the area cells.
  const std::int64_t same = pixelDiffBytes(original, original, resize, DiffImage::kSkip);
  EXPECT_LT(same, picture / 2);
  EXPECT_GE(pixelDiffBytes(original, original, resize, DiffImage::kPaint), picture);
  // Resized: one drawing at the original's size; kept: two canvas pictures of
  // twice the size plus the drawing for the area search.
  EXPECT_GE(pixelDiffBytes(original, larger, resize, DiffImage::kSkip), picture);
  EXPECT_GE(pixelDiffBytes(original, larger, keep, DiffImage::kSkip), 3 * picture);
  EXPECT_GE(pixelDiffBytes(original, larger, keep, DiffImage::kPaint), 5 * picture);
}

TEST(MemoryBound, LimitComesFromTheOptionsRecord) {
  const auto read = optionsFromJson(nlohmann::json::parse(R"({"maxMemoryBytes": 1048576})"));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.value.maxMemoryBytes, kMB);
  EXPECT_EQ(Options{}.maxMemoryBytes, 1024 * kMB);
  for (const char* bad :
       {R"({"maxMemoryBytes": 0})", R"({"maxMemoryBytes": -5})", R"({"maxMemoryBytes": "1GB"})"}) {
    EXPECT_EQ(optionsFromJson(nlohmann::json::parse(bad)).error,
              "maxMemoryBytes must be a positive number of bytes")
        << bad;
  }
}

}  // namespace
}  // namespace jx::image
