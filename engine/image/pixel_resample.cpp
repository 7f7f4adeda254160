/*
 * Resizes an RGBA picture by filtering source rows horizontally and then blending the filtered
 * rows vertically. makeTaps works out beforehand, for each axis, which inputs feed each output and
 * with what weights. resample() walks the output rows downwards and filters a source row only when
 * its ring slot does not already hold it. resampleBytes estimates the memory with the same sizing
 * helpers, so a change to the buffers in resample() needs a matching change there.
 */
#include "pixel_resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jx::image {
namespace {

// Filtered rows kept for reuse while the vertical window slides; beyond this
// many bytes rows are filtered again instead (extreme shrinking of a tall
// picture onto a wide one would otherwise keep every source row).
constexpr std::int64_t kRingBytes = std::int64_t{32} << 20;

// Upper bound on the taps of one output, used both to lay out the weights and to estimate memory.
// Shrinking 100 to 40 has a scale of 2.5, so the stride is 3 * 2 + 2 = 8.
std::int64_t tapStride(std::int64_t inputs, std::int64_t outputs) {
  const double scale = static_cast<double>(inputs) / static_cast<double>(outputs);
  const double radius = scale > 1 ? scale : 1.0;
  return static_cast<std::int64_t>(std::ceil(radius)) * 2 + 2;
}

// Rows in the ring for a window of up to `taps` rows of `width` pixels.
int ringRows(int taps, int width) {
  const std::int64_t rowBytes = std::int64_t{width} * 4 * sizeof(float);
  // A row 1024 pixels wide takes 16 KiB, so 2048 rows fit. The outer max keeps one row even when a
  // single row exceeds the budget.
  const std::int64_t fit =
      std::max<std::int64_t>(1, kRingBytes / std::max<std::int64_t>(1, rowBytes));
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(taps, fit)));
}

// Filter taps of one axis: output i reads `count[i]` inputs from `first[i]`.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // `stride` per output
  int stride = 0;
};

Taps makeTaps(int inputs, int outputs) {
  const double scale = static_cast<double>(inputs) / outputs;
  const double radius = scale > 1 ? scale : 1.0;
  Taps taps;
  taps.stride = static_cast<int>(tapStride(inputs, outputs));
  taps.first.resize(outputs);
  taps.count.resize(outputs);
  taps.weights.assign(static_cast<std::size_t>(outputs) * taps.stride, 0.0f);
  std::vector<double> w(taps.stride);
  for (int i = 0; i < outputs; ++i) {
    // Position of output i on the input axis, where input j is centred at j + 0.5. Shrinking 4 to
    // 2 puts output 0 at 1.0 with radius 2, so inputs 0, 1 and 2 weigh 0.75, 0.75 and 0.25 before
    // normalising, and input 3 is trimmed.
    const double center = (i + 0.5) * scale;
    int j0 = std::max(0, static_cast<int>(std::floor(center - radius)));
    int j1 = std::min(inputs, static_cast<int>(std::ceil(center + radius)) + 1);
    // Keeps the window inside the stride reserved for it in `w` and `weights`.
    j1 = std::min(j1, j0 + taps.stride);
    double sum = 0;
    for (int j = j0; j < j1; ++j) {
      const double v = 1.0 - std::fabs(j + 0.5 - center) / radius;
      w[j - j0] = v > 0 ? v : 0;
      sum += w[j - j0];
    }
    // Drop zero taps at both ends.
    int lo = j0, hi = j1;
    while (lo < hi && w[lo - j0] == 0) ++lo;
    while (hi > lo && w[hi - 1 - j0] == 0) --hi;
    float* out = &taps.weights[static_cast<std::size_t>(i) * taps.stride];
    // With no weight to normalise by, the output copies the nearest input instead of dividing by
    // zero.
    if (sum <= 0 || lo == hi) {
      taps.first[i] = std::clamp(static_cast<int>(center), 0, inputs - 1);
      taps.count[i] = 1;
      out[0] = 1.0f;
      continue;
    }
    taps.first[i] = lo;
    taps.count[i] = hi - lo;
    // Dividing by the sum makes the weights total 1 even where the picture edge cuts the window,
    // so borders do not darken.
    for (int j = lo; j < hi; ++j) out[j - lo] = static_cast<float>(w[j - j0] / sum);
  }
  return taps;
}

inline std::uint8_t toByte(float v) {
  const float r = std::floor(v + 0.5f);
  return static_cast<std::uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

}  // namespace

