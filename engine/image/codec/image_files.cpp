/*
 * Reads PNG and JPEG data into RGBA pictures, reads just their size, and writes pictures as PNG.
 * The format is chosen by the leading bytes, not the file name. Claimed sizes are checked before
 * pixel memory is reserved on the libspng and libjpeg paths. Failures travel as messages in an
 * Outcome, or as a plain string from writePngFile; libjpeg's own errors are turned into such
 * messages by a long jump.
 */
#include "image_files.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <spng.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "pixel_options.h"
#include "png_fast.h"

namespace jx::image {
namespace {

// Working memory libjpeg may take beyond the decoded picture (a progressive
// file keeps every coefficient of the picture until its last scan).
constexpr long kJpegWorkBytes = 512L << 20;

// Frees the context on each return path, including the early failures.
struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Spng = std::unique_ptr<spng_ctx, SpngFree>;

Outcome<Picture> decodePng(const std::uint8_t* data, std::size_t size) {
  using Result = Outcome<Picture>;
  {
    Result fast;
    // The fast decoder goes first. A corrupt file is reported at once; libspng takes over just for
    // files the fast decoder does not handle.
    switch (decodePngFast(data, size, fast.value, fast.error)) {
      case FastPng::kDecoded:
        return fast;
      case FastPng::kCorrupt:
        return Result::failure(fast.error);
      case FastPng::kNotHandled:
        break;
    }
  }
  Spng ctx(spng_ctx_new(0));
  if (!ctx) return Result::failure("out of memory");
  // The limits have to be set before the header is read, so that an oversized side already fails
  // in spng_get_ihdr.
  spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(kMaxSide),
                        static_cast<std::uint32_t>(kMaxSide));
  // At most 64 MiB for a single chunk and 256 MiB for all stored chunks.
  spng_set_chunk_limits(ctx.get(), 64u << 20, 256u << 20);
  spng_set_png_buffer(ctx.get(), data, size);
  spng_ihdr ihdr{};
  if (int err = spng_get_ihdr(ctx.get(), &ihdr)) return Result::failure(spng_strerror(err));
  // Both sides can be within their limit while the area is not. The product is taken in 64 bits so
  // that it cannot wrap.
  if (std::int64_t{ihdr.width} * ihdr.height > kMaxPixels) {
    return Result::failure("picture too large");
  }
  std::size_t bytes = 0;
  if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes)) {
    return Result::failure(spng_strerror(err));
  }
  Result out;
  out.value.width = static_cast<int>(ihdr.width);
  out.value.height = static_cast<int>(ihdr.height);
  out.value.rgba.resize(bytes);
  // SPNG_DECODE_TRNS carries transparency from a tRNS chunk into the alpha channel.
  if (int err = spng_decode_image(ctx.get(), out.value.rgba.data(), bytes, SPNG_FMT_RGBA8,
                                  SPNG_DECODE_TRNS)) {
    return Result::failure(spng_strerror(err));
  }
  return out;
}

// `mgr` must stay the first member: libjpeg hands back a pointer to it, which jpegFail casts to
// the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error handler does not return, so this stores the message and jumps
// back to the setjmp of the running call. Hitting the memory limit is reported like a picture that
// is too large.
void jpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  if (err->mgr.msg_code == JERR_NO_BACKING_STORE || err->mgr.msg_code == JERR_OUT_OF_MEMORY) {
    std::snprintf(err->message, sizeof err->message, "picture too large");
  } else {
    (*info->err->format_message)(info, err->message);
  }
  std::longjmp(err->jump, 1);
}

bool tooLarge(std::int64_t width, std::int64_t height) {
  return width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
}

// Replaces the default handler, which would count warnings and print messages to stderr.
void jpegQuiet(j_common_ptr, int) {}

