// Arbitrary bytes -> the PNG/JPEG decoder of the command-line driver must decode
// them or report an error, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codec/image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const jx::image::Outcome<jx::image::Picture> picture = jx::image::decodeImage(data, size);
  if (picture.ok()) {
    const auto& p = picture.value;
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) {
      std::abort();
    }
  } else if (picture.error.empty()) {
    std::abort();
  }
  return 0;
}
