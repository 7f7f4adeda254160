/*
 * Scores up to five leading rows independently and returns the index of the best.
 */
#include "header_row.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace jx::sheet {

int headerRow(const Grid& g) {
  int best = -1;
  long bestScore = 0;
  const int n = std::min(g.rows(), 5);
  for (int r = 0; r < n; ++r) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(static_cast<std::size_t>(g.width()) * 2);
    for (int c = 0; c < g.width(); ++c) seen.insert(g.text(r, c));
    const long distinct = static_cast<long>(seen.size());
    const long score = distinct - (g.width() - distinct);
    // The first row is taken even with a negative score: three equal texts give 1 - 2 = -1.
    if (best < 0 || score > bestScore) {
      best = r;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace jx::sheet