// Kept free of objects with destructors between setjmp and longjmp, apart from
// `out`, which lives in this frame.
bool decodeJpegInto(const std::uint8_t* data, std::size_t size, Picture& out, std::string& error) {
  jpeg_decompress_struct info;
  JpegError err;
  // jpeg_std_error fills in every handler, so the two replacements come after it. All this
  // precedes jpeg_create_decompress, which can already report an error.
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  // The first pass returns 0 and goes on; an error in a later libjpeg call comes back here with a
  // nonzero value. It must be set before the first call that can fail.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    error = err.message;
    return false;
  }
  jpeg_create_decompress(&info);
  // The memory manager exists only once the decompressor has been created.
  info.mem->max_memory_to_use = kJpegWorkBytes;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Refused before libjpeg sets up its buffers for the claimed size.
  if (tooLarge(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    error = "picture too large";
    return false;
  }
  // Reading the header sets the defaults, and jpeg_start_decompress fixes the settings, so output
  // choices belong between the two.
  info.out_color_space = JCS_EXT_RGBA;
  info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&info);
  // The final output size is known only now. Four components are required because the row
  // arithmetic below assumes 4 bytes per pixel.
  if (tooLarge(info.output_width, info.output_height) || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    error = "picture too large";
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  while (info.output_scanline < info.output_height) {
    // Rows are decoded straight into the picture, one at a time; libjpeg advances output_scanline
    // itself.
    JSAMPROW row = &out.rgba[static_cast<std::size_t>(info.output_scanline) * out.width * 4];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Stops after the header, so no pixels are decoded, and reports the size without applying the
// limits of decodeJpegInto.
bool readJpegSize(const std::uint8_t* data, std::size_t size, Size& out, std::string& error) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    error = err.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  out = {info.image_width, info.image_height};
  jpeg_destroy_decompress(&info);
  return true;
}

// PNG stores numbers with the highest byte first. Each byte is widened before shifting, since a
// set top bit would not fit a signed int; the caller must ensure that 4 bytes are there.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

bool isPng(const std::uint8_t* data, std::size_t size) {
  return size >= 8 && std::memcmp(data, kPng, 8) == 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

}  // namespace

Outcome<Size> readImageSize(const std::uint8_t* data, std::size_t size) {
  using Result = Outcome<Size>;
  if (isPng(data, size)) {
    // After the 8 signature bytes come a 4-byte length, the 4-byte type and 13 bytes of header
    // data, so 29 bytes are needed. Width lies at offset 16 and height at 20.
    if (size < 8 + 8 + 13 || be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
      return Result::failure("PNG file without its header");
    }
    Result out;
    out.value = {be32(data + 16), be32(data + 20)};
    return out;
  }
  if (isJpeg(data, size)) {
    Result out;
    std::string error;
    if (!readJpegSize(data, size, out.value, error)) return Result::failure(error);
    return out;
  }
  return Result::failure("not a PNG or JPEG file");
}

Outcome<Picture> decodeImage(const std::uint8_t* data, std::size_t size) {
  if (isPng(data, size)) return decodePng(data, size);
  if (isJpeg(data, size)) {
    Outcome<Picture> out;
    std::string error;
    if (!decodeJpegInto(data, size, out.value, error)) return Outcome<Picture>::failure(error);
    return out;
  }
  return Outcome<Picture>::failure("not a PNG or JPEG file");
}

Outcome<std::vector<std::uint8_t>> readFileBytes(const std::string& path) {
  using Result = Outcome<std::vector<std::uint8_t>>;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result::failure("cannot open " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg gives -1 when the stream cannot report a position; without this test the cast would ask
  // for an enormous buffer.
  if (length < 0) return Result::failure("cannot read " + path);
  in.seekg(0);
  Result out;
  // An empty file is read successfully as an empty vector; decodeImage then refuses it as neither
  // PNG nor JPEG.
  out.value.resize(static_cast<std::size_t>(length));
  if (!in.read(reinterpret_cast<char*>(out.value.data()), length)) {
    return Result::failure("cannot read " + path);
  }
  return out;
}

Outcome<Picture> readImageFile(const std::string& path) {
  const Outcome<std::vector<std::uint8_t>> bytes = readFileBytes(path);
  if (!bytes.ok()) return Outcome<Picture>::failure(bytes.error);
  Outcome<Picture> out = decodeImage(bytes.value.data(), bytes.value.size());
  // Messages from readFileBytes already name the path, so it is added to decoding errors alone.
  if (!out.ok()) out.error = path + ": " + out.error;
  return out;
}

Outcome<std::vector<std::uint8_t>> encodePng(const PixelsView& picture) {
  using Result = Outcome<std::vector<std::uint8_t>>;
  // An empty string from checkPicture means the picture may be encoded.
  if (std::string error = checkPicture(picture, "difference"); !error.empty()) {
    return Result::failure(error);
  }
  Spng ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Result::failure("out of memory");
  // Options must be set before encoding starts. The lowest compression level and the single Sub
  // filter make encoding quick at the price of larger files.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(picture.width);
  ihdr.height = static_cast<std::uint32_t>(picture.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int err = spng_set_ihdr(ctx.get(), &ihdr)) return Result::failure(spng_strerror(err));
  // SPNG_FMT_PNG says that the pixels are already laid out as the header describes, 8-bit RGBA.
  // Finalising writes the closing chunk, without which the file would be incomplete.
  if (int err = spng_encode_image(ctx.get(), picture.data, picture.size, SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE)) {
    return Result::failure(spng_strerror(err));
  }
  std::size_t length = 0;
  int err = 0;
  // Taking the buffer passes its ownership from the context to this function, so it is copied and
  // then released with free.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (!buffer) return Result::failure(spng_strerror(err));
  Result out;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  out.value.assign(bytes, bytes + length);
  std::free(buffer);
  return out;
}

std::string writePngFile(const std::string& path, const PixelsView& picture) {
  // Encoding comes before opening, so a picture that cannot be encoded leaves an existing file
  // untouched.
  Outcome<std::vector<std::uint8_t>> png = encodePng(picture);
  if (!png.ok()) return png.error;
  std::ofstream out(path, std::ios::binary);
  if (!out) return "cannot write " + path;
  out.write(reinterpret_cast<const char*>(png.value.data()),
            static_cast<std::streamsize>(png.value.size()));
  if (!out) return "cannot write " + path;
  return {};
}

}  // namespace jx::image
