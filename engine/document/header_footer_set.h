#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// Running headers and footers: groups of words in the top band (y + h ≤ 0.1)
// or the bottom band (y ≥ 0.9) whose text, digits aside, recurs on two or
// more pages, or that read as a page number. One flag per token.
std::vector<uint8_t> headerFooterSet(std::span<const WordToken> tokens);

}  // namespace jx::document
