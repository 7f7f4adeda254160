#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pixel_types.h"

namespace jx::image {

// Largest picture or comparison canvas accepted, in pixels and per side.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
inline constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;
inline constexpr std::size_t kMaxIgnoreRegions = 5;

std::optional<DiffType> parseDiffType(std::string_view name);
std::optional<Ignore> parseIgnore(std::string_view name);
std::optional<Sensitivity> parseSensitivity(std::string_view name);
// "#RRGGBB" (either case).
std::optional<Rgb> parseHexColor(std::string_view text);

std::string_view diffTypeName(DiffType type);
std::string_view ignoreName(Ignore ignore);
std::string_view sensitivityName(Sensitivity sensitivity);

double sensitivityMultiplier(Sensitivity sensitivity);
Tolerances tolerancesFor(Ignore ignore, Sensitivity sensitivity);

// A memory limit given as a number of bytes (at least 1), kept within int64.
std::int64_t memoryLimit(double bytes);

// Empty when the options are usable, else the reason.
std::string checkOptions(const Options& options);
// Empty when the view holds width * height RGBA pixels within the limits, else the reason.
// `side` names the picture in the message ("original", "modified").
std::string checkPicture(const PixelsView& picture, std::string_view side);

}  // namespace jx::image
