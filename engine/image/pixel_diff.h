#pragma once

#include "pixel_types.h"

namespace jx::image {

struct PixelDiff {
  CompareResult comparison;
  std::vector<ChangedArea> areas;  // empty when no pixel changed
};

// One run of the tool: the comparison, then the changed areas when any pixel
// changed. The difference image reuses `storage` when it has the right size
// (see compareCanvas).
Outcome<PixelDiff> runPixelDiff(const PixelsView& original, const PixelsView& modified,
                                const Options& options, DiffImage image = DiffImage::kPaint,
                                Picture storage = {});

}  // namespace jx::image
