#pragma once

#include <cstdint>

namespace jx::text {

// One difference: the original range [a0, a1) is replaced by the modified
// range [b0, b1). Positions are 0-based token indices.
struct Hunk {
  int32_t a0 = 0;
  int32_t a1 = 0;
  int32_t b0 = 0;
  int32_t b1 = 0;

  friend bool operator==(const Hunk&, const Hunk&) = default;
};

}  // namespace jx::text
