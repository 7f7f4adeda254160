/*
 * Builds RGBA pictures in memory for the tests, reads single pixels and hashes whole buffers.
 * pictureFromJson fills a picture, paints the rectangles in list order and applies the noise last,
 * so later steps overwrite earlier ones. The helpers share one layout: rows from top to bottom,
 * four bytes per pixel, no padding between rows.
 */
#include "pixel_case_picture.h"

#include <algorithm>

namespace jx::image::testing {

Picture filled(int width, int height, Rgb colour, std::uint8_t alpha) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  paintRect(p, 0, 0, width, height, colour, alpha);
  return p;
}

// Clips to the picture: x = -3 with w = 5 paints columns 0 and 1. Pixels are replaced, alpha
// included, not blended.
void paintRect(Picture& picture, int x, int y, int w, int h, Rgb colour, std::uint8_t alpha) {
  for (int yy = std::max(0, y); yy < std::min(picture.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(picture.width, x + w); ++xx) {
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(yy) * picture.width + xx) * 4];
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
      p[3] = alpha;
    }
  }
}

// There is no bounds check, so x and y must lie inside the picture. The pointer is into the
// picture's own buffer.
const std::uint8_t* pixelAt(const Picture& picture, int x, int y) {
  return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

std::uint32_t fnv1a(const PixelBytes& bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

Picture pictureFromJson(const nlohmann::json& d) {
  auto rgba = [](const nlohmann::json& c) {
    return std::pair<Rgb, std::uint8_t>{
        Rgb{c[0].get<std::uint8_t>(), c[1].get<std::uint8_t>(), c[2].get<std::uint8_t>()},
        c[3].get<std::uint8_t>()};
  };
  const auto [fill, fillAlpha] = rgba(d.at("fill"));
  Picture p = filled(d.at("size")[0].get<int>(), d.at("size")[1].get<int>(), fill, fillAlpha);
  for (const auto& r : d.value("rects", nlohmann::json::array())) {
    const auto [colour, alpha] = rgba(r[4]);
    paintRect(p, r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>(), colour, alpha);
  }
  if (d.contains("noise")) {
    // xorshift32; each byte is replaced with a chance of `amount` percent.
    std::uint32_t x = d["noise"].at("seed").get<std::uint32_t>();
    const std::uint32_t amount = d["noise"].at("amount").get<std::uint32_t>();
    // The state advances once per byte, alpha included, whether or not the byte is replaced;
    // skipping a byte would change the noise after it.
    for (std::uint8_t& byte : p.rgba) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      if (x % 100 < amount) byte = static_cast<std::uint8_t>((x >> 8) & 255);
    }
  }
  return p;
}

}  // namespace jx::image::testing
