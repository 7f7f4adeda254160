/*
 * Compares two equally sized canvas pictures pixel by pixel, counting the changed ones, tracking
 * their bounds and optionally painting a difference image. The run-time options are first turned
 * into template arguments, so the inner loop carries no branches on test, paint style or painting.
 * Each row is split into spans to compare; what lies between them is painted as unchanged and not
 * counted. Within a span, the cheap equality checks come before the tolerance tests, and the
 * antialiasing check comes last. The tally of the rows then becomes the percentage and the bounds
 * of the result.
 */
#include "pixel_compare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "pixel_budget.h"
#include "pixel_figures.h"
#include "pixel_options.h"
#include "pixel_regions.h"
#include "pixel_test.h"

namespace jx::image {
namespace {

enum class Test { kColour, kBrightness, kColourAntialiasing };

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
inline std::uint32_t load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline std::uint8_t grey(const std::uint8_t* p) {
  // Rounds hundredths to the nearest whole value, half up: 12750 becomes 128.
  return static_cast<std::uint8_t>((brightness100(p) + 50) / 100);
}

// Painting values worked out once per run, so that no pixel needs floating point for its alpha.
struct Paint {
  Rgb c;
  std::array<std::uint8_t, 256> alpha;  // a * transparency, rounded
  std::uint64_t opaquePair;             // alpha[255] in the alpha byte of two pixels
};

inline void putOriginal(std::uint8_t* out, const std::uint8_t* o, const Paint& paint) {
  // Whole-pixel load and store: the colour bytes as they are, alpha scaled.
  static_assert(std::endian::native == std::endian::little);
  // On a little-endian machine the fourth byte, alpha, lands in the top eight bits, which is why
  // the shift by 24 finds it.
  std::uint32_t v = load(o);
  v = (v & 0x00ffffffu) | (std::uint32_t{paint.alpha[v >> 24]} << 24);
  std::memcpy(out, &v, 4);
}

inline void putGrey(std::uint8_t* out, const std::uint8_t* m, const Paint& paint) {
  const std::uint8_t g = grey(m);
  out[0] = g;
  out[1] = g;
  out[2] = g;
  out[3] = paint.alpha[m[3]];
}

// Four unchanged pixels as putOriginal() paints them; two at a time when all four are opaque.
inline void putOriginalFour(std::uint8_t* out, const std::uint8_t* o, const Paint& paint) {
  // Selects the alpha byte of each of the two pixels held in a 64-bit word.
  constexpr std::uint64_t kAlpha = 0xff000000ff000000u;
  std::uint64_t v0, v1;
  std::memcpy(&v0, o, 8);
  std::memcpy(&v1, o + 8, 8);
  // One alpha below 255 among the four clears a mask bit in the combined value. The ready-made
  // opaquePair would then be wrong, so each pixel goes through the table instead.
  if ((v0 & v1 & kAlpha) != kAlpha) {
    for (int i = 0; i < 16; i += 4) putOriginal(out + i, o + i, paint);
    return;
  }
  v0 = (v0 & ~kAlpha) | paint.opaquePair;
  v1 = (v1 & ~kAlpha) | paint.opaquePair;
  std::memcpy(out, &v0, 8);
  std::memcpy(out + 8, &v1, 8);
}

// The test decides the background: the brightness test shows the modified picture in grey, the
// colour tests show the original with its alpha scaled.
template <Test test, DiffType type>
inline void putUnchanged(std::uint8_t* out, const std::uint8_t* o, const std::uint8_t* m,
                         const Paint& paint) {
  if constexpr (type == DiffType::kDiffOnly) {
    std::memset(out, 0, 4);
  } else if constexpr (test == Test::kBrightness) {
    putGrey(out, m, paint);
  } else {
    putOriginal(out, o, paint);
  }
}

// Must paint exactly what four calls of putUnchanged() would, since the comparison loop mixes both
// within a row.
template <Test test, DiffType type>
inline void putUnchangedFour(std::uint8_t* out, const std::uint8_t* o, const std::uint8_t* m,
                             const Paint& paint) {
  if constexpr (type == DiffType::kDiffOnly) {
    std::memset(out, 0, 16);
  } else if constexpr (test == Test::kBrightness) {
    for (int i = 0; i < 16; i += 4) putGrey(out + i, m + i, paint);
  } else {
    putOriginalFour(out, o, paint);
  }
}

// Unchanged by the antialiasing allowance.
template <DiffType type>
inline void putAllowed(std::uint8_t* out, const std::uint8_t* m, const Paint& paint) {
  // Grey even under a colour test, which sets allowed pixels apart from those within tolerance.
  if constexpr (type == DiffType::kDiffOnly) {
    std::memset(out, 0, 4);
  } else {
    putGrey(out, m, paint);
  }
}

template <DiffType type>
inline void putChanged(std::uint8_t* out, const std::uint8_t* o, const std::uint8_t* m,
                       const Paint& paint) {
  const int cr = paint.c.r, cg = paint.c.g, cb = paint.c.b;
  if constexpr (type == DiffType::kFlat) {
    out[0] = paint.c.r;
    out[1] = paint.c.g;
    out[2] = paint.c.b;
    out[3] = 255;
  } else if constexpr (type == DiffType::kMovement) {
    // (M * C / 255 + C) / 2 = (M * C + 255 * C) / 510, half rounded up.
    auto ch = [](int mv, int c) {
      // With M = 100 and C = 255 this is 90780 / 510 = 178, the exact 177.5 rounded up.
      return static_cast<std::uint8_t>((mv * c + 255 * c + 255) / 510);
    };
    out[0] = ch(m[0], cr);
    out[1] = ch(m[1], cg);
    out[2] = ch(m[2], cb);
    out[3] = m[3];
  } else if constexpr (type == DiffType::kFlatDifferenceIntensity) {
    const int sum = std::abs(o[0] - m[0]) + std::abs(o[1] - m[1]) + std::abs(o[2] - m[2]);
    out[0] = paint.c.r;
    out[1] = paint.c.g;
    out[2] = paint.c.b;
    // A sum of 11 gives 25 / 6 = 4; the largest sum, 765, gives 255, so the result fits a byte.
    out[3] = static_cast<std::uint8_t>((2 * sum + 3) / 6);  // sum / 3, half up
  } else if constexpr (type == DiffType::kMovementDifferenceIntensity) {
    // a = sum / 3 / 255 * 0.8 = 4 sum / 3825;
    // (1 - a) * M * C / 255 + a * C = ((3825 - 4 sum) * M * C + 1020 * sum * C) / (3825 * 255).
    const int sum = std::abs(o[0] - m[0]) + std::abs(o[1] - m[1]) + std::abs(o[2] - m[2]);
    constexpr std::int64_t kDen = 3825 * 255;
    auto ch = [sum](int mv, int c) {
      // For sum = 765, M = 0 and C = 255 the quotient is 204, the full 0.8 share of the highlight
      // colour. When only alpha differs, sum is 0 and M * C / 255 remains.
      const std::int64_t num = std::int64_t{3825 - 4 * sum} * mv * c + std::int64_t{1020} * sum * c;
      return static_cast<std::uint8_t>((2 * num + kDen) / (2 * kDen));
    };
    out[0] = ch(m[0], cr);
    out[1] = ch(m[1], cg);
    out[2] = ch(m[2], cb);
    out[3] = m[3];
  } else {
    // With kDiffOnly a changed pixel is the modified one as it stands, on a cleared background.
    std::memcpy(out, m, 4);
  }
}

struct Tally {
  std::int64_t changed = 0;
  // The minima have no value until compareAll() sets them to the canvas size, one past any valid
  // coordinate, so that the first changed pixel replaces them. The maxima are inclusive.
  std::int64_t minX, minY, maxX = -1, maxY = -1;
};

// Walks the canvas row by row. With `paint` false the picture `diff` is not touched and only the
// tally is filled.
template <Test test, DiffType type, bool paint>
void compareAll(const Canvas& canvas, const Options& options, const PixelLimits& limits,
                const Paint& colours, Picture& diff, Tally& tally) {
  const int width = canvas.width;
  const int height = canvas.height;
  const PixelsView ov = canvas.original();
  const PixelsView mv = canvas.modified();
  const RegionMask mask(options, width, height, Inside::kStrict);
  std::vector<Span> spans;
  tally.minX = width;
  tally.minY = height;

  for (int y = 0; y < height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * width * 4;
    const std::uint8_t* orow = ov.data + rowStart;
    const std::uint8_t* mrow = mv.data + rowStart;
    std::uint8_t* drow = paint ? diff.rgba.data() + rowStart : nullptr;
    // Without a restricting mask, one span covers the whole row. The loop below relies on spans
    // running from left to right without overlap, because it paints the gaps between them.
    if (mask.everything()) {
      spans.assign(1, Span{0, width});
    } else {
      mask.row(y, spans);
    }

    auto unchangedRun = [&](int x0, int x1) {
      if constexpr (paint) {
        for (int x = x0; x < x1; ++x) {
          putUnchanged<test, type>(drow + x * 4, orow + x * 4, mrow + x * 4, colours);
        }
      }
    };

    // Bounds are gathered per row and merged once at its end, which keeps the shared tally out of
    // the pixel loop.
    int rowMin = width, rowMax = -1;
    std::int64_t rowChanged = 0;
    int x = 0;
    for (const Span& span : spans) {
      unchangedRun(x, span.begin);
      for (int px = span.begin; px < span.end; ++px) {
        // Skips equal pixels in fours, starting at any position. The bound keeps the block inside
        // the span, so pixels beyond it are neither read as compared nor painted here; up to three
        // leftovers take the single path.
        while (px + 4 <= span.end && sameFour(orow + px * 4, mrow + px * 4)) {
          if constexpr (paint)
            putUnchangedFour<test, type>(drow + px * 4, orow + px * 4, mrow + px * 4, colours);
          px += 4;
        }
        // The skip may end exactly at the span's end, where there is no pixel left to compare.
        if (px == span.end) break;
        const std::uint8_t* o = orow + px * 4;
        const std::uint8_t* m = mrow + px * 4;
        std::uint8_t* out = drow + px * 4;
        // Identical bytes need no tolerance test; this catches equal pixels in a block of four
        // that also holds a different one.
        if (load(o) == load(m)) {
          if constexpr (paint) putUnchanged<test, type>(out, o, m, colours);
          continue;
        }
        if constexpr (test == Test::kBrightness) {
          if (brightnessWithin(o, m, limits)) {
            if constexpr (paint) putUnchanged<test, type>(out, o, m, colours);
            continue;
          }
        } else {
          if (colourWithin(o, m, limits)) {
            if constexpr (paint) putUnchanged<test, type>(out, o, m, colours);
            continue;
          }
          if constexpr (test == Test::kColourAntialiasing) {
            // Reached only after the colour test failed. The brightness must still be within its
            // limits, and being antialiased in either picture is enough; the cheaper brightness
            // test runs first and spares most of the other work when it fails.
            if (brightnessWithin(o, m, limits) && (isAntialiased(ov, px, y, limits.contrast100) ||
                                                   isAntialiased(mv, px, y, limits.contrast100))) {
              if constexpr (paint) putAllowed<type>(out, m, colours);
              continue;
            }
          }
        }
        if constexpr (paint) putChanged<type>(out, o, m, colours);
        ++rowChanged;
        rowMin = std::min(rowMin, px);
        // px only grows within a row, so the latest changed pixel is the rightmost.
        rowMax = px;
      }
      x = span.end;
    }
    // Paints what follows the last span, or the whole row when there are no spans.
    unchangedRun(x, width);

    if (rowChanged > 0) {
      tally.changed += rowChanged;
      tally.minX = std::min<std::int64_t>(tally.minX, rowMin);
      tally.maxX = std::max<std::int64_t>(tally.maxX, rowMax);
      tally.minY = std::min<std::int64_t>(tally.minY, y);
      // Rows are visited downwards, so a plain assignment gives the maximum.
      tally.maxY = y;
    }
  }
}

template <Test test, bool paint>
void dispatchType(const Canvas& canvas, const Options& options, const PixelLimits& limits,
                  const Paint& colours, Picture& diff, Tally& tally) {
  // The paint style does not affect which pixels count as changed, so a single instantiation
  // serves all styles when nothing is painted.
  if constexpr (!paint) {
    compareAll<test, DiffType::kFlat, false>(canvas, options, limits, colours, diff, tally);
  } else {
    switch (options.diffType) {
      case DiffType::kMovement:
        return compareAll<test, DiffType::kMovement, true>(canvas, options, limits, colours, diff,
                                                           tally);
      case DiffType::kFlat:
        return compareAll<test, DiffType::kFlat, true>(canvas, options, limits, colours, diff,
                                                       tally);
      case DiffType::kFlatDifferenceIntensity:
        return compareAll<test, DiffType::kFlatDifferenceIntensity, true>(canvas, options, limits,
                                                                          colours, diff, tally);
      case DiffType::kMovementDifferenceIntensity:
        return compareAll<test, DiffType::kMovementDifferenceIntensity, true>(
            canvas, options, limits, colours, diff, tally);
      case DiffType::kDiffOnly:
        return compareAll<test, DiffType::kDiffOnly, true>(canvas, options, limits, colours, diff,
                                                           tally);
    }
  }
}

// Together with dispatchType() this turns run-time choices into template arguments; a new DiffType
// needs a case there and a branch in putChanged().
template <Test test>
void dispatchPaint(DiffImage image, const Canvas& canvas, const Options& options,
                   const PixelLimits& limits, const Paint& colours, Picture& diff, Tally& tally) {
  if (image == DiffImage::kPaint) {
    dispatchType<test, true>(canvas, options, limits, colours, diff, tally);
  } else {
    dispatchType<test, false>(canvas, options, limits, colours, diff, tally);
  }
}

}  // namespace

CompareResult compareCanvas(const Canvas& canvas, const Options& options, DiffImage image,
                            Picture storage) {
  CompareResult result;
  result.isSameDimensions = canvas.isSameDimensions;
  result.dimensionDifference = canvas.dimensionDifference;
  result.totalPixels = std::int64_t{canvas.width} * canvas.height;
  if (image == DiffImage::kPaint) {
    const auto bytes = static_cast<std::size_t>(result.totalPixels) * 4;
    // Frees bytes of the wrong size before the new ones are allocated, so that both never exist
    // together and no old pixels are carried over.
    if (storage.rgba.size() != bytes) storage.rgba = PixelBytes();
    result.diff = std::move(storage);
    result.diff.width = canvas.width;
    result.diff.height = canvas.height;
    result.diff.rgba.resize(bytes);  // every pixel is painted
  }

  Paint paint;
  paint.c = options.highlightColor;
  for (int a = 0; a < 256; ++a) {
    // Rounds half up and clamps to a byte: alpha 255 at transparency 0.5 gives 128.
    const double v = std::floor(a * options.transparency + 0.5);
    paint.alpha[a] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  // The shifts by 24 and 56 match the two alpha bytes masked in putOriginalFour().
  paint.opaquePair =
      (std::uint64_t{paint.alpha[255]} << 24) | (std::uint64_t{paint.alpha[255]} << 56);
  const PixelLimits limits = PixelLimits::from(tolerancesFor(options.ignore, options.sensitivity));

  Tally tally;
  switch (options.ignore) {
    case Ignore::kColors:
      dispatchPaint<Test::kBrightness>(image, canvas, options, limits, paint, result.diff, tally);
      break;
    case Ignore::kAntialiasing:
      dispatchPaint<Test::kColourAntialiasing>(image, canvas, options, limits, paint, result.diff,
                                               tally);
      break;
    // Both use the plain colour test; they can differ only through the tolerances chosen above.
    case Ignore::kLess:
    case Ignore::kAlpha:
      dispatchPaint<Test::kColour>(image, canvas, options, limits, paint, result.diff, tally);
      break;
  }

  result.changedPixels = tally.changed;
  result.mismatchHundredths = mismatchHundredths(tally.changed, result.totalPixels);
  // Derived from the whole hundredths, so the two figures agree: 1234 becomes 12.34.
  result.misMatchPercentage = static_cast<double>(result.mismatchHundredths) / 100.0;
  if (tally.changed > 0) {
    // Inclusive on all sides: one changed pixel at (3, 5) gives 3, 5, 3, 5.
    result.diffBounds = {tally.minX, tally.minY, tally.maxX, tally.maxY};
  } else {
    // With no change the minima stay at the canvas size and the maxima become 0, an inverted box
    // that callers can tell from a real one by changedPixels being 0.
    result.diffBounds = {canvas.width, canvas.height, 0, 0};
  }
  return result;
}

Outcome<CompareResult> comparePixels(const PixelsView& original, const PixelsView& modified,
                                     const Options& options) {
  const auto bytes = [&](Size o, Size m) {
    // Budgets for a painted image, because compareCanvas() is called below with its default of
    // painting.
    return pixelDiffBytes(o, m, options, DiffImage::kPaint);
  };
  if (std::string error = checkRun(original, modified, options, RunKind::kComparison, bytes);
      !error.empty()) {
    return Outcome<CompareResult>::failure(std::move(error));
  }
  Outcome<Canvas> canvas = Canvas::prepare(original, modified, options.resize);
  if (!canvas.ok()) return Outcome<CompareResult>::failure(std::move(canvas.error));
  Outcome<CompareResult> out;
  out.value = compareCanvas(canvas.value, options);
  return out;
}

}  // namespace jx::image
