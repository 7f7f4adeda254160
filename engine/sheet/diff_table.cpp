#include "diff_table.h"

#include <algorithm>

#include "cell_compare.h"
#include "kept_rows.h"

namespace jx::sheet {
namespace {

enum class Action : std::uint8_t { None, Plus, Inserted, Deleted, Moved, Changed };

std::string unitLabel(const Unit& u) {
  return (u.l >= 0 ? std::to_string(u.l) : "-") + ":" + (u.r >= 0 ? std::to_string(u.r) : "-");
}

std::string columnLabel(const Unit& u) {
  return (u.l >= 0 ? columnLetters(u.l) : "-") + ":" + (u.r >= 0 ? columnLetters(u.r) : "-");
}

}  // namespace

std::string columnLetters(int index) {
  std::string s;
  for (long n = static_cast<long>(index) + 1; n > 0; n = (n - 1) / 26) {
    s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return s;
}

DiffTable buildDiffTable(const Alignment& al, const DisplayFlags& flags) {
  const Grid& a = al.a;
  const Grid& b = al.b;
  const CompareOptions opts{flags.ignoreCase, flags.ignoreWhitespace};
  DiffTable t;
  t.separator = al.separator;

  // Columns: kind, rename, move.
  const std::size_t nc = al.columns.size();
  std::vector<ColumnKind> kind(nc);
  std::vector<std::uint8_t> renamed(nc, 0);
  std::vector<std::string> schema(nc);
  bool anySchema = false;
  bool anyColumnMoved = false;
  Summary& s = t.summary;
  auto nameA = [&](int c) { return al.headerA >= 0 ? a.text(al.headerA, c) : std::string_view(); };
  auto nameB = [&](int c) { return al.headerB >= 0 ? b.text(al.headerB, c) : std::string_view(); };
  for (std::size_t c = 0; c < nc; ++c) {
    const Unit& u = al.columns[c];
    const bool moved = al.columnMoved[c] != 0;
    if (u.l < 0) {
      kind[c] = ColumnKind::Added;
      schema[c] = "+++";
      ++s.col_inserts;
    } else if (u.r < 0) {
      kind[c] = ColumnKind::Removed;
      schema[c] = "---";
      ++s.col_deletes;
    } else {
      kind[c] = ColumnKind::Both;
      if (!cellsEqual(nameA(u.l), nameB(u.r), opts)) {
        renamed[c] = 1;
        schema[c] = "(" + std::string(nameA(u.l)) + ")";
        ++s.col_renames;
      }
    }
    if (moved) {
      schema[c] = ":" + schema[c];
      ++s.col_reorders;
      anyColumnMoved = true;
    }
    anySchema = anySchema || !schema[c].empty();
  }

  // Data rows: actions and changed cells.
  std::vector<std::size_t> dataRows;
  dataRows.reserve(al.rows.size());
  for (std::size_t i = 0; i < al.rows.size(); ++i) {
    const Unit& u = al.rows[i];
    if (flags.showHeaders && u.l == 0 && u.r == 0) continue;
    dataRows.push_back(i);
  }
  std::vector<std::uint8_t> columnChanged(nc, 0);
  std::vector<Action> action(dataRows.size(), Action::None);
  std::vector<std::size_t> both, added;
  for (std::size_t c = 0; c < nc; ++c) {
    if (kind[c] == ColumnKind::Both) both.push_back(c);
    if (kind[c] == ColumnKind::Added) added.push_back(c);
  }
  bool anyInserted = false;
  for (std::size_t k = 0; k < dataRows.size(); ++k) {
    const Unit& u = al.rows[dataRows[k]];
    if (u.l < 0) {
      action[k] = Action::Inserted;
      ++s.row_inserts;
      anyInserted = true;
      continue;
    }
    if (u.r < 0) {
      action[k] = Action::Deleted;
      ++s.row_deletes;
      continue;
    }
    if (al.rowMoved[dataRows[k]]) {
      action[k] = Action::Moved;
      ++s.row_reorders;
    }
    bool changed = false;
    for (std::size_t c : both) {
      const Unit& cu = al.columns[c];
      if (!cellsEqual(a.text(u.l, cu.l), b.text(u.r, cu.r), opts)) {
        changed = true;
        columnChanged[c] = 1;
      }
    }
    if (changed) {
      action[k] = Action::Changed;
      ++s.row_updates;
    } else if (action[k] == Action::None) {
      for (std::size_t c : added) {
        if (!b.text(u.r, al.columns[c].r).empty()) {
          action[k] = Action::Plus;
          break;
        }
      }
    }
  }
  for (std::uint8_t x : columnChanged) s.col_updates += x;
  s.row_count_initial = std::max(0, a.rows() - al.headerA - 1);
  s.row_count_final = std::max(0, b.rows() - al.headerB - 1);
  if (a.rows() == 0) s.row_count_initial = 0;
  if (b.rows() == 0) s.row_count_final = 0;
  s.col_count_initial = a.width();
  s.col_count_final = b.width();

  // What is kept.
  std::vector<std::uint8_t> rowActive(dataRows.size());
  for (std::size_t k = 0; k < dataRows.size(); ++k) rowActive[k] = action[k] != Action::None;
  std::vector<std::uint8_t> colActive(nc);
  for (std::size_t c = 0; c < nc; ++c) {
    colActive[c] = al.columnKey[c] || kind[c] != ColumnKind::Both || renamed[c] ||
                   columnChanged[c] || (anyInserted && al.columns[c].r >= 0);
  }
  // With nothing active there is nothing to show around: no gap row either.
  const bool anyRowActive = std::find(rowActive.begin(), rowActive.end(), 1) != rowActive.end();
  const std::vector<int> keptR = flags.showUnchangedRows || anyRowActive
                                     ? keptRows(rowActive, flags.showUnchangedRows)
                                     : std::vector<int>();
  const std::vector<int> keptC =
      keptColumns(colActive, flags.showUnchangedColumns || anyColumnMoved);
  for (int c : keptC) t.columns.push_back(c < 0 ? ColumnKind::Gap : kind[c]);

  auto addRow = [&](RowKind rk, std::string_view index, std::string_view act) -> DiffRow& {
    DiffRow& row = t.rows.emplace_back();
    row.kind = rk;
    row.cells.reserve(keptC.size() + 2);
    row.cells.push_back({index});
    row.cells.push_back({act});
    return row;
  };
  const std::string_view dots = "...";
  const std::string_view separator = t.own(t.separator);

  {
    DiffRow& row = addRow(RowKind::ColumnNumbers, "@:@", "");
    for (int c : keptC) row.cells.push_back({c < 0 ? dots : t.own(columnLabel(al.columns[c]))});
  }
  if (anySchema) {
    DiffRow& row = addRow(RowKind::Schema, "", "!");
    for (int c : keptC) row.cells.push_back({c < 0 ? dots : t.own(schema[c])});
  }
  if (flags.showHeaders) {
    DiffRow& row = addRow(RowKind::Header, "", "@@");
    for (int c : keptC) {
      if (c < 0) {
        row.cells.push_back({dots});
        continue;
      }
      const Unit& cu = al.columns[c];
      row.cells.push_back({cu.r >= 0 ? nameB(cu.r) : nameA(cu.l)});
    }
  }

  for (int k : keptR) {
    if (k < 0) {
      DiffRow& row = addRow(RowKind::Gap, "", "...");
      for (std::size_t i = 0; i < keptC.size(); ++i) row.cells.push_back({dots});
      continue;
    }
    const Unit& u = al.rows[dataRows[k]];
    std::string_view act;
    switch (action[k]) {
      case Action::Inserted:
        act = "+++";
        break;
      case Action::Deleted:
        act = "---";
        break;
      case Action::Moved:
        act = ":";
        break;
      case Action::Changed:
        act = separator;
        break;
      case Action::Plus:
        act = "+";
        break;
      case Action::None:
        break;
    }
    DiffRow& row = addRow(RowKind::Data, t.own(unitLabel(u)), act);
    for (int c : keptC) {
      if (c < 0) {
        row.cells.push_back({dots});
        continue;
      }
      const Unit& cu = al.columns[c];
      const bool hasA = u.l >= 0 && cu.l >= 0;
      const bool hasB = u.r >= 0 && cu.r >= 0;
      if (hasA && hasB) {
        std::string_view x = a.text(u.l, cu.l);
        std::string_view y = b.text(u.r, cu.r);
        if (cellsEqual(x, y, opts)) {
          row.cells.push_back({x});
        } else {
          CellChange ch{changedValue(a.present(u.l, cu.l), x),
                        changedValue(b.present(u.r, cu.r), y)};
          std::string_view text = t.own(ch.before + t.separator + ch.after);
          t.changes.push_back(std::move(ch));
          row.cells.push_back({text, static_cast<int>(t.changes.size() - 1)});
        }
      } else if (hasA) {
        row.cells.push_back({a.text(u.l, cu.l)});
      } else if (hasB) {
        row.cells.push_back({b.text(u.r, cu.r)});
      } else {
        row.cells.push_back({});
      }
    }
  }
  return t;
}

std::vector<std::vector<std::string>> outputRows(const DiffTable& t) {
  std::vector<std::vector<std::string>> out;
  out.reserve(t.rows.size());
  for (const DiffRow& row : t.rows) {
    std::vector<std::string>& o = out.emplace_back();
    o.reserve(row.cells.size());
    for (const DiffCell& c : row.cells) o.emplace_back(c.text);
  }
  return out;
}

}  // namespace jx::sheet
