#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell.h"
#include "hashing.h"
#include "unit.h"

namespace jx::sheet {

// The texts of one matched column, both sides, as ids: texts with the same
// 64-bit hash get the same id on either side (a missing cell reads as empty).
struct ColumnIds {
  Unit column;
  std::vector<std::uint32_t> ids[2];  // id of each row's text, per side
  std::uint32_t idCount = 0;
  std::size_t distinct[2] = {0, 0};              // ids present on each side
  std::uint32_t emptyId = kNoId;                 // id of the empty text, if present
  std::uint32_t firstRowId[2] = {kNoId, kNoId};  // id of "_" + the row 0 text
  int top = 0;                                   // most rows of one side sharing one text
  int topNonEmpty = 0;                           // the same, empty texts left out
};

// The number of rows of one side holding each id.
void rowsPerId(const ColumnIds& column, int side, std::vector<int>& out);

// Ids of the given columns, each counted over every row.
std::vector<ColumnIds> columnIds(const Grid& a, const Grid& b, const std::vector<Unit>& columns);

// Key columns among the matched columns (both sides present): all of them
// when there are 5 or fewer, otherwise the 5 with the most distinct texts on
// both sides together, ties going to the earlier column; in original column
// order, with their ids.
std::vector<ColumnIds> chooseKeyColumns(const Grid& a, const Grid& b, std::vector<Unit> matched);

}  // namespace jx::sheet
