#pragma once

#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// Hunks between the two token lists, comparing token texts exactly.
std::vector<Hunk> alignWords(std::span<const WordToken> original,
                             std::span<const WordToken> modified);

}  // namespace jx::document
