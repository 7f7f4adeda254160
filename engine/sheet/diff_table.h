#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "alignment.h"
#include "summary.h"

namespace jx::sheet {

struct DisplayFlags {
  bool showHeaders = true;
  bool ignoreCase = false;
  bool ignoreWhitespace = false;
  bool showUnchangedRows = false;
  bool showUnchangedColumns = false;
};

enum class RowKind : std::uint8_t { ColumnNumbers, Schema, Header, Data, Gap };
enum class ColumnKind : std::uint8_t { Both, Added, Removed, Gap };

struct DiffCell {
  std::string text;
  int change = -1;  // index into DiffTable::changes for a changed cell
};

struct DiffRow {
  RowKind kind = RowKind::Data;
  std::vector<DiffCell> cells;  // [0] index, [1] action, then one per column
};

struct CellChange {
  std::string before;  // as written in the cell ("NULL" for missing)
  std::string after;
};

struct DiffTable {
  std::vector<DiffRow> rows;
  std::vector<ColumnKind> columns;  // one per shown column (cells from [2])
  std::vector<CellChange> changes;
  std::string separator;
  Summary summary;
};

// Spreadsheet column letters: A for 0, ..., Z, AA, AB, ...
std::string columnLetters(int index);

// Builds the diff table of an alignment with the given display options.
DiffTable buildDiffTable(const Alignment& al, const DisplayFlags& flags);

// The diff table as rows of text cells.
std::vector<std::vector<std::string>> outputRows(const DiffTable& t);

}  // namespace jx::sheet
