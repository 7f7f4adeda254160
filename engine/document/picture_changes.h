#pragma once

#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// GRAPHIC records for pictures added, removed, replaced, moved or resized,
// matched by fingerprint with the word alignment predicting where each
// original picture should have gone. Sorted by range.a0, then range.b0.
std::vector<ChangeRecord> pictureChanges(std::span<const FigureRecord> originalPictures,
                                         std::span<const FigureRecord> modifiedPictures,
                                         std::span<const WordToken> original,
                                         std::span<const WordToken> modified,
                                         std::span<const Hunk> hunks,
                                         std::span<const PagePair> pages);

}  // namespace jx::document
