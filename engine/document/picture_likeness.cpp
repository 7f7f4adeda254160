/*
 * Holds the yes-or-no tests and the overlap measure used to match pictures by colour, luminance
 * grid, size and box.
 */
#include "picture_likeness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jx::document {

bool looksAlike(const FigureRecord& p, const FigureRecord& q) {
  for (size_t c = 0; c < 3; ++c) {
    if (std::abs(int{p.rgb[c]} - int{q.rgb[c]}) > 16) return false;
  }
  int total = 0;
  for (size_t i = 0; i < p.thumb.size(); ++i) {
    const int d = std::abs(int{p.thumb[i]} - int{q.thumb[i]});
    // One cell off by 49 rejects the pair, though alone it adds just 0.05 to the mean.
    if (d > 48) return false;
    total += d;
  }
  return static_cast<double>(total) / static_cast<double>(p.thumb.size()) < 6;
}

bool sameSize(const FigureRecord& p, const FigureRecord& q) {
  // The tolerance follows p's size: 3 pt at 100 pt, but the 2 pt floor at 40 pt. Swapping the
  // arguments can therefore change a borderline result.
  return std::abs(p.ptW - q.ptW) <= std::max(2.0, 0.03 * p.ptW) &&
         std::abs(p.ptH - q.ptH) <= std::max(2.0, 0.03 * p.ptH);
}

double overlapRatio(double ax, double ay, double aw, double ah, double bx, double by, double bw,
                    double bh) {
  const double iw = std::min(ax + aw, bx + bw) - std::max(ax, bx);
  const double ih = std::min(ay + ah, by + bh) - std::max(ay, by);
  // Written as negations so that a NaN width or height also gives 0.
  if (!(iw > 0) || !(ih > 0)) return 0;
  const double inter = iw * ih;
  const double uni = aw * ah + bw * bh - inter;
  return uni > 0 ? inter / uni : 0;
}

}  // namespace jx::document
