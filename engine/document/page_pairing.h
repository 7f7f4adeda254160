#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// Pairs the pages of the two documents by the equal words they share; every
// page of both documents appears once, unpaired pages against 0.
std::vector<PagePair> pairPages(std::span<const WordToken> original,
                                std::span<const WordToken> modified, std::span<const Hunk> hunks,
                                int32_t originalPages, int32_t modifiedPages);

}  // namespace jx::document
