#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixel_memory.h"

namespace jx::image {

// Read-only RGBA picture: width * height pixels of 4 bytes, rows top to bottom.
struct PixelsView {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// An owned RGBA picture.
using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

struct Picture {
  int width = 0;
  int height = 0;
  PixelBytes rgba;

  PixelsView view() const { return {rgba.data(), rgba.size(), width, height}; }
};

// A box in picture pixels as the user drew it (may be fractional).
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// A box of whole pixels, right and bottom exclusive.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  std::int64_t area() const { return std::int64_t{right - left} * std::int64_t{bottom - top}; }
  bool operator==(const PixelBox&) const = default;
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

enum class DiffType {
  kMovement,
  kFlat,
  kFlatDifferenceIntensity,
  kMovementDifferenceIntensity,
  kDiffOnly
};
enum class Ignore { kLess, kColors, kAntialiasing, kAlpha };
enum class Sensitivity { kHighest, kHigh, kNormal, kLow, kLowest };

// Default bound on the memory one comparison may allocate.
inline constexpr std::int64_t kDefaultMaxMemoryBytes = std::int64_t{1} << 30;

struct Options {
  Rgb highlightColor{255, 0, 255};
  double transparency = 0.5;
  DiffType diffType = DiffType::kMovement;
  Ignore ignore = Ignore::kLess;
  Sensitivity sensitivity = Sensitivity::kNormal;
  bool resize = true;
  std::optional<Box> compareRegion;
  std::vector<Box> ignoreRegions;
  // A comparison needing more memory than this (canvas, drawings, difference
  // image, area search) is refused before anything is allocated.
  std::int64_t maxMemoryBytes = kDefaultMaxMemoryBytes;
};

struct Tolerances {
  int colour = 0;
  int brightness = 0;
  int alpha = 0;
  int contrast = 0;
};

struct Size {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool operator==(const Size&) const = default;
};

// diffBounds of a comparison; with no changed pixel left = width, top = height,
// right = bottom = 0.
struct Bounds {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  bool operator==(const Bounds&) const = default;
};

struct CompareResult {
  double misMatchPercentage = 0;
  std::int64_t mismatchHundredths = 0;  // misMatchPercentage * 100, exact
  std::int64_t changedPixels = 0;
  std::int64_t totalPixels = 0;
  bool isSameDimensions = true;
  Size dimensionDifference;
  Bounds diffBounds;
  Picture diff;  // one pixel per canvas pixel
};

// Whether a comparison paints its difference image (skipping it saves a full
// picture of memory when only the figures are wanted).
enum class DiffImage { kPaint, kSkip };

struct ChangedArea {
  PixelBox box;
  std::int64_t pixels = 0;
  double changed = 0;
};

struct AreaResult {
  int width = 0;
  int height = 0;
  std::vector<ChangedArea> areas;
};

struct AreaCrop {
  PixelBox box;
  Picture original;
  Picture modified;
};

// A value or an error message; engine code reports failures this way, never by throwing.
template <class T>
struct Outcome {
  T value{};
  std::string error;

  bool ok() const { return error.empty(); }
  static Outcome failure(std::string message) {
    Outcome out;
    out.error = std::move(message);
    return out;
  }
};

}  // namespace jx::image
