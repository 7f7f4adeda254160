/*
 * Turns an alignment of two tables into the rows and cells of a diff table, and fills in its
 * summary counts on the way. Columns are classified first, because the row pass compares cells
 * only in columns present on both sides and looks for new text in added ones. Both results then
 * decide which rows and columns are kept, and the last step writes the kept part cell by cell.
 * Unchanged text is normally referred to by its place in a source table, while labels and changed
 * cells are texts held by the diff table itself.
 */
#include "diff_table.h"

#include <algorithm>

#include "cell_compare.h"
#include "kept_rows.h"

namespace jx::sheet {
namespace {

enum class Action : std::uint8_t { None, Plus, Inserted, Deleted, Moved, Changed };

// Row numbers count from 0 and a missing side is "-": the pair (3, -1) gives "3:-".
std::string unitLabel(const Unit& u) {
  return (u.l >= 0 ? std::to_string(u.l) : "-") + ":" + (u.r >= 0 ? std::to_string(u.r) : "-");
}

std::string columnLabel(const Unit& u) {
  return (u.l >= 0 ? columnLetters(u.l) : "-") + ":" + (u.r >= 0 ? columnLetters(u.r) : "-");
}

// A cell of one side as an output cell that names where its text comes from
// (a made text for a cell beyond what the tag leaves room for).
DiffCell sourced(DiffTable& t, const Grid& g, int r, int c, std::uint32_t side) {
  // The top two bits of a source are its tag, so only indexes below 2^30 fit. Index 2^30 ORed with
  // kFromModified would give the value of kSourceTag, and DiffTable::text would look it up among
  // the made texts.
  const std::size_t i = g.index(r, c);
  if (i >= (std::size_t{1} << 30)) return t.madeCell(g.text(r, c));
  return {side | static_cast<std::uint32_t>(i)};
}

// What each aligned column is, with its schema label ("+++", "---", "(old)", ":").
struct ColumnFacts {
  // The three vectors run parallel to al.columns; a schema text stays empty for a column with
  // nothing to report.
  std::vector<ColumnKind> kind;
  std::vector<std::uint8_t> renamed;
  std::vector<std::string> schema;
  bool anySchema = false;
  bool anyMoved = false;
};

// Each shown data row's action, and which columns hold a changed cell.
struct RowFacts {
  // When a header pair is skipped, positions here and in al.rows differ. So action is indexed by
  // data row, while al.rows and al.rowMoved must be reached through dataRows.
  std::vector<std::size_t> dataRows;  // indexes into al.rows
  std::vector<Action> action;         // one per data row
  std::vector<std::uint8_t> columnChanged;
  bool anyInserted = false;
};

struct Context {
  const Alignment& al;
  const DisplayFlags& flags;
  CompareOptions opts;

