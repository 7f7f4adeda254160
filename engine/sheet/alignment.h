#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cell.h"
#include "unit.h"

namespace jx::sheet {

// Everything a diff table is built from, kept between requests so that
// display options can be applied again without aligning.
struct Alignment {
  Grid a;                  // original
  Grid b;                  // modified
  std::vector<Unit> rows;  // row units in display order
  std::vector<std::uint8_t> rowMoved;
  std::vector<Unit> columns;  // column units in display order
  std::vector<std::uint8_t> columnMoved;
  std::vector<std::uint8_t> columnKey;  // key column of a subset tried
  int headerA = -1;                     // header row of each side (-1 without rows)
  int headerB = -1;
  std::string separator;
};

// Called after each step of an alignment with the step's name (for timing).
using StepHook = std::function<void(const char* step)>;

// Aligns the columns and rows of two tables. Display options play no part.
Alignment align(Grid original, Grid modified, const StepHook& onStep = {});

}  // namespace jx::sheet
