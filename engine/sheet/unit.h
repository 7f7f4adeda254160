#pragma once

#include <vector>

namespace jx::sheet {

// A row or column of the diff: its index in the original (l) and in the
// modified table (r); -1 for the side that lacks it.
struct Unit {
  int l = -1;
  int r = -1;
  bool operator==(const Unit&) const = default;
};

}  // namespace jx::sheet
