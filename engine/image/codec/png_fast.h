#pragma once

#include <cstdint>
#include <string>

#include "pixel_types.h"

namespace jx::image {

enum class FastPng { kDecoded, kNotHandled, kCorrupt };

// Decodes the common PNG layouts (8-bit RGB without a transparent colour, 8-bit
// RGBA, not interlaced) with libdeflate in one pass; anything else is left to the
// general decoder (kNotHandled).
FastPng decodePngFast(const std::uint8_t* data, std::size_t size, Picture& out, std::string& error);

}  // namespace jx::image
