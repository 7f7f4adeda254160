#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pixel_types.h"

namespace jx::image {

// Brightness 0.3 R + 0.59 G + 0.11 B, times 100 so that it stays exact.
inline int brightness100(const std::uint8_t* p) { return 30 * p[0] + 59 * p[1] + 11 * p[2]; }

// Limits of the pixel test. Two values are within a tolerance t when they are
// equal or differ by less than t; for whole numbers that is |d| < max(t, 1).
struct PixelLimits {
  int colour;         // per channel
  int brightness100;  // brightness difference times 100
  int alpha;
  int contrast100;  // antialiasing: high-contrast neighbour above this

  static PixelLimits from(const Tolerances& t) {
    auto open = [](int v) { return v < 1 ? 1 : v; };
    return {open(t.colour), open(t.brightness * 100), open(t.alpha), t.contrast * 100};
  }
};

inline bool colourWithin(const std::uint8_t* o, const std::uint8_t* m, const PixelLimits& l) {
  return std::abs(o[0] - m[0]) < l.colour && std::abs(o[1] - m[1]) < l.colour &&
         std::abs(o[2] - m[2]) < l.colour && std::abs(o[3] - m[3]) < l.alpha;
}

inline bool brightnessWithin(const std::uint8_t* o, const std::uint8_t* m, const PixelLimits& l) {
  return std::abs(brightness100(o) - brightness100(m)) < l.brightness100 &&
         std::abs(o[3] - m[3]) < l.alpha;
}

// Whether the four pixels at `o` and `m` are byte for byte the same (the common
// case, tested a run at a time before the per-pixel test).
inline bool sameFour(const std::uint8_t* o, const std::uint8_t* m) {
  std::uint64_t o0, o1, m0, m1;
  std::memcpy(&o0, o, 8);
  std::memcpy(&o1, o + 8, 8);
  std::memcpy(&m0, m, 8);
  std::memcpy(&m1, m + 8, 8);
  return ((o0 ^ m0) | (o1 ^ m1)) == 0;
}

// Whether pixel (x, y) of `picture` looks antialiased against its 8 neighbours.
bool isAntialiased(const PixelsView& picture, int x, int y, int contrast100);

}  // namespace jx::image
