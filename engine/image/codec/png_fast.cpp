/*
 * Decodes simple 8-bit PNGs by inflating the whole picture into the output buffer and reworking it
 * there. The header and the chunk list are examined first, and whatever falls outside the
 * supported layout returns kNotHandled before the output is touched. After inflation each row's
 * filter is undone from top to bottom, because a row may depend on the one above. RGBA rows are
 * then closed up over their filter bytes, while RGB rows are widened from the last row back to the
 * first.
 */
#include "png_fast.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "pixel_options.h"

namespace jx::image {
namespace {

// PNG stores its integers with the high byte first. Widening before the shift keeps a top byte of
// 128 or more from overflowing a signed int.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

struct Inflater {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Picks whichever of left (a), up (b) and upper left (c) lies closest to a + b - c. For 10, 20 and
// 12 the estimate is 18, the distances are 8, 2 and 6, and 20 is returned. Ties must go to a, then
// b, as PNG defines it, or the restored bytes would differ.
inline std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

// Reverses one row's filter in place; `prev` is the unfiltered row above or null.
template <int bpp>
bool unfilter(int type, std::uint8_t* row, const std::uint8_t* prev, std::size_t n) {
  // Sums wrap modulo 256 as the format requires. Working from left to right means row[i - bpp] is
  // already restored when it is read, and the first bpp bytes count their missing left neighbour
  // as zero.
  switch (type) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (prev) {
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
      }
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        // The average is taken in int, so 200 and 100 give 150 without losing the carry.
        const int left = i >= bpp ? row[i - bpp] : 0;
        const int up = prev ? prev[i] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
      }
      return true;
    case 4:
      if (!prev) {  // Paeth with no row above is Sub
        for (std::size_t i = bpp; i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return true;
      }
      // With nothing to the left, a and c are zero and the predictor always equals the byte above.
      for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
      for (std::size_t i = bpp; i < n; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

FastPng decodePngFast(const std::uint8_t* data, std::size_t size, Picture& out,
                      std::string& error) {
  // Eight signature bytes plus the 25 of an IHDR chunk: length, type, 13 bytes of data and
  // checksum.
  if (size < 8 + 25) return FastPng::kNotHandled;
  const std::uint8_t* p = data + 8;
  const std::uint8_t* end = data + size;
  if (be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0) return FastPng::kNotHandled;
  const std::uint32_t width = be32(p + 8), height = be32(p + 12);
  const int depth = p[16], colourType = p[17], interlace = p[20];
  if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0 || p[18] != 0 ||
      p[19] != 0) {
    return FastPng::kNotHandled;
  }
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      std::int64_t{width} * height > kMaxPixels) {
    return FastPng::kNotHandled;
  }
  const int bpp = colourType == 6 ? 4 : 3;

  // Gather the compressed stream.
  std::vector<std::uint8_t> joined;
  const std::uint8_t* stream = nullptr;
  std::size_t streamSize = 0;
  int idatChunks = 0;
  bool ended = false;
  for (p += 25; p + 12 <= end;) {
    const std::uint32_t length = be32(p);
    // The loop condition guarantees at least 12 bytes, so the subtraction cannot wrap. A chunk
    // running past the end stops the walk with ended still false, which leads to kNotHandled.
    if (length > static_cast<std::size_t>(end - p) - 12) break;
    const std::uint8_t* type = p + 4;
    const std::uint8_t* body = p + 8;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (++idatChunks == 1) {
        stream = body;
        streamSize = length;
      } else {
        // A single IDAT chunk is read where it lies; only a second one makes the first be copied
        // into joined.
        if (idatChunks == 2) joined.assign(stream, stream + streamSize);
        joined.insert(joined.end(), body, body + length);
      }
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      return FastPng::kNotHandled;  // a transparent colour key
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
      break;
    }
    p += 12 + std::size_t{length};
  }
  if (idatChunks == 0 || !ended) return FastPng::kNotHandled;
  if (idatChunks > 1) {
    // Taken only after the last insert, because growing the vector may move its storage.
    stream = joined.data();
    streamSize = joined.size();
  }

