#pragma once

#include "pixel_types.h"

namespace jx::image {

// Draws `source` at width x height: a separable triangle filter on premultiplied
// alpha, widened when shrinking so every source pixel contributes. Same size
// gives an exact copy. The view must hold valid pixels; sizes must be positive.
Picture resample(const PixelsView& source, int width, int height);

// Bytes resample() allocates to draw a picture of the source size at width x
// height: the new picture and the filter's working rows.
std::int64_t resampleBytes(std::int64_t sourceWidth, std::int64_t sourceHeight, std::int64_t width,
                           std::int64_t height);

}  // namespace jx::image
