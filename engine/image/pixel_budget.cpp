/*
 * Estimates from picture sizes alone how many bytes a run allocates, and words the refusal when a
 * limit is passed. The estimates build on each other: the area search is a term of both the
 * comparison and the crops. They mirror the buffers the run creates, so a new buffer there needs a
 * term here.
 */
#include "pixel_budget.h"

#include <algorithm>

#include "pixel_areas.h"
#include "pixel_crops.h"
#include "pixel_resample.h"

namespace jx::image {
namespace {

constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;

std::int64_t pictureBytes(Size size) { return size.width * size.height * 4; }

// Equal sizes cost nothing, because no picture is drawn anew.
std::int64_t drawnBytes(Size from, Size to) {
  return from == to ? 0 : resampleBytes(from.width, from.height, to.width, to.height);
}

}  // namespace

std::int64_t areaSearchBytes(Size original, Size modified) {
  const int cell =
      areaCellSize(static_cast<int>(original.width), static_cast<int>(original.height));
  // Partial cells at the right and bottom edges count whole: a width of 1000 with cells of 16
  // gives 63 columns.
  const std::int64_t cells =
      ((original.width + cell - 1) / cell) * ((original.height + cell - 1) / cell);
  // Per cell: its counts, its group and at most one place on the grouping stack.
  const std::int64_t perCell = 40 + 2 * std::int64_t{sizeof(int)};
  return drawnBytes(modified, original) + cells * perCell;
}

std::int64_t pixelDiffBytes(Size original, Size modified, const Options& options, DiffImage image) {
  std::int64_t bytes = 0;
  Size drawn = modified;
  if (options.resize && modified != original) {
    bytes += drawnBytes(modified, original);
    drawn = original;
  }
  // 100x50 against 80x60 without resizing gives a 100x60 canvas, so both pictures need an extended
  // copy of 24000 bytes.
  const Size canvas{std::max(original.width, drawn.width), std::max(original.height, drawn.height)};
  if (original != canvas) bytes += pictureBytes(canvas);
  if (drawn != canvas) bytes += pictureBytes(canvas);
  if (image == DiffImage::kPaint) bytes += pictureBytes(canvas);
  // The area search reuses the canvas's drawing when it is at the original's size.
  bytes += areaSearchBytes(original, drawn == original ? original : modified);
  return bytes;
}

std::int64_t areaCropsBytes(Size original, Size modified, int count) {
  const std::int64_t crops = std::clamp<std::int64_t>(count, 0, kMaxAreas);
  const std::int64_t largest =
      std::min(pictureBytes(original), std::int64_t{kCropLongestSide} * kCropLongestSide * 4);
  // Kept crops, plus one box cut at full size and drawn smaller at a time.
  return areaSearchBytes(original, modified) + crops * 2 * largest + 2 * pictureBytes(original);
}

std::string canvasError(Size original, Size modified, const Options& options) {
  const Size drawn = options.resize ? original : modified;
  // The sides are maximised separately, so the canvas can exceed both pictures: 1000x10000 and
  // 10000x1000 give 100 million pixels from 10 million each.
  const std::int64_t width = std::max(original.width, drawn.width);
  const std::int64_t height = std::max(original.height, drawn.height);
  if (width * height > kMaxPixels) return "The comparison canvas would be too large.";
  return {};
}

std::string memoryError(std::int64_t bytes, std::int64_t limit) {
  if (bytes <= limit) return {};
  // Rounds up, so one byte over a 512 MB limit reads as 513 MB.
  auto megabytes = [](std::int64_t n) { return std::to_string((n + kMegabyte - 1) / kMegabyte); };
  return "These pictures are too large to compare: the comparison needs about " + megabytes(bytes) +
         " MB, the limit is " + megabytes(limit) + " MB.";
}

}  // namespace jx::image