  // Deflate cannot expand more than about 1032:1; refuse before allocating a
  // huge buffer for a tiny file that claims a huge picture.
  if ((std::size_t{width} * bpp + 1) * height / 1032 > streamSize + 64) {
    // A 1000 by 1000 RGBA picture needs 4,001,000 raw bytes, which gives 3876 after the division,
    // so a stream shorter than 3812 bytes ends here.
    error = "PNG image data too short for its size";
    return FastPng::kCorrupt;
  }

  // Inflate straight into the output buffer, then unfilter each row and move it
  // down over the filter bytes; rows only ever move towards the start.
  const std::size_t rowBytes = std::size_t{width} * bpp;
  const std::size_t raw = (rowBytes + 1) * height;
  const std::size_t pixels = std::size_t{width} * height * 4;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // RGBA needs room for the filter bytes, and RGB for the wider pixels plus one spare row at the
  // end. A 2 by 2 RGB picture has 14 raw bytes and 16 final ones, so 23 are reserved.
  out.rgba.resize(std::max(raw, pixels) + (bpp == 3 ? rowBytes + 1 : 0));
  std::unique_ptr<libdeflate_decompressor, Inflater> inflater(libdeflate_alloc_decompressor());
  if (!inflater) {
    error = "out of memory";
    return FastPng::kCorrupt;
  }
  std::size_t actual = 0;
  if (libdeflate_zlib_decompress(inflater.get(), stream, streamSize, out.rgba.data(), raw,
                                 &actual) != LIBDEFLATE_SUCCESS ||
      actual != raw) {
    error = "corrupt PNG image data";
    return FastPng::kCorrupt;
  }
  std::uint8_t* base = out.rgba.data();
  if (bpp == 4) {
    const std::uint8_t* prev = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* src = base + y * (rowBytes + 1);
      const int filter = src[0];
      if (!unfilter<4>(filter, src + 1, prev, rowBytes)) {
        error = "corrupt PNG row filter";
        return FastPng::kCorrupt;
      }
      std::uint8_t* dst = base + y * rowBytes;
      // Source and target usually overlap, hence memmove. The next row must then use dst as its
      // row above, since the old place may have been overwritten.
      std::memmove(dst, src + 1, rowBytes);
      prev = dst;
    }
  } else {
    // RGB: unfilter in place (prev stays where it was), then expand from the end
    // so that no row is overwritten before it is read.
    const std::uint8_t* prev = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* src = base + y * (rowBytes + 1) + 1;
      if (!unfilter<3>(src[-1], src, prev, rowBytes)) {
        error = "corrupt PNG row filter";
        return FastPng::kCorrupt;
      }
      prev = src;
    }
    for (std::size_t y = height; y-- > 0;) {
      const std::uint8_t* src = base + y * (rowBytes + 1) + 1;
      std::uint8_t* dst = base + y * std::size_t{width} * 4;
      // Copy the row aside when expanding would overwrite it.
      std::uint8_t* spare = base + std::max(raw, pixels);
      // Row y is written no lower than the end of row y - 1, so only the row itself is at risk. At
      // width 2, row 1 is read from offsets 8 to 13 and written to 8 to 15, so it is copied aside
      // first.
      if (dst + std::size_t{width} * 4 > src && dst < src + rowBytes) {
        std::memcpy(spare, src, rowBytes);
        src = spare;
      }
      for (std::size_t x = width; x-- > 0;) {
        dst[x * 4 + 0] = src[x * 3 + 0];
        dst[x * 4 + 1] = src[x * 3 + 1];
        dst[x * 4 + 2] = src[x * 3 + 2];
        dst[x * 4 + 3] = 255;
      }
    }
  }
  // Cuts off the leftover filter-byte space or the spare row, leaving exactly four bytes per
  // pixel.
  out.rgba.resize(pixels);
  return FastPng::kDecoded;
}

}  // namespace jx::image