  // Without a header row the name is empty, so two tables that both lack one show no renames.
  std::string_view nameA(int c) const {
    return al.headerA >= 0 ? al.a.text(al.headerA, c) : std::string_view();
  }
  std::string_view nameB(int c) const {
    return al.headerB >= 0 ? al.b.text(al.headerB, c) : std::string_view();
  }
};

ColumnFacts describeColumns(const Context& x, Summary& s) {
  const Alignment& al = x.al;
  const std::size_t nc = al.columns.size();
  ColumnFacts f{std::vector<ColumnKind>(nc), std::vector<std::uint8_t>(nc, 0),
                std::vector<std::string>(nc)};
  for (std::size_t c = 0; c < nc; ++c) {
    const Unit& u = al.columns[c];
    if (u.l < 0) {
      f.kind[c] = ColumnKind::Added;
      f.schema[c] = "+++";
      ++s.col_inserts;
    } else if (u.r < 0) {
      f.kind[c] = ColumnKind::Removed;
      f.schema[c] = "---";
      ++s.col_deletes;
    } else {
      f.kind[c] = ColumnKind::Both;
      // Names are compared under the options, so with ignoreCase "Id" and "ID" are not a rename.
      if (!cellsEqual(x.nameA(u.l), x.nameB(u.r), x.opts)) {
        f.renamed[c] = 1;
        f.schema[c] = "(" + std::string(x.nameA(u.l)) + ")";
        ++s.col_renames;
      }
    }
    if (al.columnMoved[c] != 0) {
      // The mark goes in front of what is already there: a column renamed from "x" that also moved
      // gets ":(x)" and counts as both a rename and a reorder.
      f.schema[c] = ":" + f.schema[c];
      ++s.col_reorders;
      f.anyMoved = true;
    }
    f.anySchema = f.anySchema || !f.schema[c].empty();
  }
  return f;
}

RowFacts describeRows(const Context& x, const ColumnFacts& cols, Summary& s) {
  const Alignment& al = x.al;
  const std::size_t nc = al.columns.size();
  RowFacts f;
  f.dataRows.reserve(al.rows.size());
  for (std::size_t i = 0; i < al.rows.size(); ++i) {
    const Unit& u = al.rows[i];
    if (x.flags.showHeaders && u.l == 0 && u.r == 0) continue;
    f.dataRows.push_back(i);
  }
  f.columnChanged.assign(nc, 0);
  f.action.assign(f.dataRows.size(), Action::None);
  std::vector<std::size_t> both, added;
  for (std::size_t c = 0; c < nc; ++c) {
    if (cols.kind[c] == ColumnKind::Both) both.push_back(c);
    if (cols.kind[c] == ColumnKind::Added) added.push_back(c);
  }
  // With the columns in the same places on both sides, a row whose bytes are
  // the same on both has no changed cell, whatever the options.
  bool samePlaces = al.a.width() == al.b.width();
  // A matched pair such as 1:2 rules the shortcut out: equal row bytes say nothing about column 1
  // on one side against column 2 on the other.
  for (std::size_t c : both) samePlaces = samePlaces && al.columns[c].l == al.columns[c].r;
  for (std::size_t k = 0; k < f.dataRows.size(); ++k) {
    const Unit& u = al.rows[f.dataRows[k]];
    Action& act = f.action[k];
    if (u.l < 0) {
      act = Action::Inserted;
      ++s.row_inserts;
      f.anyInserted = true;
      continue;
    }
    if (u.r < 0) {
      act = Action::Deleted;
      ++s.row_deletes;
      continue;
    }
    // Moved is set before the cells are compared, and a changed cell then replaces it. Such a row
    // shows the separator but counts in both row_reorders and row_updates.
    if (al.rowMoved[f.dataRows[k]]) {
      act = Action::Moved;
      ++s.row_reorders;
    }
    bool changed = false;
    if (!samePlaces || !al.a.sameRow(u.l, al.b, u.r)) {
      // The loop goes on after the first difference, since columnChanged needs every changed
      // column of the row.
      for (std::size_t c : both) {
        const Unit& cu = al.columns[c];
        if (!cellsEqual(al.a.text(u.l, cu.l), al.b.text(u.r, cu.r), x.opts)) {
          changed = true;
          f.columnChanged[c] = 1;
        }
      }
    }
    if (changed) {
      act = Action::Changed;
      // Plus is given only to a row neither moved nor changed that has text in an added column; it
      // adds to no summary count.
      ++s.row_updates;
    } else if (act == Action::None) {
      for (std::size_t c : added) {
        if (!al.b.text(u.r, al.columns[c].r).empty()) {
          act = Action::Plus;
          break;
        }
      }
    }
  }
  return f;
}

void countTable(const Alignment& al, const RowFacts& rows, Summary& s) {
  // The flags are 0 or 1, so a column counts once however many of its cells changed.
  for (std::uint8_t x : rows.columnChanged) s.col_updates += x;
  // Only rows below the header count: 5 rows with the header at 0 give 4, and with no header (-1)
  // all 5.
  s.row_count_initial = al.a.rows() == 0 ? 0 : std::max(0, al.a.rows() - al.headerA - 1);
  s.row_count_final = al.b.rows() == 0 ? 0 : std::max(0, al.b.rows() - al.headerB - 1);
  s.col_count_initial = al.a.width();
  s.col_count_final = al.b.width();
}

// Which data rows and columns are written; -1 stands for a gap.
struct Kept {
  // Rows index RowFacts::dataRows and columns index al.columns, so the two need different lookups.
  std::vector<int> rows;
  std::vector<int> columns;
};

Kept chooseKept(const Context& x, const ColumnFacts& cols, const RowFacts& rows) {
  const Alignment& al = x.al;
  std::vector<std::uint8_t> rowActive(rows.dataRows.size());
  for (std::size_t k = 0; k < rowActive.size(); ++k) rowActive[k] = rows.action[k] != Action::None;
  std::vector<std::uint8_t> colActive(al.columns.size());
  for (std::size_t c = 0; c < colActive.size(); ++c) {
    // An inserted row makes every column of the modified table active, as all its values are new.
    // A deleted row has no such effect.
    colActive[c] = al.columnKey[c] || cols.kind[c] != ColumnKind::Both || cols.renamed[c] ||
                   rows.columnChanged[c] || (rows.anyInserted && al.columns[c].r >= 0);
  }
  // With nothing active there is nothing to show around: no gap row either.
  const bool anyRowActive = std::find(rowActive.begin(), rowActive.end(), 1) != rowActive.end();
  Kept kept;
  if (x.flags.showUnchangedRows || anyRowActive) {
    kept.rows = keptRows(rowActive, x.flags.showUnchangedRows);
  }
  // One moved column has the same effect as asking for unchanged columns.
  kept.columns = keptColumns(colActive, x.flags.showUnchangedColumns || cols.anyMoved);
  return kept;
}

// The result is a view of a literal or of the separator passed in, so that separator must live as
// long as the cells made from it.
std::string_view actionText(Action a, std::string_view separator) {
  switch (a) {
    case Action::Inserted:
      return "+++";
    case Action::Deleted:
      return "---";
    case Action::Moved:
      return ":";
    case Action::Changed:
      return separator;
    case Action::Plus:
      return "+";
    case Action::None:
      break;
  }
  return {};
}

// Writes the rows: column numbers, schema, header, then data rows and gaps.
void emitRows(const Context& x, const ColumnFacts& cols, const RowFacts& rows, const Kept& kept,
              DiffTable& t) {
  const Alignment& al = x.al;
  const Grid& a = al.a;
  const Grid& b = al.b;
  // Cells go one after another into the table's store; each row learns its
  // span once all are written (the store no longer moves then).
  std::vector<std::size_t> starts;
  // The 4 covers up to three top rows and the end mark added after the last row.
  starts.reserve(kept.rows.size() + 4);
  t.cellStore.reserve((kept.rows.size() + 3) * (kept.columns.size() + 2));
  // Starts a row with its two leading cells. The caller must then push exactly one cell per kept
  // column before the next call, and both texts must outlive the table.
  auto addRow = [&](RowKind rk, std::string_view index, std::string_view act) {
    t.rows.push_back({rk, {}});
    starts.push_back(t.cellStore.size());
    t.cellStore.push_back(t.madeCell(index));
    t.cellStore.push_back(t.madeCell(act));
  };
  const DiffCell dotsCell = t.madeCell("...");
  // Cells view this owned copy and not t.separator, whose characters may sit inside the table
  // object and change address when it is moved. Elements of the deque stay where they are.
  const std::string_view separator = t.own(t.separator);

  {
    addRow(RowKind::ColumnNumbers, "@:@", "");
    for (int c : kept.columns) {
      t.cellStore.push_back(c < 0 ? dotsCell : t.madeCell(t.own(columnLabel(al.columns[c]))));
    }
  }
  if (cols.anySchema) {
    addRow(RowKind::Schema, "", "!");
    for (int c : kept.columns) {
      t.cellStore.push_back(c < 0 ? dotsCell : t.madeCell(t.own(cols.schema[c])));
    }
  }
  if (x.flags.showHeaders) {
    addRow(RowKind::Header, "", "@@");
    for (int c : kept.columns) {
      if (c < 0) {
        t.cellStore.push_back(dotsCell);
        continue;
      }
      const Unit& cu = al.columns[c];
      // The modified table's name is shown wherever the column exists there; only removed columns
      // take the original's. The old name of a renamed column appears in the schema row.
      t.cellStore.push_back(
          cu.r >= 0
              ? (al.headerB >= 0 ? sourced(t, b, al.headerB, cu.r, kFromModified) : DiffCell{})
              : (al.headerA >= 0 ? sourced(t, a, al.headerA, cu.l, kFromOriginal) : DiffCell{}));
    }
  }

  for (int k : kept.rows) {
    if (k < 0) {
      addRow(RowKind::Gap, "", "...");
      for (std::size_t i = 0; i < kept.columns.size(); ++i) t.cellStore.push_back(dotsCell);
      continue;
    }
    const Unit& u = al.rows[rows.dataRows[k]];
    addRow(RowKind::Data, t.own(unitLabel(u)), actionText(rows.action[k], separator));
    for (int c : kept.columns) {
      if (c < 0) {
        t.cellStore.push_back(dotsCell);
        continue;
      }
      const Unit& cu = al.columns[c];
      const bool hasA = u.l >= 0 && cu.l >= 0;
      const bool hasB = u.r >= 0 && cu.r >= 0;
      if (hasA && hasB) {
        const std::string_view x0 = a.text(u.l, cu.l);
        const std::string_view y0 = b.text(u.r, cu.r);
        // Cells equal under the options show the original's text: with ignoreCase, "Abc" against
        // "abc" is written as "Abc".
        if (cellsEqual(x0, y0, x.opts)) {
          t.cellStore.push_back(sourced(t, a, u.l, cu.l, kFromOriginal));
        } else {
          // With the separator "->", a missing cell that became "x" is written "NULL->x", while a
          // real text "NULL" that became "x" is written "_NULL->x".
          CellChange ch{changedValue(a.present(u.l, cu.l), x0),
                        changedValue(b.present(u.r, cu.r), y0)};
          // The joined text has to be built before ch is moved into changes.
          const std::string_view shown = t.own(ch.before + t.separator + ch.after);
          t.changes.push_back(std::move(ch));
          t.cellStore.push_back(t.changedCell(shown, static_cast<int>(t.changes.size() - 1)));
        }
      } else if (hasA) {
        t.cellStore.push_back(sourced(t, a, u.l, cu.l, kFromOriginal));
      } else if (hasB) {
        t.cellStore.push_back(sourced(t, b, u.r, cu.r, kFromModified));
      } else {
        // Neither table has this cell, as where a deleted row crosses an added column, so it gets
        // the empty made text.
        t.cellStore.push_back({});
      }
    }
  }
  // The end mark gives the last row a starts[r + 1] too, so starts is one longer than t.rows.
  starts.push_back(t.cellStore.size());
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    t.rows[r].cells =
        std::span<const DiffCell>(t.cellStore).subspan(starts[r], starts[r + 1] - starts[r]);
  }
}

}  // namespace

