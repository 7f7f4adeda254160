/*
 * Turns changed areas into pairs of cut-outs, one from each picture. The modified picture is first
 * brought to the original's size, so one box addresses the same place in both. The boxes are
 * widened, reduced to the largest ones and put in reading order before each is cut and, if too
 * large, scaled down.
 */
#include "pixel_crops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixel_areas.h"
#include "pixel_budget.h"
#include "pixel_options.h"
#include "pixel_resample.h"

namespace jx::image {

std::vector<PixelBox> cropBoxes(const std::vector<ChangedArea>& areas, int width, int height,
                                int count) {
  const int longer = std::max(width, height);
  // Three pixels for each started 200 of the longer side, but at least 12: a side of 800 gives 12,
  // and 1000 gives 15.
  const int pad = std::max(12, (longer + 199) / 200 * 3);
  std::vector<PixelBox> boxes;
  boxes.reserve(areas.size());
  for (const ChangedArea& area : areas) {
    // Clamped to the picture, as cutCrop() copies without checking bounds. Widened boxes may
    // overlap; they are not merged.
    boxes.push_back({std::max(0, area.box.left - pad), std::max(0, area.box.top - pad),
                     std::min(width, area.box.right + pad),
                     std::min(height, area.box.bottom + pad)});
  }
  auto byPosition = [](const PixelBox& a, const PixelBox& b) {
    if (a.top != b.top) return a.top < b.top;
    if (a.left != b.left) return a.left < b.left;
    if (a.bottom != b.bottom) return a.bottom < b.bottom;
    return a.right < b.right;
  };
  const std::size_t keep = static_cast<std::size_t>(std::max(0, count));
  if (boxes.size() > keep) {
    // Sorting by size serves only to choose which boxes stay; position breaks ties so that the
    // choice is repeatable.
    std::stable_sort(boxes.begin(), boxes.end(), [&](const PixelBox& a, const PixelBox& b) {
      if (a.area() != b.area()) return a.area() > b.area();
      return byPosition(a, b);
    });
    boxes.resize(keep);
  }
  std::stable_sort(boxes.begin(), boxes.end(), byPosition);
  return boxes;
}

// The box must lie inside the picture and not be empty; right and bottom are exclusive.
Picture cutCrop(const PixelsView& picture, const PixelBox& box) {
  Picture cut;
  cut.width = box.right - box.left;
  cut.height = box.bottom - box.top;
  cut.rgba.resize(static_cast<std::size_t>(cut.width) * cut.height * 4);
  for (int y = 0; y < cut.height; ++y) {
    std::memcpy(
        &cut.rgba[static_cast<std::size_t>(y) * cut.width * 4],
        picture.data + (static_cast<std::size_t>(box.top + y) * picture.width + box.left) * 4,
        static_cast<std::size_t>(cut.width) * 4);
  }
  const int longer = std::max(cut.width, cut.height);
  if (longer <= kCropLongestSide) return cut;
  const double scale = static_cast<double>(kCropLongestSide) / longer;
  // A 1800x600 cut becomes 900x300. The lower limit of 1 keeps thin cuts alive: 5000x1 would
  // otherwise round to a height of 0.
  const int w = std::max(1, static_cast<int>(std::floor(cut.width * scale + 0.5)));
  const int h = std::max(1, static_cast<int>(std::floor(cut.height * scale + 0.5)));
  return resample(cut.view(), std::min(w, kCropLongestSide), std::min(h, kCropLongestSide));
}

Outcome<std::vector<AreaCrop>> changedAreaCrops(const PixelsView& original,
                                                const PixelsView& modified, const Options& options,
                                                int count) {
  using Result = Outcome<std::vector<AreaCrop>>;
  const auto bytes = [count](Size o, Size m) { return areaCropsBytes(o, m, count); };
  // An area search builds no common canvas, so the canvas limit is not checked.
  if (std::string error = checkRun(original, modified, options, RunKind::kAreaSearch, bytes);
      !error.empty()) {
    return Result::failure(std::move(error));
  }
  const int width = static_cast<int>(original.width);
  const int height = static_cast<int>(original.height);
  // Declared outside the branch because m views its pixels until the last crop is cut.
  Picture drawn;
  PixelsView m = modified;
  if (modified.width != width || modified.height != height) {
    drawn = resample(modified, width, height);
    m = drawn.view();
  }
  const std::vector<ChangedArea> areas = findAreasSameSize(original, m, options);
  Result out;
  for (const PixelBox& box : cropBoxes(areas, width, height, count)) {
    out.value.push_back({box, cutCrop(original, box), cutCrop(m, box)});
  }
  return out;
}

}  // namespace jx::image
