#include "codec/image_files.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdlib>
#include <random>

#include "codec/png_fast.h"

namespace jx::image {
namespace {

// A noisy picture with smooth parts, so that an encoder trying every filter uses them all.
Picture sample(int width, int height, bool opaque) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool noisy = (x / 8 + y / 8) % 3 == 0;
      q[0] = static_cast<std::uint8_t>(noisy ? random() : x * 3);
      q[1] = static_cast<std::uint8_t>(noisy ? random() : y * 5);
      q[2] = static_cast<std::uint8_t>(noisy ? random() : x + y);
      q[3] = opaque ? 255 : static_cast<std::uint8_t>(noisy ? random() : 200);
    }
  }
  return p;
}

// PNG bytes written by libspng with every filter allowed; RGB drops alpha.
std::vector<std::uint8_t> encode(const Picture& p, bool rgb, bool interlaced = false) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_ALL);
  spng_ihdr ihdr{};
  ihdr.width = p.width;
  ihdr.height = p.height;
  ihdr.bit_depth = 8;
  ihdr.color_type = rgb ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  ihdr.interlace_method = interlaced ? 1 : 0;
  spng_set_ihdr(ctx, &ihdr);
  std::vector<std::uint8_t> pixels;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    pixels.insert(pixels.end(), p.rgba.begin() + i, p.rgba.begin() + i + (rgb ? 3 : 4));
  }
  EXPECT_EQ(
      spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  std::size_t length = 0;
  int err = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &err));
  std::vector<std::uint8_t> out(buffer, buffer + length);
  std::free(buffer);
  spng_ctx_free(ctx);
  return out;
}

TEST(ImageFiles, FastPngPathMatchesTheEncodedPixels) {
  struct Case {
    const char* name;
    int width, height;
    bool rgb;
  };
  for (const Case& c : {Case{"rgba", 61, 37, false}, Case{"rgb", 61, 37, true},
                        Case{"one pixel rgb", 1, 1, true}, Case{"one column", 1, 40, false}}) {
    const Picture p = sample(c.width, c.height, c.rgb);
    const std::vector<std::uint8_t> png = encode(p, c.rgb);
    Picture fast;
    std::string error;
    ASSERT_EQ(decodePngFast(png.data(), png.size(), fast, error), FastPng::kDecoded) << c.name;
    EXPECT_EQ(fast.width, c.width);
    EXPECT_EQ(fast.height, c.height);
    EXPECT_TRUE(fast.rgba == p.rgba) << c.name;
  }
}

TEST(ImageFiles, OtherLayoutsGoThroughTheGeneralDecoder) {
  const Picture p = sample(20, 11, false);
  const std::vector<std::uint8_t> png = encode(p, false, true);
  Picture fast;
  std::string error;
  EXPECT_EQ(decodePngFast(png.data(), png.size(), fast, error), FastPng::kNotHandled);
  const Outcome<Picture> decoded = decodeImage(png.data(), png.size());
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_TRUE(decoded.value.rgba == p.rgba);
}

TEST(ImageFiles, DamagedPngIsAnErrorNotACrash) {
  const Picture p = sample(30, 30, false);
  std::vector<std::uint8_t> png = encode(p, false);
  // Flip bytes inside the compressed stream; cut the file at every length.
  std::vector<std::uint8_t> flipped = png;
  for (std::size_t i = 60; i < flipped.size() - 20; i += 7) flipped[i] ^= 0x5a;
  EXPECT_FALSE(decodeImage(flipped.data(), flipped.size()).ok());
  for (std::size_t n = 0; n < png.size(); n += 3) {
    const Outcome<Picture> cut = decodeImage(png.data(), n);
    if (cut.ok()) EXPECT_EQ(cut.value.rgba.size(), 30u * 30 * 4);
  }
}

TEST(ImageFiles, HugeClaimedSizeWithLittleDataIsRefusedBeforeAllocating) {
  std::vector<std::uint8_t> png = encode(sample(4, 4, false), false);
  // IHDR width and height (big-endian) at bytes 16..23: 16384 x 16384.
  const std::uint8_t huge[8] = {0, 0, 0x40, 0, 0, 0, 0x40, 0};
  std::copy(huge, huge + 8, png.begin() + 16);
  const Outcome<Picture> decoded = decodeImage(png.data(), png.size());
  EXPECT_EQ(decoded.error, "PNG image data too short for its size");
}

TEST(ImageFiles, EncodedPngDecodesBack) {
  const Picture p = sample(33, 9, false);
  const auto png = encodePng(p.view());
  ASSERT_TRUE(png.ok()) << png.error;
  const Outcome<Picture> back = decodeImage(png.value.data(), png.value.size());
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(back.value.rgba == p.rgba);
}

}  // namespace
}  // namespace jx::image
