/*
 * Rows and columns share one routine, which first marks active indices and their neighbours, then
 * lists the marked ones in ascending order.
 */
#include "kept_rows.h"

namespace jx::sheet {
namespace {

std::vector<int> keepWithContext(const std::vector<std::uint8_t>& active, bool showAll) {
  const int n = static_cast<int>(active.size());
  std::vector<int> out;
  if (showAll) {
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
  }
  // Kept apart from `active`: marking neighbours in the array being scanned would spread context
  // to every later index.
  std::vector<std::uint8_t> keep(n, 0);
  for (int i = 0; i < n; ++i) {
    if (!active[i]) continue;
    keep[i] = 1;
    if (i > 0) keep[i - 1] = 1;
    if (i + 1 < n) keep[i + 1] = 1;
  }
  // Six entries with only index 3 active give -1, 2, 3, 4, -1; with none active, a single -1.
  bool inGap = false;
  for (int i = 0; i < n; ++i) {
    if (keep[i]) {
      out.push_back(i);
      inGap = false;
    } else if (!inGap) {
      out.push_back(-1);
      inGap = true;
    }
  }
  return out;
}

}  // namespace

std::vector<int> keptRows(const std::vector<std::uint8_t>& active, bool showAll) {
  return keepWithContext(active, showAll);
}

std::vector<int> keptColumns(const std::vector<std::uint8_t>& active, bool showAll) {
  return keepWithContext(active, showAll);
}

}  // namespace jx::sheet
