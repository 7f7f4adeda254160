#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pixel_types.h"

namespace jx::image {

// Decodes PNG or JPEG bytes (told apart by their signature) to RGBA.
Outcome<Picture> decodeImage(const std::uint8_t* data, std::size_t size);
// The size a PNG or JPEG claims in its header, read without decoding.
Outcome<Size> readImageSize(const std::uint8_t* data, std::size_t size);

Outcome<std::vector<std::uint8_t>> readFileBytes(const std::string& path);
Outcome<Picture> readImageFile(const std::string& path);

// PNG encoding of an RGBA picture, favouring speed over size.
Outcome<std::vector<std::uint8_t>> encodePng(const PixelsView& picture);
// Empty on success, else the reason.
std::string writePngFile(const std::string& path, const PixelsView& picture);

}  // namespace jx::image
