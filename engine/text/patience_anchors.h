#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace jx::text {

// A common element that occurs exactly once in each range: its positions.
struct Anchor {
  int32_t a = 0;
  int32_t b = 0;

  friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The longest chain of anchors whose b-positions strictly increase, found by
// patience sorting. `pairs` must be ordered by a-position.
std::vector<Anchor> longestIncreasingChain(std::span<const Anchor> pairs);

// Finds the anchors of a[a0, a1) against b[b0, b1) and keeps their longest
// increasing chain. Keys must lie in [0, keyLimit); the per-key counters are
// reused from call to call, so one finder serves a whole diff.
class AnchorFinder {
 public:
  explicit AnchorFinder(int32_t keyLimit);

  std::vector<Anchor> chain(std::span<const int32_t> a, int32_t a0, int32_t a1,
                            std::span<const int32_t> b, int32_t b0, int32_t b1);

 private:
  struct Slot {
    uint8_t inA = 0;  // occurrences in the original range, saturated at 2
    uint8_t inB = 0;  // occurrences in the modified range, saturated at 2
    int32_t posB = 0;
  };
  std::vector<Slot> slots_;
  std::vector<Anchor> pairs_;
};

}  // namespace jx::text
