#include "unit_order.h"

#include <algorithm>

namespace jx::sheet {

std::vector<Unit> orderUnits(const std::vector<Unit>& modifiedSide,
                             const std::vector<int>& originalOnly) {
  // The first unit with an original index above x is the first position where
  // the running maximum of original indices exceeds x; that maximum never
  // decreases, so one forward sweep places every original-only unit.
  std::vector<Unit> out;
  out.reserve(modifiedSide.size() + originalOnly.size());
  std::size_t next = 0;
  int runningMax = -1;
  for (const Unit& u : modifiedSide) {
    runningMax = std::max(runningMax, u.l);
    while (next < originalOnly.size() && originalOnly[next] < runningMax) {
      out.push_back({originalOnly[next++], -1});
    }
    out.push_back(u);
  }
  while (next < originalOnly.size()) out.push_back({originalOnly[next++], -1});
  return out;
}

}  // namespace jx::sheet
