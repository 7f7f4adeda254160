/*
 * Converts option names and colours between text and typed values, derives the numeric tolerances
 * of a comparison, and validates options and pictures. One table per enum serves both parsing and
 * naming, so the two directions stay in step. The parsers answer unknown text with nullopt, while
 * the two check functions return an empty string for success and a message otherwise.
 */
#include "pixel_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace jx::image {
namespace {

constexpr std::array<std::pair<std::string_view, DiffType>, 5> kDiffTypes{{
    {"movement", DiffType::kMovement},
    {"flat", DiffType::kFlat},
    {"flatDifferenceIntensity", DiffType::kFlatDifferenceIntensity},
    {"movementDifferenceIntensity", DiffType::kMovementDifferenceIntensity},
    {"diffOnly", DiffType::kDiffOnly},
}};

constexpr std::array<std::pair<std::string_view, Ignore>, 4> kIgnores{{
    {"ignoreLess", Ignore::kLess},
    {"ignoreColors", Ignore::kColors},
    {"ignoreAntialiasing", Ignore::kAntialiasing},
    {"ignoreAlpha", Ignore::kAlpha},
}};

constexpr std::array<std::pair<std::string_view, Sensitivity>, 5> kSensitivities{{
    {"highest", Sensitivity::kHighest},
    {"high", Sensitivity::kHigh},
    {"normal", Sensitivity::kNormal},
    {"low", Sensitivity::kLow},
    {"lowest", Sensitivity::kLowest},
}};

// Matching is exact and case-sensitive, so "Flat" does not find "flat".
template <class E, std::size_t N>
std::optional<E> lookup(const std::array<std::pair<std::string_view, E>, N>& table,
                        std::string_view name) {
  for (const auto& [text, value] : table) {
    if (text == name) return value;
  }
  return std::nullopt;
}

template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
  for (const auto& [text, v] : table) {
    if (v == value) return text;
  }
  // Reached only for a value that has no table entry; a new enumerator therefore needs one.
  return {};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool finite(const Box& box) {
  return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) &&
         std::isfinite(box.bottom);
}

}  // namespace

std::optional<DiffType> parseDiffType(std::string_view name) { return lookup(kDiffTypes, name); }
std::optional<Ignore> parseIgnore(std::string_view name) { return lookup(kIgnores, name); }
std::optional<Sensitivity> parseSensitivity(std::string_view name) {
  return lookup(kSensitivities, name);
}

// Reads six digits and joins them in pairs: "#FF8000" gives 15, 15, 8, 0, 0, 0 and so the colour
// 255, 128, 0. The length test comes first, which keeps the indexing below in range.
std::optional<Rgb> parseHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = hexDigit(text[i + 1]);
    if (v[i] < 0) return std::nullopt;
  }
  return Rgb{static_cast<std::uint8_t>(v[0] * 16 + v[1]),
             static_cast<std::uint8_t>(v[2] * 16 + v[3]),
             static_cast<std::uint8_t>(v[4] * 16 + v[5])};
}

std::string_view diffTypeName(DiffType type) { return nameOf(kDiffTypes, type); }
std::string_view ignoreName(Ignore ignore) { return nameOf(kIgnores, ignore); }
std::string_view sensitivityName(Sensitivity sensitivity) {
  return nameOf(kSensitivities, sensitivity);
}

double sensitivityMultiplier(Sensitivity sensitivity) {
  switch (sensitivity) {
    case Sensitivity::kHighest:
      return 0;
    case Sensitivity::kHigh:
      return 0.5;
    case Sensitivity::kNormal:
      return 1;
    case Sensitivity::kLow:
      return 2;
    case Sensitivity::kLowest:
      return 4;
  }
  return 1;
}

// Picks a base by ignore mode, then scales only colour and brightness by the sensitivity; alpha
// and contrast pass through unchanged. Antialiasing at low sensitivity gives colour 64, brightness
// 128, alpha 32 and contrast 96.
Tolerances tolerancesFor(Ignore ignore, Sensitivity sensitivity) {
  struct Base {
    int colour, brightness, alpha, contrast;
  };
  Base base{16, 16, 16, 240};
  switch (ignore) {
    case Ignore::kLess:
    // Both modes keep the default base, so the tolerances alone do not tell them apart.
    case Ignore::kColors:
      break;
    case Ignore::kAntialiasing:
      base = {32, 64, 32, 96};
      break;
    case Ignore::kAlpha:
      base = {16, 16, 255, 240};
      break;
  }
  const double m = sensitivityMultiplier(sensitivity);
  // Half rounds up; every product is a multiple of 0.5 and exact in binary.
  auto scaled = [m](int value) {
    const double v = std::floor(value * m + 0.5);
    // The cap takes effect for antialiasing at the lowest sensitivity, where brightness 64 * 4 =
    // 256 becomes 255.
    return v > 255 ? 255 : static_cast<int>(v);
  };
  return {scaled(base.colour), scaled(base.brightness), base.alpha, base.contrast};
}

std::int64_t memoryLimit(double bytes) {
  // Just under the int64 maximum of about 9.22e18, so a huge or infinite limit converts without
  // overflow.
  constexpr double kMost = 9e18;
  return static_cast<std::int64_t>(std::floor(std::min(bytes, kMost)));
}

std::string checkOptions(const Options& options) {
  // The finiteness test is needed because NaN would pass both range comparisons.
  if (!std::isfinite(options.transparency) || options.transparency < 0 ||
      options.transparency > 1) {
    return "transparency must be a number from 0 to 1.";
  }
  // Position and edge order are not checked: RegionMask clamps boxes to the picture and treats an
  // inverted one as covering nothing.
  if (options.compareRegion && !finite(*options.compareRegion)) {
    return "compareRegion must hold finite numbers.";
  }
  if (options.ignoreRegions.size() > kMaxIgnoreRegions) {
    return "At most 5 ignoreRegions are allowed.";
  }
  for (const Box& box : options.ignoreRegions) {
    if (!finite(box)) return "ignoreRegions must hold finite numbers.";
  }
  if (options.maxMemoryBytes <= 0) return "maxMemoryBytes must be a positive number of bytes.";
  return {};
}

std::string checkPicture(const PixelsView& picture, std::string_view side) {
  const std::string name(side);
  if (picture.width <= 0 || picture.height <= 0) {
    return "The " + name + " picture has no pixels.";
  }
  // The sides are tested before the product: two sides of at most 2^24 multiply to at most 2^48,
  // which fits int64.
  if (picture.width > kMaxSide || picture.height > kMaxSide ||
      picture.width * picture.height > kMaxPixels) {
    return "The " + name + " picture is too large.";
  }
  if (picture.data == nullptr) return "The " + name + " picture has no pixel data.";
  // At most 2^28 * 4 = 2^30 bytes after the limits above.
  const auto expected = static_cast<std::size_t>(picture.width * picture.height * 4);
  // The size must match exactly, so rows with padding at their end are refused as well as short
  // buffers.
  if (picture.size != expected) {
    return "The " + name + " picture should hold " + std::to_string(expected) +
           " bytes of RGBA pixels but holds " + std::to_string(picture.size) + ".";
  }
  return {};
}

}  // namespace jx::image
