// In-process timing of the pixel engine on raw RGBA files made by make-inputs.mjs.
// usage: jx_image_bench ORIGINAL.rgba MODIFIED.rgba WIDTH HEIGHT [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "pixel_compare.h"
#include "pixel_diff.h"

namespace {
// Reads the whole file as bytes; one that can't be opened gives an empty vector.
std::vector<std::uint8_t> slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: jx_image_bench ORIGINAL.rgba MODIFIED.rgba WIDTH HEIGHT [RUNS]\n", stderr);
    return 2;
  }
  const auto a = slurp(argv[1]);
  const auto b = slurp(argv[2]);
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  const int runs = argc > 5 ? std::atoi(argv[5]) : 9;
  // The views are built on the vectors' own storage, so a and b must stay alive and unchanged
  // while the runs last.
  const jx::image::PixelsView o{a.data(), a.size(), w, h};
  const jx::image::PixelsView m{b.data(), b.size(), w, h};
  std::vector<double> compareMs, fullMs;
  std::int64_t changed = 0;
  std::size_t areas = 0;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    auto c = jx::image::comparePixels(o, m, {});
    // One clock reading ends the first measurement and starts the second, so the two calls are
    // timed separately within the same run.
    auto t1 = std::chrono::steady_clock::now();
    auto d = jx::image::runPixelDiff(o, m, {});
    auto t2 = std::chrono::steady_clock::now();
    // Checked after the last clock reading, so error handling adds nothing to either time. A
    // failure in any run ends the program without printing results.
    if (!c.ok() || !d.ok()) {
      std::fprintf(stderr, "%s%s\n", c.error.c_str(), d.error.c_str());
      return 1;
    }
    // Overwritten on each pass: the printed counts come from the last run.
    changed = d.value.comparison.changedPixels;
    areas = d.value.areas.size();
    compareMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    fullMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  // Sorting puts the median at index size / 2: the fifth of nine times, or the upper of the two
  // middle ones for an even count.
  std::sort(compareMs.begin(), compareMs.end());
  std::sort(fullMs.begin(), fullMs.end());
  std::printf(
      "{\"compareMs\": %.1f, \"compareAndAreasMs\": %.1f, \"changedPixels\": %lld, \"areas\": "
      "%zu}\n",
      compareMs[compareMs.size() / 2], fullMs[fullMs.size() / 2], static_cast<long long>(changed),
      areas);
  return 0;
}