std::string columnLetters(int index) {
  std::string s;
  // The letters have no zero digit, hence the n - 1 at each step. Index 27 starts with n = 28: 27
  // % 26 = 1 gives "B", n becomes 1 and gives "A" in front, so "AB". Index 25 ends after one step
  // as "Z".
  for (long n = static_cast<long>(index) + 1; n > 0; n = (n - 1) / 26) {
    s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return s;
}

DiffTable buildDiffTable(const Alignment& al, const DisplayFlags& flags) {
  const Context x{al, flags, CompareOptions{flags.ignoreCase, flags.ignoreWhitespace}};
  DiffTable t;
  t.grids[0] = &al.a;
  t.grids[1] = &al.b;
  // Must be set before emitRows, which joins changed values with it.
  t.separator = al.separator;
  const ColumnFacts cols = describeColumns(x, t.summary);
  const RowFacts rows = describeRows(x, cols, t.summary);
  countTable(al, rows, t.summary);
  const Kept kept = chooseKept(x, cols, rows);
  for (int c : kept.columns) t.columns.push_back(c < 0 ? ColumnKind::Gap : cols.kind[c]);
  emitRows(x, cols, rows, kept, t);
  return t;
}

// Copies every text, so the result stays valid after the diff table and the source tables are
// gone.
std::vector<std::vector<std::string>> outputRows(const DiffTable& t) {
  std::vector<std::vector<std::string>> out;
  out.reserve(t.rows.size());
  for (const DiffRow& row : t.rows) {
    std::vector<std::string>& o = out.emplace_back();
    o.reserve(row.cells.size());
    for (const DiffCell& c : row.cells) o.emplace_back(t.text(c));
  }
  return out;
}

}  // namespace jx::sheet
