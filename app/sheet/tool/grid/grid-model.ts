// What the input grid draws and gives back: column titles, row order when a
// column is sorted, column widths, and the table read back in shown order.

import type { TableCell, TableData } from '../../table-engine';
import { tableFacts, wholeTable } from '../../load/filling-table';
import { columnLetters } from '../options/options';

export type SortDirection = 'asc' | 'desc';
export interface GridSort {
  column: number;
  direction: SortDirection;
}

const text = (c: TableCell | undefined): string => (c === null || c === undefined ? '' : String(c));

export function widestRow(rows: readonly (readonly TableCell[])[]): number {
  const known = tableFacts(rows as TableData)?.width;
  if (known !== undefined) return known;
  let w = 0;
  for (let i = 0; i < rows.length; i++) if (rows[i].length > w) w = rows[i].length;
  return w;
}

/** Column titles: letters, or the first row's cells (letters where one is missing). */
export function columnTitles(rows: TableData, firstRowHeaders: boolean): string[] {
  const first = firstRowHeaders ? (rows[0] ?? []) : [];
  return Array.from({ length: widestRow(rows) }, (_, i) => {
    const t = text(first[i]);
    return t !== '' ? t : columnLetters(i);
  });
}

const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?$/i;
const collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });

/** Order of two sort keys; empty keys are placed by the caller. */
export function compareKeys(a: string, b: string): number {
  if (NUMBER.test(a) && NUMBER.test(b)) {
    const d = Number(a) - Number(b);
    if (d !== 0) return d;
  }
  return collator.compare(a, b);
}

/**
 * Indexes of the rows shown as data rows, in shown order. The first row is
 * either the titles (left out) or a data row that stays on top when sorted;
 * empty values go last in either direction.
 */
export function shownOrder(
  rows: TableData,
  firstRowHeaders: boolean,
  sort: GridSort | null,
): number[] {
  const start = firstRowHeaders ? 1 : 0;
  const all: number[] = [];
  for (let i = start; i < rows.length; i++) all.push(i);
  if (!sort) return all;
  wholeTable(rows);
  const pinned = firstRowHeaders || all.length === 0 ? [] : [all.shift()!];
  const keys = new Map(all.map((i) => [i, text(rows[i][sort.column]).trim()]));
  const sign = sort.direction === 'asc' ? 1 : -1;
  all.sort((x, y) => {
    const a = keys.get(x)!;
    const b = keys.get(y)!;
    if (a === '' || b === '') return (a === '' ? 1 : 0) - (b === '' ? 1 : 0);
    return sign * compareKeys(a, b);
  });
  return [...pinned, ...all];
}

/** Whether `order` shows every row where it was loaded. */
function inLoadedOrder(order: readonly number[], rows: number, first: number): boolean {
  if (order.length !== rows - first) return false;
  for (let i = first; i < rows; i++) if (order[i - first] !== i) return false;
  return true;
}

/**
 * The table as the grid holds it: titles first (when the first row is shown as
 * titles), then rows in shown order, then rows not shown; all as wide as the widest.
 */
export function readBack(
  rows: TableData,
  order: readonly number[],
  firstRowHeaders: boolean,
): TableData {
  // Tables and rows are never changed in place (an edit copies both): a table
  // shown as loaded, its rows all full, is given back as it is, rows still to come included.
  const first = firstRowHeaders && rows.length > 0 ? 1 : 0;
  if (inLoadedOrder(order, rows.length, first)) {
    const uniform = tableFacts(rows)?.uniform;
    if (uniform) return rows;
    if (uniform === undefined) {
      const width = widestRow(rows);
      if (rows.every((r) => r.length === width)) return rows;
    }
  }
  wholeTable(rows);
  const width = widestRow(rows);
  const pad = (r: TableCell[]): TableCell[] =>
    r.length === width ? r : [...r, ...Array<TableCell>(width - r.length).fill('')];
  const seen = new Uint8Array(rows.length);
  const out: TableData = [];
  if (firstRowHeaders && rows.length > 0) {
    out.push(pad(rows[0]));
    seen[0] = 1;
  }
  for (const i of order) {
    if (seen[i]) continue;
    seen[i] = 1;
    out.push(pad(rows[i]));
  }
  for (let i = 0; i < rows.length; i++) if (!seen[i]) out.push(pad(rows[i]));
  return out;
}

/** Column widths in pixels from the titles and the first rows' texts. */
export function columnWidths(
  rows: TableData,
  titles: readonly string[],
  sampleRows = 500,
  charWidth = 7.5,
): number[] {
  const longest = titles.map((t) => t.length + 2);
  const n = Math.min(rows.length, sampleRows);
  for (let r = 0; r < n; r++) {
    const row = rows[r];
    for (let c = 0; c < row.length && c < longest.length; c++) {
      const len = text(row[c]).length;
      if (len > longest[c]) longest[c] = len;
    }
  }
  return longest.map((len) => Math.round(Math.min(320, Math.max(64, len * charWidth + 18))));
}

/** Cells pasted as tab-separated lines, written from (row, column) on; rows grow as needed. */
export function pasteInto(rows: TableData, row: number, column: number, pasted: string): TableData {
  const lines = pasted.replace(/\r\n?/g, '\n').replace(/\n$/, '').split('\n');
  const next = wholeTable(rows).slice();
  lines.forEach((line, k) => {
    const at = row + k;
    const target = (next[at] ?? []).slice();
    line.split('\t').forEach((cell, j) => {
      while (target.length < column + j) target.push('');
      target[column + j] = cell;
    });
    while (next.length < at) next.push([]);
    next[at] = target;
  });
  return next;
}
