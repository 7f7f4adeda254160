#pragma once

#include <cstdint>
#include <span>

#include "records.h"

namespace jx::document {

// Width of an insertion caret, as a fraction of the page width.
inline constexpr double kCaretWidth = 0.003;

// The mark of tokens [t, end): word rectangles, neighbours on one line merged;
// for an empty range an insertion caret at the left edge of the token at t,
// or the right edge of the token before it.
PageMark rangeMark(std::span<const WordToken> tokens, int32_t t, int32_t end);

}  // namespace jx::document
