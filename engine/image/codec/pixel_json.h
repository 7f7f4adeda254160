#pragma once

#include <nlohmann/json.hpp>

#include "pixel_diff.h"
#include "pixel_types.h"

namespace jx::image {

// Options from a JSON object named as in the options menu (highlightColor,
// transparency, diffType, ignore, sensitivity, resize, compareRegion,
// ignoreRegions, maxMemoryBytes); missing fields keep their defaults, unknown
// ones are refused.
Outcome<Options> optionsFromJson(const nlohmann::json& value);

nlohmann::json boxToJson(const PixelBox& box);
nlohmann::json areasToJson(const std::vector<ChangedArea>& areas);
// {misMatchPercentage, isSameDimensions, dimensionDifference, diffBounds, areas}
nlohmann::json diffToJson(const PixelDiff& diff);

}  // namespace jx::image
