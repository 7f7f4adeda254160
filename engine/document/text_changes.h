#pragma once

#include <span>
#include <vector>

#include "records.h"

namespace jx::document {

// One REPLACED, INSERTED or DELETED record per hunk, with the words of both
// ranges and their marks on the pages.
std::vector<ChangeRecord> textChanges(std::span<const WordToken> original,
                                      std::span<const WordToken> modified,
                                      std::span<const Hunk> hunks);

}  // namespace jx::document
