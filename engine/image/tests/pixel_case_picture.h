#pragma once

#include <nlohmann/json.hpp>

#include "pixel_types.h"

namespace jx::image::testing {

// {size: [w, h], fill: rgba, rects: [[x, y, w, h, rgba], ...], noise: {seed, amount}}
Picture pictureFromJson(const nlohmann::json& description);

// A w x h picture filled with one colour.
Picture filled(int width, int height, Rgb colour, std::uint8_t alpha = 255);
void paintRect(Picture& picture, int x, int y, int w, int h, Rgb colour, std::uint8_t alpha = 255);
// FNV-1a of the bytes, to compare whole pictures across builds.
std::uint32_t fnv1a(const PixelBytes& bytes);
const std::uint8_t* pixelAt(const Picture& picture, int x, int y);

}  // namespace jx::image::testing
