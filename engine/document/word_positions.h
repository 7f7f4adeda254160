#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// Index of the first token at or after a picture: the first token of the
// picture's page whose vertical centre is not above the picture's top (may be
// a later page's token or the list end). Tokens are ordered by page.
int32_t positionAt(std::span<const WordToken> tokens, int32_t page, double top);

// For every original token outside the hunks, the index of its equal
// modified token; -1 inside hunks.
std::vector<int32_t> matchedTokens(size_t originalSize, std::span<const Hunk> hunks);

// An original position carried to the modified side through the hunks, or
// with `forward` false a modified position carried back.
int32_t mapThroughHunks(int32_t t, std::span<const Hunk> hunks, bool forward);

struct PredictedPlace {
  int32_t page = 0;
  double x = 0;
  double y = 0;
};

// Where an original picture should stand in the modified document, following
// the matched words beside it (or just above and below it).
std::vector<PredictedPlace> predictedPlaces(const FigureRecord& picture,
                                            std::span<const WordToken> original,
                                            std::span<const WordToken> modified,
                                            std::span<const int32_t> matched);

}  // namespace jx::document
