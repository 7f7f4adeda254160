#pragma once

#include "pixel_types.h"

namespace jx::image {

inline constexpr int kCropLongestSide = 900;
inline constexpr int kDefaultCropCount = 6;

// Areas widened for the report, limited to the picture: the `count` largest,
// ordered by top then left.
std::vector<PixelBox> cropBoxes(const std::vector<ChangedArea>& areas, int width, int height,
                                int count);

// Cuts `box` out of `picture` and scales it so that its longer side is at most 900 pixels.
Picture cutCrop(const PixelsView& picture, const PixelBox& box);

// Changed-area crops of both pictures (the modified one drawn at the original's size).
Outcome<std::vector<AreaCrop>> changedAreaCrops(const PixelsView& original,
                                                const PixelsView& modified, const Options& options,
                                                int count = kDefaultCropCount);

}  // namespace jx::image
