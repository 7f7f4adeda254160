#pragma once

#include "pixel_types.h"

namespace jx::image {

// The two pictures laid on one canvas of the larger width by the larger height;
// a smaller picture is extended with fully transparent black pixels.
class Canvas {
 public:
  int width = 0;
  int height = 0;
  bool isSameDimensions = true;
  Size dimensionDifference;  // original minus modified, as given

  PixelsView original() const {
    return ownOriginal_.rgba.empty() ? original_ : ownOriginal_.view();
  }
  PixelsView modified() const {
    return ownModified_.rgba.empty() ? modified_ : ownModified_.view();
  }
  // True when modified() is the modified picture drawn at the original's size.
  bool modifiedAtOriginalSize() const { return modifiedAtOriginalSize_; }

  // Checks both pictures; with `resize` the modified one is first drawn at the
  // original's size.
  static Outcome<Canvas> prepare(const PixelsView& original, const PixelsView& modified,
                                 bool resize);

 private:
  PixelsView original_;
  PixelsView modified_;
  Picture ownOriginal_;
  Picture ownModified_;
  bool modifiedAtOriginalSize_ = false;
};

// `picture` extended to width x height with transparent black (no clipping).
Picture extendTo(const PixelsView& picture, int width, int height);

}  // namespace jx::image
