#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hunk.h"

namespace jx::text {

// Myers' O(ND) difference with a cap on the number of edits. Keeps its
// buffers between calls, so one instance serves a whole diff.
class CappedMyers {
 public:
  static constexpr int32_t kMaxEdits = 600;

  // Appends to `hunks` the edits that turn a[a0, a1) into b[b0, b1), or a
  // single hunk covering both ranges when that takes more than
  // min(n + m, kMaxEdits) edits.
  void run(std::span<const int32_t> a, int32_t a0, int32_t a1, std::span<const int32_t> b,
           int32_t b0, int32_t b1, std::vector<Hunk>& hunks);

 private:
  // Furthest x reached for every D and every diagonal k = -D, -D + 2, ..., D;
  // row D starts at D * (D + 1) / 2 and its i-th entry is diagonal -D + 2i.
  std::vector<int32_t> frontier_;
  std::vector<Hunk> edits_;
};

}  // namespace jx::text
