import type { TableData } from '../table-engine';
import { cellText } from '../load/table';

const SCAN_ROWS = 20;

/** The 1-based row that most likely holds the column names. */
export function detectHeaderRow(table: TableData): number {
  const counts = table.map((row) => {
    let n = 0;
    for (const cell of row) if (cellText(cell).trim() !== '') n++;
    return n;
  });
  if (counts.filter((n) => n > 0).length < 3) return 1;
  const frequency = new Map<number, number>();
  for (const n of counts) if (n > 0) frequency.set(n, (frequency.get(n) ?? 0) + 1);
  let typical = 0;
  let best = 0;
  for (const [width, times] of frequency) {
    if (times > best || (times === best && width > typical)) [typical, best] = [width, times];
  }
  if (typical < 2) return 1;
  const needed = Math.max(2, Math.ceil(0.8 * typical));
  const found = counts.slice(0, SCAN_ROWS).findIndex((n) => n >= needed);
  return found < 0 ? 1 : found + 1;
}
