/*
 * Brings two pictures to one common size so that they can be walked with the same row offsets. A
 * picture that already fits is only viewed, not copied, so the caller's pixels must outlive the
 * canvas. A drawn or extended picture is owned by the canvas, and its accessors prefer the owned
 * one.
 */
#include "pixel_canvas.h"

#include <algorithm>
#include <cstring>

#include "pixel_options.h"
#include "pixel_resample.h"

namespace jx::image {

// The picture stays at the top left; width and height must be no smaller than its own, or the row
// copies would overrun.
Picture extendTo(const PixelsView& picture, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  for (std::int64_t y = 0; y < picture.height; ++y) {
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * width * 4],
                picture.data + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }
  return out;
}

Outcome<Canvas> Canvas::prepare(const PixelsView& original, const PixelsView& modified,
                                bool resize) {
  if (std::string error = checkPicture(original, "original"); !error.empty()) {
    return Outcome<Canvas>::failure(std::move(error));
  }
  if (std::string error = checkPicture(modified, "modified"); !error.empty()) {
    return Outcome<Canvas>::failure(std::move(error));
  }
  Outcome<Canvas> out;
  Canvas& canvas = out.value;
  canvas.isSameDimensions = original.width == modified.width && original.height == modified.height;
  // Signed: 100x50 against 80x60 gives 20 and -10.
  canvas.dimensionDifference = {original.width - modified.width, original.height - modified.height};
  canvas.original_ = original;
  canvas.modified_ = modified;
  if (resize && !canvas.isSameDimensions) {
    canvas.ownModified_ =
        resample(modified, static_cast<int>(original.width), static_cast<int>(original.height));
  }
  // In both cases the canvas ends up at the original's size, so a modified picture flagged here is
  // not extended below.
  canvas.modifiedAtOriginalSize_ = resize || canvas.isSameDimensions;
  // Taken after the resize, so that the canvas size follows the drawn picture and not the given
  // one.
  const PixelsView m = canvas.modified();
  const std::int64_t width = std::max(original.width, m.width);
  const std::int64_t height = std::max(original.height, m.height);
  if (width * height > kMaxPixels) {
    return Outcome<Canvas>::failure("The comparison canvas would be too large.");
  }
  canvas.width = static_cast<int>(width);
  canvas.height = static_cast<int>(height);
  if (original.width != width || original.height != height) {
    canvas.ownOriginal_ = extendTo(original, canvas.width, canvas.height);
  }
  if (m.width != width || m.height != height) {
    canvas.ownModified_ = extendTo(m, canvas.width, canvas.height);
  }
  return out;
}

}  // namespace jx::image
