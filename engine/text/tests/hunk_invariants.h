#pragma once

// Checks shared by the tests and the fuzz target: what every diff result
// must satisfy, whatever the input.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/hunk.h"

namespace jx::text::testing {

// Returns an empty string when `hunks` is a valid diff of a and b, else a
// description of the first violation.
template <typename Key>
std::string hunkViolation(std::span<const Key> a, std::span<const Key> b,
                          const std::vector<Hunk>& hunks) {
  const int64_t n = static_cast<int64_t>(a.size());
  const int64_t m = static_cast<int64_t>(b.size());
  int64_t x = 0;  // end of the previous hunk, or 0
  int64_t y = 0;
  for (size_t i = 0; i <= hunks.size(); ++i) {
    const bool last = i == hunks.size();
    const int64_t a0 = last ? n : hunks[i].a0;
    const int64_t b0 = last ? m : hunks[i].b0;
    const std::string where = last ? "after the last hunk" : "before hunk " + std::to_string(i);
    if (a0 < x || b0 < y) return "hunks out of order " + where;
    if (a0 - x != b0 - y) return "unequal gap lengths " + where;
    if (i > 0 && !last && a0 == x) return "hunks touch on both sides " + where;
    for (int64_t k = 0; k < a0 - x; ++k) {
      if (!(a[x + k] == b[y + k])) return "unequal elements outside hunks " + where;
    }
    if (last) break;
    const Hunk& h = hunks[i];
    if (h.a1 < h.a0 || h.b1 < h.b0) return "inverted range in hunk " + std::to_string(i);
    if (h.a1 > n || h.b1 > m) return "hunk " + std::to_string(i) + " beyond the input";
    if (h.a0 == h.a1 && h.b0 == h.b1) return "empty hunk " + std::to_string(i);
    x = h.a1;
    y = h.b1;
  }
  return {};
}

}  // namespace jx::text::testing
