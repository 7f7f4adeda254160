#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "codec/image_files.h"
#include "codec/pixel_json.h"
#include "commands.h"
#include "pixel_diff.h"

namespace jx::cli {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "juxtra-engine pixel: %s\n", message.c_str());
  return 2;
}

int run(int argc, char** argv);

}  // namespace

// pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png]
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

int run(int argc, char** argv) {
  std::string paths[2];
  int pathCount = 0;
  std::string optionsText;
  std::string outPath;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--options" || arg == "--out") {
      if (i + 1 >= argc) return fail(arg + " needs a value");
      (arg == "--options" ? optionsText : outPath) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return fail("unknown argument " + arg);
    } else if (pathCount < 2) {
      paths[pathCount++] = arg;
    } else {
      return fail("too many files (expected ORIGINAL MODIFIED)");
    }
  }
  if (pathCount < 2) {
    return fail("usage: juxtra-engine pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png]");
  }

  image::Options options;
  if (!optionsText.empty()) {
    const nlohmann::json parsed = nlohmann::json::parse(optionsText, nullptr, false);
    if (parsed.is_discarded()) return fail("--options is not valid JSON");
    image::Outcome<image::Options> read = image::optionsFromJson(parsed);
    if (!read.ok()) return fail(read.error);
    options = std::move(read.value);
  }

  // Decoding is the larger share of the time: both files at once.
  image::Outcome<image::Picture> modified;
  std::thread second([&] { modified = image::readImageFile(paths[1]); });
  image::Outcome<image::Picture> original = image::readImageFile(paths[0]);
  second.join();
  if (!original.ok()) return fail(original.error);
  if (!modified.ok()) return fail(modified.error);

  image::Outcome<image::PixelDiff> diff =
      image::runPixelDiff(original.value.view(), modified.value.view(), options,
                          outPath.empty() ? image::DiffImage::kSkip : image::DiffImage::kPaint);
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
