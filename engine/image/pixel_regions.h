#pragma once

#include <vector>

#include "pixel_types.h"

namespace jx::image {

// Half-open run of pixel columns [begin, end).
struct Span {
  int begin = 0;
  int end = 0;
};

enum class Inside {
  kStrict,    // left < x < right, top < y < bottom: the pixel comparison
  kHalfOpen,  // left <= x < right, top <= y < bottom: the changed-area search
};

// Which pixels take part: inside the compare region (when there is one) and
// outside every ignore region.
class RegionMask {
 public:
  RegionMask(const Options& options, int width, int height, Inside inside);

  // The taking-part runs of row y, in increasing order (replaces `spans`).
  void row(int y, std::vector<Span>& spans) const;
  // True when no region limits the comparison.
  bool everything() const { return everything_; }

 private:
  struct Range {
    int x0, x1, y0, y1;  // half-open pixel ranges covered by a box
  };
  Range toRange(const Box& box, Inside inside) const;

  int width_;
  int height_;
  bool everything_;
  Range keep_;
  std::vector<Range> drop_;
};

}  // namespace jx::image
