#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// Indices of the tokens that remain once the chosen sets (running headers and
// footers, footnotes) are removed; all indices when nothing is chosen.
std::vector<int32_t> keptTokens(std::span<const WordToken> tokens, IgnoreOptions ignore);

// The tokens at `kept`, in order.
std::vector<WordToken> selectTokens(std::span<const WordToken> tokens,
                                    std::span<const int32_t> kept);

// Both of the request's token lists filtered in place.
void applyIgnore(CompareRequest& request, IgnoreOptions ignore);

}  // namespace jx::document
