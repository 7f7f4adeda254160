#pragma once

#include "pixel_canvas.h"
#include "pixel_types.h"

namespace jx::image {

// The per-pixel comparison: difference image, share of changed pixels and their bounds.
Outcome<CompareResult> comparePixels(const PixelsView& original, const PixelsView& modified,
                                     const Options& options);

// The same on a prepared canvas (options already checked). The difference image
// is painted into `storage`'s bytes when they have the canvas's size (a caller
// running repeatedly keeps one image's memory); other storage is freed first.
CompareResult compareCanvas(const Canvas& canvas, const Options& options,
                            DiffImage image = DiffImage::kPaint, Picture storage = {});

}  // namespace jx::image
