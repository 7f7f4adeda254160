/*
 * Builds a hunk list piece by piece, joining neighbours that touch: {0, 1, 0, 0} then {1, 1, 0, 1}
 * gives {0, 1, 0, 1}.
 */
#include "hunk_list.h"

namespace jx::text {

void appendHunk(std::vector<Hunk>& hunks, const Hunk& h) {
  if (h.a0 == h.a1 && h.b0 == h.b1) return;
  if (!hunks.empty()) {
    Hunk& last = hunks.back();
    if (last.a1 == h.a0 && last.b1 == h.b0) {
      last.a1 = h.a1;
      last.b1 = h.b1;
      return;
    }
  }
  hunks.push_back(h);
}

}  // namespace jx::text
