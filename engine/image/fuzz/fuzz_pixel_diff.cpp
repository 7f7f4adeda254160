// Arbitrary bytes -> picture sizes, options and pixel buffers (matching or not,
// with huge claimed sizes) -> the comparison, the area search and the crops must
// answer or report an error, never crash.
//
// Layout: mode, 4 x u32 sizes, diffType, ignore, sensitivity, flags, transparency,
// r, g, b, region count, then boxes of 4 x i16, then pixel bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pixel_areas.h"
#include "pixel_crops.h"
#include "pixel_diff.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  std::uint8_t u8() { return at < size ? data[at++] : 0; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | u8();
    return v;
  }
  double coordinate() {
    const auto v = static_cast<std::int16_t>((u8() << 8) | u8());
    if (v == INT16_MIN) return INFINITY;
    return v / 2.0;
  }
};

void check(bool ok) {
  if (!ok) std::abort();
}

// `bytes` repeated to fill `n` bytes (empty input gives zeros).
std::vector<std::uint8_t> fill(const std::uint8_t* bytes, std::size_t available, std::size_t n) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n && available > 0; ++i) out[i] = bytes[i % available];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jx::image;
  Reader in{data, size};
  const std::uint8_t mode = in.u8();
  std::int64_t dims[4];
  for (auto& d : dims) {
    const std::uint32_t raw = in.u32();
    d = (mode & 0x80) ? static_cast<std::int64_t>(raw) : static_cast<std::int64_t>(raw % 48);
  }
  Options options;
  options.diffType = static_cast<DiffType>(in.u8() % 5);
  options.ignore = static_cast<Ignore>(in.u8() % 4);
  options.sensitivity = static_cast<Sensitivity>(in.u8() % 5);
  const std::uint8_t flags = in.u8();
  options.resize = flags & 1;
  options.transparency = in.u8() / 250.0;  // above 250 is out of range on purpose
  options.highlightColor = {in.u8(), in.u8(), in.u8()};
  const int regions = in.u8() % 8;  // more than 5 is refused
  for (int i = 0; i < regions; ++i) {
    const Box box{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
    if (i == 0 && (flags & 2)) {
      options.compareRegion = box;
    } else {
      options.ignoreRegions.push_back(box);
    }
  }
  const std::uint8_t* rest = data + std::min(in.at, size);
  const std::size_t restSize = size - std::min(in.at, size);

  std::vector<std::uint8_t> a, b;
  if ((mode & 0x40) && !(mode & 0x80)) {
    // Buffers exactly as large as claimed.
    a = fill(rest, restSize, static_cast<std::size_t>(dims[0] * dims[1] * 4));
    b = fill(rest + restSize / 2, restSize - restSize / 2,
             static_cast<std::size_t>(dims[2] * dims[3] * 4));
  } else {
    const std::size_t split = restSize * (mode & 0x3f) / 63;
    a.assign(rest, rest + split);
    b.assign(rest + split, rest + restSize);
  }
  const PixelsView original{a.data(), a.size(), dims[0], dims[1]};
  const PixelsView modified{b.data(), b.size(), dims[2], dims[3]};

  const Outcome<PixelDiff> run = runPixelDiff(original, modified, options);
  if (run.ok()) {
    const CompareResult& c = run.value.comparison;
    check(c.changedPixels >= 0 && c.changedPixels <= c.totalPixels);
    check(c.diff.rgba.size() == static_cast<std::size_t>(c.totalPixels) * 4);
    check(c.misMatchPercentage >= 0 && c.misMatchPercentage <= 100);
    check(run.value.areas.size() <= kMaxAreas);
  } else {
    check(!run.error.empty());
  }
  const Outcome<AreaResult> found = findChangedAreas(original, modified, options);
  if (found.ok()) {
    for (const ChangedArea& area : found.value.areas) {
      check(area.box.left >= 0 && area.box.top >= 0 && area.box.right <= found.value.width &&
            area.box.bottom <= found.value.height && area.box.left < area.box.right &&
            area.box.top < area.box.bottom && area.pixels <= area.box.area());
    }
  }
  const auto crops = changedAreaCrops(original, modified, options, 1 + flags % 4);
  if (crops.ok()) {
    for (const AreaCrop& crop : crops.value) {
      check(crop.original.width <= kCropLongestSide && crop.original.height <= kCropLongestSide);
      check(crop.original.rgba.size() == crop.modified.rgba.size());
    }
  }
  return 0;
}
