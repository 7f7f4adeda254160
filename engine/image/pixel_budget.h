#pragma once

#include <cstdint>
#include <string>

#include "pixel_options.h"
#include "pixel_types.h"

namespace jx::image {

// Memory the engine allocates for one run, beyond the two pictures it is given,
// computed from the sizes alone so that a run can be refused before it starts.
// Sizes must have passed checkPicture().

// runPixelDiff(): the modified picture drawn at the original's size, the
// pictures extended to the canvas, the difference image and the area search.
std::int64_t pixelDiffBytes(Size original, Size modified, const Options& options, DiffImage image);
// findChangedAreas(): the modified picture drawn at the original's size and the cells.
std::int64_t areaSearchBytes(Size original, Size modified);
// changedAreaCrops(): the area search and up to `count` pairs of crops.
std::int64_t areaCropsBytes(Size original, Size modified, int count);

// Empty when `bytes` is within `limit`, else the reason (both written in MB).
std::string memoryError(std::int64_t bytes, std::int64_t limit);

inline Size sizeOf(const PixelsView& picture) { return {picture.width, picture.height}; }

// Empty when the canvas of a comparison of pictures of these sizes is within
// the picture limits, else the reason.
std::string canvasError(Size original, Size modified, const Options& options);

// Checks the options and both pictures, then (for a comparison) its canvas,
// then that `bytes(originalSize, modifiedSize)` is within the options' limit.
// Empty when the run may start.
enum class RunKind { kComparison, kAreaSearch };
template <class Bytes>
std::string checkRun(const PixelsView& original, const PixelsView& modified, const Options& options,
                     RunKind kind, Bytes bytes) {
  if (std::string error = checkOptions(options); !error.empty()) return error;
  if (std::string error = checkPicture(original, "original"); !error.empty()) return error;
  if (std::string error = checkPicture(modified, "modified"); !error.empty()) return error;
  if (kind == RunKind::kComparison) {
    if (std::string error = canvasError(sizeOf(original), sizeOf(modified), options);
        !error.empty()) {
      return error;
    }
  }
  return memoryError(bytes(sizeOf(original), sizeOf(modified)), options.maxMemoryBytes);
}

}  // namespace jx::image
