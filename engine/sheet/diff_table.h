#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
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

// Where a cell's text comes from: a text made by the diff table (the tag 0
// ORed with its index in DiffTable::made), or a cell of the original or
// modified table (the tag ORed with the grid's cell index).
inline constexpr std::uint32_t kMadeText = 0;
inline constexpr std::uint32_t kFromOriginal = 1u << 30;
inline constexpr std::uint32_t kFromModified = 2u << 30;
inline constexpr std::uint32_t kSourceTag = 3u << 30;

// Four bytes per output cell: a long result has millions of them. A changed
// cell is a made text; DiffTable::changeOf finds its change.
struct DiffCell {
  std::uint32_t source = kMadeText;  // the empty made text
};

inline bool isMade(const DiffCell& c) { return (c.source & kSourceTag) == kMadeText; }

struct DiffRow {
  RowKind kind = RowKind::Data;
  std::span<const DiffCell> cells;  // [0] index, [1] action, then one per column
};

struct CellChange {
  std::string before;  // as written in the cell ("NULL" for missing)
  std::string after;
};

// Cells refer to the tables of the alignment it was built from, which must
// outlive it.
struct DiffTable {
  DiffTable() = default;
  DiffTable(DiffTable&&) = default;
  DiffTable& operator=(DiffTable&&) = default;
  DiffTable(const DiffTable&) = delete;
  DiffTable& operator=(const DiffTable&) = delete;

  std::string_view own(std::string text) { return owned.emplace_back(std::move(text)); }
  // A cell showing `text`, which outlives the table (owned here, or static).
  DiffCell madeCell(std::string_view text) {
    made.push_back(text);
    madeChange.push_back(-1);
    return {static_cast<std::uint32_t>(made.size() - 1)};
  }
  // A made cell showing `text` for change `change` (an index into changes).
  DiffCell changedCell(std::string_view text, int change) {
    const DiffCell cell = madeCell(text);
    madeChange.back() = change;
    return cell;
  }
  // Index into changes of a changed cell; -1 for any other.
  int changeOf(const DiffCell& c) const {
    return (c.source & kSourceTag) == kMadeText ? madeChange[c.source] : -1;
  }
  std::string_view text(const DiffCell& c) const {
    const std::uint32_t i = c.source & ~kSourceTag;
    switch (c.source & kSourceTag) {
      case kFromOriginal:
        return grids[0]->textAt(i);
      case kFromModified:
        return grids[1]->textAt(i);
      default:
        return made[i];
    }
  }

  const Grid* grids[2] = {nullptr, nullptr};  // the alignment's original and modified
  std::deque<std::string> owned;              // texts made here (labels, changed cells)
  std::vector<std::string_view> made{""};     // made cells' texts, the empty one first
  std::vector<int> madeChange{-1};            // by made text: its change, or -1
  std::vector<DiffCell> cellStore;            // all rows' cells, one after another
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
