/*
 * Runs the full comparison: budget check, canvas, pixel comparison, then the search for changed
 * areas. A failure in the first two steps ends the run with its error.
 */
#include "pixel_diff.h"

#include <utility>

#include "pixel_areas.h"
#include "pixel_budget.h"
#include "pixel_canvas.h"
#include "pixel_compare.h"
#include "pixel_options.h"
#include "pixel_resample.h"

namespace jx::image {

Outcome<PixelDiff> runPixelDiff(const PixelsView& original, const PixelsView& modified,
                                const Options& options, DiffImage image, Picture storage) {
  // Passes `image` on, so that a run without painting is not charged for a difference image.
  const auto bytes = [&](Size o, Size m) { return pixelDiffBytes(o, m, options, image); };
  if (std::string error = checkRun(original, modified, options, RunKind::kComparison, bytes);
      !error.empty()) {
    return Outcome<PixelDiff>::failure(std::move(error));
  }
  Outcome<Canvas> canvas = Canvas::prepare(original, modified, options.resize);
  if (!canvas.ok()) return Outcome<PixelDiff>::failure(std::move(canvas.error));
  Outcome<PixelDiff> out;
  out.value.comparison = compareCanvas(canvas.value, options, image, std::move(storage));
  // Without a changed pixel the area search is skipped and the areas stay empty.
  if (out.value.comparison.changedPixels == 0) return out;

  // The area search always works at the original's size; reuse the canvas's
  // drawing of the modified picture when it is exactly that.
  const Canvas& c = canvas.value;
  if (c.modifiedAtOriginalSize()) {
    PixelsView o = original;
    PixelsView m = c.modified();
    out.value.areas = findAreasSameSize(o, m, options);
  } else {
    // Sizes differ and resizing is off, so the canvas holds the modified picture at its own scale.
    // This extra drawing is counted by pixelDiffBytes().
    const Picture drawn =
        resample(modified, static_cast<int>(original.width), static_cast<int>(original.height));
    out.value.areas = findAreasSameSize(original, drawn.view(), options);
  }
  return out;
}

}  // namespace jx::image