std::int64_t resampleBytes(std::int64_t sourceWidth, std::int64_t sourceHeight, std::int64_t width,
                           std::int64_t height) {
  const std::int64_t picture = width * height * 4;
  if (sourceWidth == width && sourceHeight == height) return picture;
  auto tapBytes = [](std::int64_t inputs, std::int64_t outputs) {
    return outputs * (tapStride(inputs, outputs) * std::int64_t{sizeof(float)} + 2 * sizeof(int));
  };
  const std::int64_t rowBytes = width * 4 * std::int64_t{sizeof(float)};
  // No output row can use more rows than the source has. The ring in resample() follows the
  // largest real tap count, which this bound covers.
  const int taps = static_cast<int>(std::min(tapStride(sourceHeight, height), sourceHeight));
  const std::int64_t ring = ringRows(taps, static_cast<int>(width));
  // The one extra row is the accumulator, and the ints are the row number kept for each slot.
  return picture + tapBytes(sourceWidth, width) + tapBytes(sourceHeight, height) +
         (ring + 1) * rowBytes + ring * std::int64_t{sizeof(int)};
}

Picture resample(const PixelsView& source, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  const int sw = static_cast<int>(source.width);
  const int sh = static_cast<int>(source.height);
  // The copy also keeps the colour bytes of fully transparent pixels, which the filter path would
  // clear.
  if (sw == width && sh == height) {
    out.rgba.assign(source.data, source.data + source.size);
    return out;
  }
  out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const Taps tx = makeTaps(sw, width);
  const Taps ty = makeTaps(sh, height);

  // Rows filtered horizontally, premultiplied, kept in a ring as the vertical
  // window slides down.
  int taps = 1;
  for (int c : ty.count) taps = std::max(taps, c);
  const int ring = ringRows(taps, width);
  const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
  std::vector<float> rows(rowFloats * ring);
  // Source row held by each slot; -1 matches no row, so the first use of a slot filters.
  std::vector<int> rowOf(ring, -1);

  auto filterRow = [&](int sy, float* dst) {
    const std::uint8_t* src = source.data + static_cast<std::size_t>(sy) * sw * 4;
    for (int x = 0; x < width; ++x) {
      const float* w = &tx.weights[static_cast<std::size_t>(x) * tx.stride];
      const std::uint8_t* p = src + static_cast<std::size_t>(tx.first[x]) * 4;
      float r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < tx.count[x]; ++k, p += 4) {
        // Weighting by alpha keeps the colour of transparent pixels from bleeding into their
        // neighbours.
        const float wa = w[k] * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
      }
      dst[x * 4 + 0] = r;
      dst[x * 4 + 1] = g;
      dst[x * 4 + 2] = b;
      dst[x * 4 + 3] = a;
    }
  };

  std::vector<float> acc(rowFloats);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const float* w = &ty.weights[static_cast<std::size_t>(y) * ty.stride];
    for (int k = 0; k < ty.count[y]; ++k) {
      const int sy = ty.first[y] + k;
      // The rows of one window are consecutive, so they get separate slots when the ring is as
      // large as the window. In a smaller ring they overwrite each other and are filtered again,
      // with the same result, because each row is added to `acc` before the next one is fetched.
      const int slot = sy % ring;
      float* row = &rows[rowFloats * slot];
      if (rowOf[slot] != sy) {
        filterRow(sy, row);
        rowOf[slot] = sy;
      }
      const float wk = w[k];
      for (std::size_t i = 0; i < rowFloats; ++i) acc[i] += wk * row[i];
    }
    std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const float a = acc[x * 4 + 3];
      const std::uint8_t alpha = toByte(a);
      // An alpha below 0.5 rounds to 0 and clears the whole pixel, which also keeps zero out of
      // the divisions below.
      if (alpha == 0) {
        std::memset(dst + x * 4, 0, 4);
        continue;
      }
      // Undoes the alpha weighting: colour 200 at alpha 128 was summed as 25600, and 25600 / 128
      // is 200 again.
      dst[x * 4 + 0] = toByte(acc[x * 4 + 0] / a);
      dst[x * 4 + 1] = toByte(acc[x * 4 + 1] / a);
      dst[x * 4 + 2] = toByte(acc[x * 4 + 2] / a);
      dst[x * 4 + 3] = alpha;
    }
  }
  return out;
}

}  // namespace jx::image
