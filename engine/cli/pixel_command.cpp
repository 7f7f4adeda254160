/*
 * Compares two picture files and prints the result as one line of JSON, with an optional PNG of
 * the differences. Arguments and options are settled first, then both files are read and their
 * sizes taken from the encoded bytes, so that the memory needed can be checked before anything is
 * decoded. Decoding runs on two threads, which are joined before the comparison starts. Failures
 * are reported on stderr and return 2; the JSON goes to stdout last, so a failed run leaves none
 * there.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "codec/image_files.h"
#include "codec/pixel_json.h"
#include "commands.h"
#include "json_input.h"
#include "pixel_budget.h"
#include "pixel_diff.h"
#include "pixel_options.h"

namespace jx::cli {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "juxtra-engine pixel: %s\n", message.c_str());
  return 2;
}

int run(int argc, char** argv);

}  // namespace

// pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png] [--max-memory MB]
int runPixel(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("not enough memory for these pictures");
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

namespace {

constexpr const char* kUsage =
    "usage: juxtra-engine pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png] "
    "[--max-memory MB]";

// A positive number of megabytes, as bytes; 0 when the text is not one.
std::int64_t megabytes(const std::string& text) {
  char* end = nullptr;
  const double mb = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "512" gives 536870912 bytes before memoryLimit, while "100MB"
  // stops at the M and gives 0.
  if (text.empty() || *end != '\0' || !std::isfinite(mb) || mb <= 0) return 0;
  // Kept at 1 or more, since the caller reads 0 as invalid text and a tiny positive number must
  // not look like that.
  return std::max<std::int64_t>(1, image::memoryLimit(mb * 1048576.0));
}

bool plausible(const image::Size& s) {
  // The sides are bounded before they are multiplied, so the product is only formed from sides
  // within kMaxSide.
  return s.width > 0 && s.height > 0 && s.width <= image::kMaxSide && s.height <= image::kMaxSide &&
         s.width * s.height <= image::kMaxPixels;
}

int run(int argc, char** argv) {
  std::string paths[2];
  int pathCount = 0;
  std::string optionsText;
  std::string outPath;
  std::string memoryText;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--options" || arg == "--out" || arg == "--max-memory") {
      // The value is taken whatever it looks like, even with leading dashes, and ++i keeps it from
      // being read as a path. A repeated option keeps its last value.
      if (i + 1 >= argc) return fail(arg + " needs a value");
      (arg == "--options" ? optionsText : arg == "--out" ? outPath : memoryText) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return fail("unknown argument " + arg);
    } else if (pathCount < 2) {
      paths[pathCount++] = arg;
    } else {
      return fail("too many files (expected ORIGINAL MODIFIED)");
    }
  }
  if (pathCount < 2) return fail(kUsage);

  image::Options options;
  if (!optionsText.empty()) {
    nlohmann::json parsed;
    if (std::string error = parseJson(optionsText, parsed); !error.empty()) {
      return fail("--options is not valid JSON: " + error);
    }
    image::Outcome<image::Options> read = image::optionsFromJson(parsed);
    if (!read.ok()) return fail(read.error);
    options = std::move(read.value);
  }
  if (!memoryText.empty()) {
    // Set after the JSON options are read, so --max-memory replaces a limit that came from them.
    options.maxMemoryBytes = megabytes(memoryText);
    if (options.maxMemoryBytes == 0) return fail("--max-memory must be a positive number of MB");
  }
  const image::DiffImage paint =
      outPath.empty() ? image::DiffImage::kSkip : image::DiffImage::kPaint;

  image::Outcome<std::vector<std::uint8_t>> files[2];
  image::Size sizes[2];
  for (int i = 0; i < 2; ++i) {
    files[i] = image::readFileBytes(paths[i]);
    if (!files[i].ok()) return fail(files[i].error);
    const image::Outcome<image::Size> size =
        image::readImageSize(files[i].value.data(), files[i].value.size());
    if (!size.ok()) return fail(paths[i] + ": " + size.error);
    sizes[i] = size.value;
  }
  // The limit covers the decoded pictures too; sizes the decoder refuses
  // anyway are left to it.
  if (plausible(sizes[0]) && plausible(sizes[1])) {
    // Four bytes per decoded pixel: two pictures of 1000 x 1000 count 8000000 bytes, plus what the
    // comparison itself needs with or without painting.
    const std::int64_t needed = 4 * (sizes[0].width * sizes[0].height) +
                                4 * (sizes[1].width * sizes[1].height) +
                                image::pixelDiffBytes(sizes[0], sizes[1], options, paint);
    if (std::string error = image::memoryError(needed, options.maxMemoryBytes); !error.empty()) {
      // The final period goes because the sentence continues with the hint.
      if (error.back() == '.') error.pop_back();
      return fail(error + "; --max-memory MB sets the limit");
    }
  }

  // Decoding is the larger share of the time: both files at once.
  // (An exception must not leave the second thread.)
  auto decode = [&](int i) {
    image::Outcome<image::Picture> out;
    try {
      out = image::decodeImage(files[i].value.data(), files[i].value.size());
    } catch (const std::bad_alloc&) {
      out = image::Outcome<image::Picture>::failure("not enough memory for this picture");
    }
    // Swapping with an empty vector gives the encoded bytes back at once, where clear() would keep
    // the capacity. Each call touches only its own file's entry, so the two threads share no
    // written data here.
    std::vector<std::uint8_t>().swap(files[i].value);
    if (!out.ok()) out.error = paths[i] + ": " + out.error;
    return out;
  };
  image::Outcome<image::Picture> modified;
  std::thread second([&] { modified = decode(1); });
  image::Outcome<image::Picture> original = decode(0);
  // The join comes before both checks: the thread writes `modified`, and destroying a std::thread
  // that is still joinable ends the program. If both pictures fail, the original's error is the
  // one reported.
  second.join();
  if (!original.ok()) return fail(original.error);
  if (!modified.ok()) return fail(modified.error);

  image::Outcome<image::PixelDiff> diff =
      image::runPixelDiff(original.value.view(), modified.value.view(), options, paint);
  if (!diff.ok()) return fail(diff.error);

  if (!outPath.empty()) {
    if (std::string error = image::writePngFile(outPath, diff.value.comparison.diff.view());
        !error.empty()) {
      return fail(error);
    }
  }
  const std::string text = image::diffToJson(diff.value).dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace
}  // namespace jx::cli
