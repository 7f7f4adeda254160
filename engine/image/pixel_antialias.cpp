/*
 * Judges from its direct neighbours whether a pixel looks like part of a smoothed edge. Two
 * neighbours with a shifted hue, or two with a strong brightness difference, settle it at once;
 * otherwise the pixel qualifies when fewer than two neighbours share its exact colour.
 */
#include <algorithm>

#include "pixel_test.h"

namespace jx::image {
namespace {

// Hue on the 0..6 scale as the fraction num / den (den > 0).
struct Hue {
  int num;
  int den;
};

Hue hueOf(const std::uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  const int hi = std::max({r, g, b});
  const int d = hi - std::min({r, g, b});
  // Greys have no hue; 0/1 keeps the denominator positive.
  if (d == 0) return {0, 1};
  if (hi == r) return {g - b + (g < b ? 6 * d : 0), d};
  if (hi == g) return {b - r + 2 * d, d};
  return {r - g + 4 * d, d};
}

// |h1 - h2| > 0.3, compared exactly on whole numbers.
bool hueShifted(Hue a, Hue b) {
  // For 1/2 and 1/5 both sides come to 30, so a difference of exactly 0.3 is no shift.
  const long diff10 = 10L * (static_cast<long>(a.num) * b.den - static_cast<long>(b.num) * a.den);
  return std::labs(diff10) > 3L * a.den * b.den;
}

}  // namespace

bool isAntialiased(const PixelsView& picture, int x, int y, int contrast100) {
  const int width = static_cast<int>(picture.width);
  const int height = static_cast<int>(picture.height);
  const std::uint8_t* center = picture.data + (static_cast<std::size_t>(y) * width + x) * 4;
  const int bright = brightness100(center);
  const Hue hue = hueOf(center);
  int equal = 0, hueShifts = 0, highContrast = 0;
  for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
      if (nx == x && ny == y) continue;
      const std::uint8_t* n = picture.data + (static_cast<std::size_t>(ny) * width + nx) * 4;
      if (std::abs(brightness100(n) - bright) > contrast100) ++highContrast;
      if (n[0] == center[0] && n[1] == center[1] && n[2] == center[2]) ++equal;
      if (hueShifted(hueOf(n), hue)) ++hueShifts;
      if (hueShifts > 1 || highContrast > 1) return true;
    }
  }
  // Positions outside the picture are skipped, so a 1 by 1 picture returns true.
  return equal < 2;
}

}  // namespace jx::image
