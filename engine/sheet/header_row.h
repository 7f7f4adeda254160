#pragma once

#include "cell.h"

namespace jx::sheet {

// The row among the first five whose texts are most distinct (distinct texts
// minus further repeats); the earliest wins ties. -1 for a table with no rows.
int headerRow(const Grid& g);

}  // namespace jx::sheet
