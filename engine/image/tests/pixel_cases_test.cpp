// Runs the shared case table (also run against the WebAssembly build).
#include <gtest/gtest.h>

#include <fstream>

#include "codec/pixel_json.h"
#include "pixel_areas.h"
#include "pixel_case_picture.h"
#include "pixel_crops.h"
#include "pixel_diff.h"
#include "pixel_figures.h"

namespace jx::image {
namespace {

using nlohmann::json;

// Reads the table afresh on each call. A file that is missing or is not valid JSON makes parse
// throw.
json loadCases() {
  std::ifstream in(JX_PIXEL_CASES);
  return json::parse(in).at("cases");
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const json& c : loadCases()) names.push_back(c.at("name"));
  return names;
}

json boxJson(const PixelBox& b) { return json::array({b.left, b.top, b.right, b.bottom}); }

// Compares in order, so the areas must come in the sequence the table lists. The ASSERT on the
// sizes guards the indexing below, but it only leaves this helper; the calling test carries on.
void expectAreas(const std::vector<ChangedArea>& areas, const json& expected) {
  ASSERT_EQ(areas.size(), expected.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(boxJson(areas[i].box), expected[i].at("box")) << "area " << i;
    EXPECT_EQ(areas[i].pixels, expected[i].at("pixels").get<std::int64_t>()) << "area " << i;
    if (expected[i].contains("changed")) {
      EXPECT_DOUBLE_EQ(areas[i].changed, expected[i].at("changed").get<double>()) << "area " << i;
    }
  }
}

// The parameter is just the case name; the test body looks the case up in the table again.
class PixelCase : public ::testing::TestWithParam<std::string> {};

// Every key under "expect" is optional, so a case checks just the figures it names. A misspelt key
// is therefore skipped silently instead of failing.
TEST_P(PixelCase, GivesTheExpectedAnswer) {
  json theCase;
  for (const json& c : loadCases()) {
    if (c.at("name") == GetParam()) theCase = c;
  }
  const Picture original = testing::pictureFromJson(theCase.at("original"));
  const Picture modified = testing::pictureFromJson(theCase.at("modified"));
  const Outcome<Options> options = optionsFromJson(theCase.at("options"));
  ASSERT_TRUE(options.ok()) << options.error;
  const json& expect = theCase.at("expect");

  const Outcome<PixelDiff> run = runPixelDiff(original.view(), modified.view(), options.value);
  ASSERT_TRUE(run.ok()) << run.error;
  const CompareResult& r = run.value.comparison;
  if (expect.contains("misMatchPercentage")) {
    EXPECT_DOUBLE_EQ(r.misMatchPercentage, expect["misMatchPercentage"].get<double>());
  }
  if (expect.contains("changedPixels")) {
    EXPECT_EQ(r.changedPixels, expect["changedPixels"].get<std::int64_t>());
  }
  if (expect.contains("isSameDimensions")) {
    EXPECT_EQ(r.isSameDimensions, expect["isSameDimensions"].get<bool>());
  }
  if (expect.contains("dimensionDifference")) {
    EXPECT_EQ(json::array({r.dimensionDifference.width, r.dimensionDifference.height}),
              expect["dimensionDifference"]);
  }
  if (expect.contains("diffBounds")) {
    // These bounds include their right and bottom pixel, unlike the area boxes, whose right and
    // bottom lie one past the last pixel.
    EXPECT_EQ(
        json::array({r.diffBounds.left, r.diffBounds.top, r.diffBounds.right, r.diffBounds.bottom}),
        expect["diffBounds"]);
  }
  if (expect.contains("diffSize")) {
    EXPECT_EQ(json::array({r.diff.width, r.diff.height}), expect["diffSize"]);
  }
  if (expect.contains("differ")) {
    // Compares the formatted two-decimal text, not the number, so the table holds strings here.
    EXPECT_EQ(similarityOf(r.misMatchPercentage).differ, expect["differ"]);
  }
  if (expect.contains("similar")) {
    EXPECT_EQ(similarityOf(r.misMatchPercentage).similar, expect["similar"]);
  }
  // Each entry is [x, y, [r, g, b, a]], with x and y in the difference image.
  for (const json& px : expect.value("diffPixels", json::array())) {
    const std::uint8_t* p = testing::pixelAt(r.diff, px[0].get<int>(), px[1].get<int>());
    EXPECT_EQ(json::array({p[0], p[1], p[2], p[3]}), px[2])
        << "diff pixel " << px[0] << "," << px[1];
  }
  if (expect.contains("diffHash")) {
    // The hash covers the bytes alone, not the width and height; a case that must fix the shape
    // needs "diffSize" as well.
    EXPECT_EQ(testing::fnv1a(r.diff.rgba), expect["diffHash"].get<std::uint32_t>());
  }
  if (expect.contains("areas")) expectAreas(run.value.areas, expect["areas"]);
  if (expect.contains("foundAreas")) {
    const Outcome<AreaResult> found =
        findChangedAreas(original.view(), modified.view(), options.value);
    ASSERT_TRUE(found.ok()) << found.error;
    // The search works at the original's size even when the modified picture has another size or
    // resize is off.
    EXPECT_EQ(found.value.width, original.width);
    EXPECT_EQ(found.value.height, original.height);
    expectAreas(found.value.areas, expect["foundAreas"]);
  }
  // The same crops can be expected twice: "crops" with the default count and "crops1" with a count
  // of one, which keeps a single crop.
  for (const char* key : {"crops", "crops1"}) {
    if (!expect.contains(key)) continue;
    const int count = std::string(key) == "crops1" ? 1 : kDefaultCropCount;
    const auto crops = changedAreaCrops(original.view(), modified.view(), options.value, count);
    ASSERT_TRUE(crops.ok()) << crops.error;
    ASSERT_EQ(crops.value.size(), expect[key].size());
    for (std::size_t i = 0; i < crops.value.size(); ++i) {
      const AreaCrop& c = crops.value[i];
      EXPECT_EQ(boxJson(c.box), expect[key][i].at("box"));
      // Both crops of a pair are cut from the same box, so one expected size serves the original
      // and the modified side.
      EXPECT_EQ(json::array({c.original.width, c.original.height}), expect[key][i].at("size"));
      EXPECT_EQ(json::array({c.modified.width, c.modified.height}), expect[key][i].at("size"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SharedTable, PixelCase, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so "a-b c"
                           // becomes "a_b_c". Two cases whose names differ only in punctuation
                           // would collide, and GoogleTest refuses duplicate names.
                           std::string name;
                           for (char ch : info.param) {
                             // The cast matters because isalnum is undefined for a negative char,
                             // which a non-ASCII byte can be.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace jx::image
