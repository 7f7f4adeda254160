/*
 * Tests decoding, encoding and size reading of PNG and JPEG files that are built in memory.
 * sample() supplies repeatable pixels, and encode() and progressiveJpegClaiming() turn them into
 * files through libspng and libjpeg. The tests then compare decoded pixels with the originals, or
 * damage the bytes and header fields and expect a particular refusal. PNG is lossless, so its
 * round trips are compared byte for byte, while the JPEG tests look at sizes and errors.
 */
#include "codec/image_files.h"

#include <gtest/gtest.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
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
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // Blocks of 8 x 8 pixels, with noise on every third diagonal of blocks. Block (0, 0) is
      // noisy, so a 1 x 1 sample is pure noise.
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
    // Copies 3 of each 4 bytes for RGB. SPNG_FMT_PNG below means the pixels are already in the
    // file's own layout, so the bytes per pixel must agree with color_type.
    pixels.insert(pixels.end(), p.rgba.begin() + i, p.rgba.begin() + i + (rgb ? 3 : 4));
  }
  EXPECT_EQ(
      spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  std::size_t length = 0;
  int err = 0;
  // libspng hands this buffer over to the caller, who releases it with free() once the bytes are
  // copied.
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
    // The rgb flag doubles as the opaque flag: an RGB file stores no alpha, so the comparison with
    // the sample can hold only when its alpha is 255 throughout.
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
  // Interlacing must make the fast path decline with kNotHandled rather than report an error, and
  // the general decoder must then return the same pixels.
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
  // Byte 60 lies past the 8-byte signature and the 25-byte IHDR chunk, and the last 20 bytes
  // include the 12-byte IEND chunk, so the damage falls between them.
  for (std::size_t i = 60; i < flipped.size() - 20; i += 7) flipped[i] ^= 0x5a;
  EXPECT_FALSE(decodeImage(flipped.data(), flipped.size()).ok());
  for (std::size_t n = 0; n < png.size(); n += 3) {
    const Outcome<Picture> cut = decodeImage(png.data(), n);
    // A cut file may fail or decode; if it decodes, the picture must still have its full 30 x 30
    // size.
    if (cut.ok()) EXPECT_EQ(cut.value.rgba.size(), 30u * 30 * 4);
  }
}

TEST(ImageFiles, HugeClaimedSizeWithLittleDataIsRefusedBeforeAllocating) {
  std::vector<std::uint8_t> png = encode(sample(4, 4, false), false);
  // IHDR width and height (big-endian) at bytes 16..23: 16384 x 16384.
  const std::uint8_t huge[8] = {0, 0, 0x40, 0, 0, 0, 0x40, 0};
  // 16384 x 16384 is 2^28 pixels, exactly kMaxPixels and so not above it. The expected refusal
  // therefore rests on how little data the file holds, not on the pixel limit.
  std::copy(huge, huge + 8, png.begin() + 16);
  const Outcome<Picture> decoded = decodeImage(png.data(), png.size());
  EXPECT_EQ(decoded.error, "PNG image data too short for its size");
}

// A small progressive JPEG (grey or 4:4:4 colour) whose frame header then
// claims width x height.
std::vector<std::uint8_t> progressiveJpegClaiming(bool colour, std::uint16_t width,
                                                  std::uint16_t height) {
  const Picture p = sample(8, 8, true);
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the output itself and updates both variables; the caller
  // frees it after the copy below.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  // The order matters: jpeg_set_defaults picks the colour space and sampling that are overridden
  // here, and jpeg_simple_progression builds its scans from the final component count.
  if (!colour) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  for (int c = 0; c < info.num_components; ++c) {
    // Factors of 1 for every component turn off the chroma subsampling that the defaults would
    // apply to colour.
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&p.rgba[info.next_scanline * 8 * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  // Frame header (SOF2): marker, length, precision, then height and width.
  for (std::size_t i = 2; i + 9 < out.size(); i += 2 + (out[i + 2] << 8 | out[i + 3])) {
    if (out[i + 1] == 0xc2) {
      // Both sizes are big-endian, and height comes before width. Only these four bytes change;
      // the scans still describe 8 x 8 pixels.
      out[i + 5] = height >> 8;
      out[i + 6] = height & 0xff;
      out[i + 7] = width >> 8;
      out[i + 8] = width & 0xff;
      return out;
    }
  }
  ADD_FAILURE() << "no progressive frame header";
  return out;
}

TEST(ImageFiles, HugeClaimedJpegIsRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    bool colour;
    std::uint16_t width, height;
  };
  const Case cases[] = {
      // More pixels than any picture may have: refused on the header alone.
      {"grey 30000 x 30000", false, 30000, 30000},
      {"colour 20000 x 20000", true, 20000, 20000},
      // Allowed pixels, but a progressive file keeps all its coefficients
      // (1.5 GB here): refused by libjpeg's memory limit.
      {"colour 16000 x 16000", true, 16000, 16000},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> jpeg = progressiveJpegClaiming(c.colour, c.width, c.height);
    const Outcome<Size> claimed = readImageSize(jpeg.data(), jpeg.size());
    // Reading the size must succeed even for pictures that decoding refuses, which also proves
    // that the header was patched as intended.
    ASSERT_TRUE(claimed.ok()) << c.name << ": " << claimed.error;
    EXPECT_EQ(claimed.value, (Size{c.width, c.height})) << c.name;
    EXPECT_EQ(decodeImage(jpeg.data(), jpeg.size()).error, "picture too large") << c.name;
  }
  // The same small file with its own size decodes.
  const std::vector<std::uint8_t> small = progressiveJpegClaiming(true, 8, 8);
  // This is the control case: it shows that the refusals above come from the claimed size and not
  // from the way the file is built.
  const Outcome<Picture> decoded = decodeImage(small.data(), small.size());
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.value.width, 8);
}

TEST(ImageFiles, SizeIsReadFromTheHeaderAlone) {
  const std::vector<std::uint8_t> png = encode(sample(21, 13, false), false);
  const Outcome<Size> size = readImageSize(png.data(), png.size());
  ASSERT_TRUE(size.ok()) << size.error;
  EXPECT_EQ(size.value, (Size{21, 13}));
  // Header only: the pixel data is never looked at.
  EXPECT_TRUE(readImageSize(png.data(), 33).ok());
  // 20 bytes end inside IHDR, after the width and before the height.
  EXPECT_FALSE(readImageSize(png.data(), 20).ok());
  const std::uint8_t text[] = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_EQ(readImageSize(text, sizeof text).error, "not a PNG or JPEG file");
}

TEST(ImageFiles, EncodedPngDecodesBack) {
  const Picture p = sample(33, 9, false);
  // Transparent and noisy pixels are included, so encodePng must keep alpha and colour bytes
  // exactly.
  const auto png = encodePng(p.view());
  ASSERT_TRUE(png.ok()) << png.error;
  const Outcome<Picture> back = decodeImage(png.value.data(), png.value.size());
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(back.value.rgba == p.rgba);
}

}  // namespace
}  // namespace jx::image
