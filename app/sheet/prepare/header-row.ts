import type { TableCell, TableData } from '../table-engine';
import { cellText } from '../load/table';
import { tableFacts } from '../load/filling-table';

const SCAN_ROWS = 20;

/** Whether the cell, as trimmed text, is not empty (a visible first character settles it). */
function hasText(cell: TableCell | undefined): boolean {
  if (typeof cell === 'string') {
    if (cell.length === 0) return false;
    const c = cell.charCodeAt(0);
    if (c > 32 && c < 127) return true;
    return cell.trim() !== '';
  }
  return cellText(cell).trim() !== '';
}

// Tables are replaced, never changed in place: the last answer holds while its table does.
const known = new WeakMap<TableData, number>();

/** The 1-based row that most likely holds the column names. */
export function detectHeaderRow(table: TableData): number {
  let row = known.get(table);
  if (row === undefined) {
    row = detect(table);
    known.set(table, row);
  }
  return row;
}

function detect(table: TableData): number {
  const known = tableFacts(table)?.counts;
  if (known) return headerRowOfCounts(known);
  const counts = new Array<number>(table.length);
  for (let r = 0; r < table.length; r++) {
    const row = table[r];
    let n = 0;
    for (let c = 0; c < row.length; c++) if (hasText(row[c])) n++;
    counts[r] = n;
  }
  return headerRowOfCounts(counts);
}

/** The header row from the number of non-empty cells of each row. */
export function headerRowOfCounts(counts: ArrayLike<number>): number {
  let filled = 0;
  let widest = 0;
  for (let r = 0; r < counts.length; r++) {
    if (counts[r] === 0) continue;
    filled++;
    if (counts[r] > widest) widest = counts[r];
  }
  if (filled < 3) return 1;
  const frequency = new Int32Array(widest + 1);
  for (let r = 0; r < counts.length; r++) frequency[counts[r]]++;
  // The most frequent non-zero count; on a tie the larger count.
  let typical = 0;
  for (let width = 1; width <= widest; width++) {
    if (frequency[width] >= frequency[typical] || typical === 0) typical = width;
  }
  if (typical < 2) return 1;
  const needed = Math.max(2, Math.ceil(0.8 * typical));
  const scan = Math.min(SCAN_ROWS, counts.length);
  for (let r = 0; r < scan; r++) if (counts[r] >= needed) return r + 1;
  return 1;
}
