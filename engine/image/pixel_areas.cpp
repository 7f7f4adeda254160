/*
 * Finds the rectangles in which two pictures differ. Differing pixels are first tallied into a
 * grid of square cells, then cells with enough of them are joined into groups, and each group's
 * box is shrunk to the pixels counted inside it. Weak groups are dropped and the rest are capped
 * in number and sorted by position. Pictures of unequal size are brought to the original's size
 * first, so boxes are always in the original's coordinates.
 */
#include "pixel_areas.h"

#include <algorithm>
#include <cstring>

#include "pixel_budget.h"
#include "pixel_options.h"
#include "pixel_regions.h"
#include "pixel_resample.h"
#include "pixel_test.h"

namespace jx::image {
namespace {

// Counted pixels of one cell.
struct Cell {
  std::uint32_t count = 0;
  std::uint64_t sum = 0;  // kept values
  // The bounds mean something only once count is above zero.
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

struct Measure {
  bool byLuma;       // "ignoreColors": luma difference
  bool alphaCounts;  // alpha difference counted when nothing else was
  int threshold;     // counted when the difference is above this (luma: times 1000)
};

// Kept value of the pixel, or 0 when it is not counted.
inline int keptValue(const std::uint8_t* o, const std::uint8_t* m, const Measure& measure) {
  if (measure.byLuma) {
    // The weights add up to 1000, so d is a thousand times the luma difference, and the threshold
    // is scaled to match. A d of 300 over a threshold of 0 would round to 0, which means "not
    // counted", so it is raised to 1.
    const int d = std::abs(299 * (o[0] - m[0]) + 587 * (o[1] - m[1]) + 114 * (o[2] - m[2]));
    if (d > measure.threshold) return std::max(1, (d + 500) / 1000);
  } else {
    const int d = std::max({std::abs(o[0] - m[0]), std::abs(o[1] - m[1]), std::abs(o[2] - m[2])});
    if (d > measure.threshold) return std::max(1, d);
  }
  if (measure.alphaCounts) {
    const int d = std::abs(o[3] - m[3]);
    // Reached only when the colour did not count; alpha differences of 16 or less are ignored.
    if (d > 16) return d;
  }
  return 0;
}

// Both views must have the same size, because the width and row offsets of the first are used for
// both. Each row is cut into the spans the mask allows, and each span at the cell borders.
void countCells(const PixelsView& ov, const PixelsView& mv, const Options& options,
                const Measure& measure, int cellSize, int columns, std::vector<Cell>& cells) {
  const int width = static_cast<int>(ov.width);
  const int height = static_cast<int>(ov.height);
  const RegionMask mask(options, width, height, Inside::kHalfOpen);
  std::vector<Span> spans;
  for (int y = 0; y < height; ++y) {
    if (mask.everything()) {
      spans.assign(1, Span{0, width});
    } else {
      mask.row(y, spans);
    }
    const std::size_t rowStart = static_cast<std::size_t>(y) * width * 4;
    const std::uint8_t* orow = ov.data + rowStart;
    const std::uint8_t* mrow = mv.data + rowStart;
    Cell* cellRow = &cells[static_cast<std::size_t>(y / cellSize) * columns];
    for (const Span& span : spans) {
      int x = span.begin;
      while (x < span.end) {
        const int column = x / cellSize;
        // Stopping at the cell border lets the local tallies belong to one cell. With cells of 5,
        // x = 12 falls in column 2 and the run ends at 15.
        const int end = std::min(span.end, (column + 1) * cellSize);
        std::uint32_t count = 0;
        std::uint64_t sum = 0;
        int minX = end, maxX = -1;
        for (; x < end; ++x) {
          while (x + 4 <= end && sameFour(orow + x * 4, mrow + x * 4)) x += 4;
          // The four-pixel skip can land exactly on the end, where no pixel of this run is left to
          // read.
          if (x == end) break;
          std::uint32_t ov, mv;
          std::memcpy(&ov, orow + x * 4, 4);
          std::memcpy(&mv, mrow + x * 4, 4);
          if (ov == mv) continue;
          const int kept = keptValue(orow + x * 4, mrow + x * 4, measure);
          if (kept == 0) continue;
          ++count;
          sum += static_cast<std::uint64_t>(kept);
          if (minX > x) minX = x;
          maxX = x;
        }
        if (count == 0) continue;
        Cell& cell = cellRow[column];
        // Rows arrive from top to bottom, so minY is set once by the first hit and maxY can simply
        // be overwritten.
        if (cell.count == 0) {
          cell.minX = minX;
          cell.maxX = maxX;
          cell.minY = y;
        } else {
          cell.minX = std::min(cell.minX, minX);
          cell.maxX = std::max(cell.maxX, maxX);
        }
        cell.maxY = y;
        cell.count += count;
        cell.sum += sum;
      }
    }
  }
}

}  // namespace

// Keeps the grid to at most 200 cells along the longer side. A longer side of 1920 gives cells of
// 10, and anything up to 800 gives the minimum of 4.
int areaCellSize(int width, int height) {
  const int longer = std::max(width, height);
  return std::max(4, (longer + 199) / 200);
}

std::vector<ChangedArea> findAreasSameSize(const PixelsView& original, const PixelsView& modified,
                                           const Options& options) {
  const int width = static_cast<int>(original.width);
  const int height = static_cast<int>(original.height);
  const Tolerances tol = tolerancesFor(options.ignore, options.sensitivity);
  const bool byLuma = options.ignore == Ignore::kColors;
  const int tolerance = byLuma ? tol.brightness : tol.colour;
  // The threshold is in thousandths for luma, while tolerance stays in the units of the kept
  // values for the mean test further down.
  const Measure measure{byLuma, options.ignore != Ignore::kAlpha,
                        byLuma ? tolerance * 1000 : tolerance};

  const int cell = areaCellSize(width, height);
  const int columns = (width + cell - 1) / cell;
  const int rows = (height + cell - 1) / cell;
  std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
  countCells(original, modified, options, measure, cell, columns, cells);

  // Active cells, grouped when neither index differs by more than 2.
  const std::int64_t cellArea = std::int64_t{cell} * cell;
  // A cell is active from about 2% of its area, but never below 2 pixels: cells of 4 or 10 need 2,
  // cells of 20 need 8.
  const std::uint32_t minCount =
      static_cast<std::uint32_t>(std::max<std::int64_t>(2, (cellArea * 2 + 50) / 100));
  std::vector<int> group(cells.size(), -1);
  std::vector<int> stack;
  struct Group {
    int c0, r0, c1, r1;
  };
  std::vector<Group> groups;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * columns + c;
      if (group[i] >= 0 || cells[i].count < minCount) continue;
      const int id = static_cast<int>(groups.size());
      Group g{c, r, c, r};
      // Cells are marked when they are pushed, so none enters the stack twice.
      group[i] = id;
      stack.assign(1, static_cast<int>(i));
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int ar = at / columns, ac = at % columns;
        g = {std::min(g.c0, ac), std::min(g.r0, ar), std::max(g.c1, ac), std::max(g.r1, ar)};
        // Reaching two cells out bridges a gap of one inactive cell: columns 3 and 5 join
        // directly, 3 and 6 do not.
        for (int nr = std::max(0, ar - 2); nr <= std::min(rows - 1, ar + 2); ++nr) {
          for (int nc = std::max(0, ac - 2); nc <= std::min(columns - 1, ac + 2); ++nc) {
            const std::size_t j = static_cast<std::size_t>(nr) * columns + nc;
            if (group[j] >= 0 || cells[j].count < minCount) continue;
            group[j] = id;
            stack.push_back(static_cast<int>(j));
          }
        }
      }
      groups.push_back(g);
    }
  }

  std::vector<ChangedArea> areas;
  for (const Group& g : groups) {
    // The counted pixels inside the group's cell box (clipped to the picture) all
    // lie in the cells the box covers.
    std::int64_t pixels = 0;
    std::uint64_t sum = 0;
    // Starts inside out so that the first counted cell sets all four edges. Every cell in the box
    // contributes, including those below minCount and those of another group that reach into it.
    PixelBox shrunk{width, height, 0, 0};
    for (int r = g.r0; r <= g.r1; ++r) {
      for (int c = g.c0; c <= g.c1; ++c) {
        const Cell& k = cells[static_cast<std::size_t>(r) * columns + c];
        // An empty cell still holds minX = 0 and would pull the left edge to the picture's border.
        if (k.count == 0) continue;
        pixels += k.count;
        sum += k.sum;
        shrunk.left = std::min(shrunk.left, k.minX);
        shrunk.top = std::min(shrunk.top, k.minY);
        // The stored maxima are the last counted pixels; adding 1 makes the right and bottom edges
        // exclusive.
        shrunk.right = std::max(shrunk.right, k.maxX + 1);
        shrunk.bottom = std::max(shrunk.bottom, k.maxY + 1);
      }
    }
    // Drop areas whose mean kept value is below 2.5 x the tolerance.
    if (2 * sum < static_cast<std::uint64_t>(5) * static_cast<std::uint64_t>(tolerance) *
                      static_cast<std::uint64_t>(pixels)) {
      // With a tolerance of 16 and 10 pixels, a sum of 390 is dropped (780 < 800) and 400 is kept.
      continue;
    }
    ChangedArea area;
    area.box = shrunk;
    area.pixels = pixels;
    area.changed = static_cast<double>(pixels) / static_cast<double>(shrunk.area());
    areas.push_back(area);
  }

  auto byPosition = [](const ChangedArea& a, const ChangedArea& b) {
    if (a.box.top != b.box.top) return a.box.top < b.box.top;
    if (a.box.left != b.box.left) return a.box.left < b.box.left;
    if (a.box.bottom != b.box.bottom) return a.box.bottom < b.box.bottom;
    return a.box.right < b.box.right;
  };
  if (areas.size() > kMaxAreas) {
    // When there are too many areas the largest survive, with position breaking ties so that the
    // choice is repeatable. The sort after the cut restores the order by position.
    std::stable_sort(areas.begin(), areas.end(), [&](const ChangedArea& a, const ChangedArea& b) {
      if (a.box.area() != b.box.area()) return a.box.area() > b.box.area();
      return byPosition(a, b);
    });
    areas.resize(kMaxAreas);
  }
  std::stable_sort(areas.begin(), areas.end(), byPosition);
  return areas;
}

Outcome<AreaResult> findChangedAreas(const PixelsView& original, const PixelsView& modified,
                                     const Options& options) {
  // This comes before the sizes are narrowed to int and before a pixel is read.
  if (std::string error =
          checkRun(original, modified, options, RunKind::kAreaSearch, areaSearchBytes);
      !error.empty()) {
    return Outcome<AreaResult>::failure(std::move(error));
  }
  Outcome<AreaResult> out;
  out.value.width = static_cast<int>(original.width);
  out.value.height = static_cast<int>(original.height);
  if (original.width == modified.width && original.height == modified.height) {
    out.value.areas = findAreasSameSize(original, modified, options);
  } else {
    const Picture drawn = resample(modified, out.value.width, out.value.height);
    out.value.areas = findAreasSameSize(original, drawn.view(), options);
  }
  return out;
}

}  // namespace jx::image
