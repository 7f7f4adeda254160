/*
 * Turns fractional boxes into clamped integer pixel ranges once, in the constructor, and then
 * answers row by row which columns take part. row() starts from the kept range and cuts the ignore
 * ranges out of it one at a time.
 */
#include "pixel_regions.h"

#include <algorithm>
#include <cmath>

namespace jx::image {
namespace {

// Clamps to [lo, hi] before converting, so huge coordinates stay harmless.
int clampToInt(double v, int lo, int hi) {
  // The negated comparison also sends NaN to lo, so the cast below sees only values between the
  // limits.
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

}  // namespace

RegionMask::RegionMask(const Options& options, int width, int height, Inside inside)
    : width_(width), height_(height) {
  keep_ = {0, width, 0, height};
  if (options.compareRegion) keep_ = toRange(*options.compareRegion, inside);
  for (const Box& box : options.ignoreRegions) {
    const Range r = toRange(box, inside);
    // A box covering no pixel is left out, so it does not clear everything_ by itself.
    if (r.x0 < r.x1 && r.y0 < r.y1) drop_.push_back(r);
  }
  everything_ = !options.compareRegion && drop_.empty();
}

RegionMask::Range RegionMask::toRange(const Box& box, Inside inside) const {
  // Strict: x > left  <=> x >= floor(left) + 1;  x < right <=> x < ceil(right).
  // Half-open: x >= left <=> x >= ceil(left).
  auto low = [inside](double v) {
    return inside == Inside::kStrict ? std::floor(v) + 1 : std::ceil(v);
  };
  Range r;
  // A box from 2 to 5 covers columns 3 and 4 when strict, and 2 to 4 when half-open.
  r.x0 = clampToInt(low(box.left), 0, width_);
  r.x1 = clampToInt(std::ceil(box.right), 0, width_);
  r.y0 = clampToInt(low(box.top), 0, height_);
  r.y1 = clampToInt(std::ceil(box.bottom), 0, height_);
  return r;
}

void RegionMask::row(int y, std::vector<Span>& spans) const {
  spans.clear();
  if (y < keep_.y0 || y >= keep_.y1 || keep_.x0 >= keep_.x1) return;
  spans.push_back({keep_.x0, keep_.x1});
  for (const Range& d : drop_) {
    if (y < d.y0 || y >= d.y1) continue;
    // Cut [d.x0, d.x1) out of every span.
    const std::size_t n = spans.size();
    for (std::size_t i = 0; i < n; ++i) {
      Span s = spans[i];
      if (d.x1 <= s.begin || d.x0 >= s.end) continue;
      // The left remainder replaces the span and may be empty until the erase below; the right one
      // is appended. Cutting [4, 6) from [0, 10) leaves [0, 4) and [6, 10).
      spans[i] = {s.begin, std::max(s.begin, d.x0)};
      if (d.x1 < s.end) spans.push_back({d.x1, s.end});
    }
    std::erase_if(spans, [](const Span& s) { return s.begin >= s.end; });
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
  }
}

}  // namespace jx::image
