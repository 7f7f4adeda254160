/*
 * Pairs the columns of two tables first, then their rows, because the row keys are chosen among
 * columns present on both sides. Row pairs are held in two mirrored arrays, aToB and bToA, with -1
 * for no partner, and are turned into one display order at the end. Moves are detected on the
 * ordered lists, so ordering must come first.
 */
#include "alignment.h"

#include <algorithm>

#include "cell_compare.h"
#include "column_alignment.h"
#include "header_row.h"
#include "key_columns.h"
#include "move_detection.h"
#include "neighbour_pass.h"
#include "row_alignment.h"
#include "row_keys.h"
#include "unit_order.h"

namespace jx::sheet {
namespace {

// Splits the units into those with a modified column, sorted by it, and original columns without a
// partner, as orderUnits takes them. Units (0,1), (2,-1), (1,0) become (1,0), (0,1) and the list
// 2.
std::vector<Unit> orderColumns(const std::vector<Unit>& units) {
  std::vector<Unit> modifiedSide;
  std::vector<int> originalOnly;
  for (const Unit& u : units) {
    if (u.r >= 0) {
      modifiedSide.push_back(u);
    } else {
      originalOnly.push_back(u.l);
    }
  }
  std::sort(modifiedSide.begin(), modifiedSide.end(),
            [](const Unit& x, const Unit& y) { return x.r < y.r; });
  std::sort(originalOnly.begin(), originalOnly.end());
  return orderUnits(modifiedSide, originalOnly);
}

}  // namespace

Alignment align(Grid original, Grid modified, const StepHook& onStep) {
  const auto step = [&](const char* name) {
    // Calling an empty std::function throws, hence the test.
    if (onStep) onStep(name);
  };
  Alignment al;
  al.a = std::move(original);
  al.b = std::move(modified);
  const Grid& a = al.a;
  const Grid& b = al.b;

  ColumnMatch cm = alignColumns(a, b);
  al.columns = orderColumns(cm.units);
  al.columnMoved = detectMoves(al.columns);
  al.headerA = headerRow(a);
  al.headerB = headerRow(b);
  step("columns");

  std::vector<Unit> matched;
  for (const Unit& u : cm.units) {
    if (u.l >= 0 && u.r >= 0) matched.push_back(u);
  }
  RowKeys keys(a, b, chooseKeyColumns(a, b, matched));
  step("keys");
  RowMatch m = matchRowsByKey(keys, a.rows(), b.rows());
  step("row match");
  if (m.reachedLast) neighbourPass(keys, m);
  step("neighbour pass");
  if (a.rows() > 0 && b.rows() > 0) {
    // The first rows always pair.
    if (m.aToB[0] != 0) {
      // Old partners are released before 0 pairs with 0, or they would still point at a taken row.
      // With aToB[0] = 2 and bToA[0] = 3, modified row 2 and original row 3 end up unpaired.
      if (m.aToB[0] >= 0) m.bToA[m.aToB[0]] = -1;
      if (m.bToA[0] >= 0) m.aToB[m.bToA[0]] = -1;
      m.aToB[0] = 0;
      m.bToA[0] = 0;
    }
  }

  al.columnKey.assign(al.columns.size(), 0);
  for (int k = 0; k < keys.count(); ++k) {
    // Bit k of triedMask stands for key column k: a mask of 5 marks keys 0 and 2.
    if (!(m.triedMask & (1u << k))) continue;
    for (std::size_t i = 0; i < al.columns.size(); ++i) {
      if (al.columns[i] == keys.columns()[k]) al.columnKey[i] = 1;
    }
  }

  std::vector<Unit> modifiedSide;
  modifiedSide.reserve(b.rows());
  // Each modified row gives one unit; -1 on the left marks a row without an original.
  for (int r = 0; r < b.rows(); ++r) modifiedSide.push_back({m.bToA[r], r});
  std::vector<int> originalOnly;
  for (int r = 0; r < a.rows(); ++r) {
    if (m.aToB[r] < 0) originalOnly.push_back(r);
  }
  al.rows = orderUnits(modifiedSide, originalOnly);
  step("row order");
  al.rowMoved = detectMoves(al.rows);
  step("row moves");
  al.separator = updateSeparator(a, b);
  step("separator");
  return al;
}

}  // namespace jx::sheet
