#pragma once

#include "pixel_types.h"

namespace jx::image {

// Draws `source` at width x height: a separable triangle filter on premultiplied
// alpha, widened when shrinking so every source pixel contributes. Same size
// gives an exact copy. The view must hold valid pixels; sizes must be positive.
Picture resample(const PixelsView& source, int width, int height);

}  // namespace jx::image
