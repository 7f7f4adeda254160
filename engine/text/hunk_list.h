#pragma once

#include <vector>

#include "hunk.h"

namespace jx::text {

// Appends `h` to `hunks`: an empty hunk is dropped, and a hunk that starts
// exactly where the last one ends on both sides extends it.
void appendHunk(std::vector<Hunk>& hunks, const Hunk& h);

}  // namespace jx::text
