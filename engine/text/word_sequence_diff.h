#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hunk.h"

namespace jx::text {

// Patience-style diff of two key sequences: elements that occur exactly once
// on each side anchor the alignment, and a capped Myers step handles the
// stretches between anchors. Hunks come out ordered on both sides, never
// touching on both sides at once; everything outside them pairs up equal.
//
// Any int32 keys are accepted; keys that are already dense (0 .. a few times
// the input length) are used as they are, others are renumbered first.
std::vector<Hunk> wordSequenceDiff(std::span<const int32_t> a, std::span<const int32_t> b);

// The same over string keys, compared by exact equality.
std::vector<Hunk> wordSequenceDiff(std::span<const std::string> a, std::span<const std::string> b);

// Core of the diff for keys known to lie in [0, keyLimit).
std::vector<Hunk> wordSequenceDiffDense(std::span<const int32_t> a, std::span<const int32_t> b,
                                        int32_t keyLimit);

}  // namespace jx::text
